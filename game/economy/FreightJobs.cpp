/*
 * Runs a freight job from board to payment by switching scene objects on and off. At start,
 * catalogue names are turned once into pointers, held in vectors with the catalogue's own indices,
 * so an index means the same in both. Abre, Aceitou and Terminou are then expected in that order,
 * by button or by named operation, and current_ holds the job between the last two. The timed
 * notices run beside them as coroutines. A lookup that failed stays in its slot as null, and the
 * steps test for null before using it.
 */
#include "game/economy/FreightJobs.h"

#include <algorithm>
#include <functional>

#include "engine/core/Coroutine.h"
#include "engine/store/PrefStore.h"
#include "game/economy/EconomyKeys.h"
#include "game/world/ExemploGPS.h"

namespace game {

namespace {

// Depth-first search that tests the root itself before its children, so with duplicate names the
// first in hierarchy order wins. Active state is not tested, which lets it return panels and cargo
// that are currently hidden.
engine::GameObject* findBelow(engine::GameObject* root, const std::string& name) {
    if (!root || root->isDestroyed()) return nullptr;
    if (root->name == name) return root;
    for (engine::Transform* c : root->transform().children())
        if (engine::GameObject* hit = findBelow(c->gameObject(), name)) return hit;
    return nullptr;
}

// Passes null through, so a failed find can be fed straight in and yields a null component.
template <class T>
T* componentOf(engine::GameObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

// Calls SetActive only on a real change, and ignores null or destroyed objects, so callers can
// pass any slot unchecked.
void FreightJobs::show(engine::GameObject* o, bool shown) {
    if (o && !o->isDestroyed() && o->activeSelf() != shown) o->SetActive(shown);
}

// With Objetos set the search stays below it and doesn't fall back to the whole scene. A name goes
// into missing once, however many jobs share it.
engine::GameObject* FreightJobs::find(const std::string& name, std::vector<std::string>& missing) {
    engine::GameObject* hit = nullptr;
    if (Objetos) {
        hit = findBelow(Objetos, name);
    } else {
        for (engine::GameObject* root : runtime().rootObjects())
            if ((hit = findBelow(root, name))) break;
    }
    if (!hit && std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
    return hit;
}

// A load below the given trailer wins over one of the same name elsewhere, so trailers can each
// carry a load with the same name.
engine::GameObject* FreightJobs::findCargo(const std::string& name, engine::GameObject* trailer,
                                           std::vector<std::string>& missing) {
    engine::GameObject* hit = trailer ? findBelow(trailer, name) : nullptr;
    if (!hit) hit = findBelow(Cargas ? Cargas : (Caminhão ? Caminhão->gameObject() : nullptr), name);
    if (!hit && std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
    return hit;
}

// Searches afresh on each call instead of reading the stored pointers, and drops the miss list.
// The const_cast is needed because find isn't const, though it changes no member.
engine::GameObject* FreightJobs::object(const std::string& name) const {
    std::vector<std::string> ignored;
    return const_cast<FreightJobs*>(this)->find(name, ignored);
}

engine::Rigidbody* FreightJobs::truckBody() const {
    if (CaminhaoFisica) return CaminhaoFisica;
    return Caminhão ? Caminhão->GetComponent<engine::Rigidbody>() : nullptr;
}

// Rebuilds the tables from the catalogue for this variant. Caminhão, Objetos and Cargas must be
// set beforehand, since the lookups start from them.
void FreightJobs::resolve() {
    const freight::VariantInfo& v = freight::info(variant_);
    std::vector<std::string> missing;
    companies_.assign(static_cast<size_t>(v.companies), {});
    for (int i = 0; i < v.companies; ++i) {
        const freight::Company& c = freight::companies()[static_cast<size_t>(i)];
        CompanyObjects& o = companies_[static_cast<size_t>(i)];
        o.prompt = find(c.prompt, missing);
        o.zone = componentOf<OffCanvas>(find(c.zone, missing));
        o.openButton = componentOf<engine::Button>(find(c.openButton, missing));
        o.jobList = find(c.jobList, missing);
        o.marker = find(c.marker, missing);
        o.loadingPoint = find(c.loadingPoint, missing);
    }
    destinations_.assign(freight::kDestinations, {});
    jobs_.assign(static_cast<size_t>(v.jobs), {});
    // Destinations no job of this variant ends at are not looked up, which keeps their names out
    // of the warning. Their slots stay null so that destination indices remain valid.
    std::vector<bool> used(freight::kDestinations, false);
    for (int j = 0; j < v.jobs; ++j)
        used[static_cast<size_t>(freight::jobs()[static_cast<size_t>(j)].destination)] = true;
    for (int d = 0; d < freight::kDestinations; ++d) {
        if (!used[static_cast<size_t>(d)]) continue;
        const freight::Destination& s = freight::destinations()[static_cast<size_t>(d)];
        DestinationObjects& o = destinations_[static_cast<size_t>(d)];
        o.route = componentOf<ExemploGPS>(find(s.route, missing));
        o.endMarker = find(s.endMarker, missing);
        o.finishZone = componentOf<OffCanvas>(find(s.finishZone, missing));
        o.finishPanel = find(s.finishPanel, missing);
    }
    engine::GameObject* truck = Caminhão ? Caminhão->gameObject() : nullptr;
    for (int j = 0; j < v.jobs; ++j) {
        const freight::Job& s = freight::jobs()[static_cast<size_t>(j)];
        JobObjects& o = jobs_[static_cast<size_t>(j)];
        o.button = componentOf<engine::Button>(find(s.button, missing));
        o.payButton = find(s.payButton, missing);
        o.notice = find(s.notice, missing);
        engine::GameObject* trailer = nullptr;
        for (const std::string& name : freight::cargo(variant_, j)) {
            engine::GameObject* c = findCargo(name, trailer, missing);
            // Only the first cargo name can become the trailer. Its pointer is pushed even when
            // null, so the next name finds the list non-empty and isn't mistaken for the trailer.
            if (v.trailers && o.cargo.empty()) trailer = c;
            o.cargo.push_back(c);
        }
        if (trailer && truck) {
            // The offset is stored in the truck's own axes, so it holds for any later heading.
            // With an unrotated truck at (10,0,4) and the trailer at (10,0,-4) it is (0,0,-8); at
            // (50,0,20) turned 180 degrees, Aceitou puts the trailer at (50,0,28).
            o.trailerOffset = truck->transform().rotation().inverse() *
                              (trailer->transform().position() - truck->transform().position());
            o.hasTrailerOffset = true;
        }
        for (const std::string& name : freight::hiddenAtAcceptance(variant_, j))
            o.hiddenAtAcceptance.push_back(find(name, missing));
        for (const std::string& name : freight::hiddenAtDelivery(j))
            o.hiddenAtDelivery.push_back(find(name, missing));
    }
    menu_.clear();
    for (const std::string& name : freight::gpsMenuEntries(variant_)) menu_.push_back(find(name, missing));
    for (const char* name : freight::kCaptions) menu_.push_back(find(name, missing));
    amountNotices_.clear();
    for (const char* name : freight::kAmountNotices) amountNotices_.push_back(find(name, missing));
    loadingNotice_ = find("AguardarCarregamento", missing);
    paymentNotice_ = find("TransferenciaRealizada", missing);
    workshops_.clear();
    workshopIcons_.clear();
    if (v.trailers) {
        workshops_.push_back(componentOf<OffCanvas>(find("Oficina1", missing)));
        workshops_.push_back(componentOf<OffCanvas>(find("Oficina2", missing)));
        workshopIcons_.push_back(find("Icone1", missing));
        workshopIcons_.push_back(find("Icone2", missing));
    }

    engine::Log& log = runtime().log();
    const std::string self = gameObject()->path() + ": " + v.name;
    if (!Caminhão) log.error(self + ": no truck (Caminhão); jobs move nothing and set no load");
    if (!missing.empty()) {
        std::string list;
        for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
        log.warning(self + ": the scene has no " + list + "; those steps are skipped");
    }
}

void FreightJobs::wire(engine::Button* button, std::function<void()> fn) {
    payout::wire(wiring_, button, std::move(fn));
}

// resolve must come first, because wiring uses the pointers it fills. The lambdas copy the index,
// as the loop variable is gone by the time a button fires.
void FreightJobs::onStart() {
    resolve();
    const freight::VariantInfo& v = freight::info(variant_);
    for (int i = 0; i < v.companies; ++i)
        wire(companies_[static_cast<size_t>(i)].openButton, [this, i] { Abre(i); });
    for (int j = 0; j < v.jobs; ++j) {
        wire(jobs_[static_cast<size_t>(j)].button, [this, j] { Aceitou(j); });
        wire(componentOf<engine::Button>(jobs_[static_cast<size_t>(j)].payButton),
             [this, j] { Terminou(j); });
    }
    ViagensRealizadas = runtime().prefs().getInt(keys::Entregas, 0);
    setMudFlaps(false);  // free: no job, no mud flaps
}

// The wired callbacks capture this, so they are removed before the component goes away.
void FreightJobs::onDestroy() {
    payout::unwire(runtime(), wiring_);
}

void FreightJobs::setZones(bool enabled) {
    for (CompanyObjects& c : companies_)
        if (c.zone) c.zone->setEnabled(enabled);
}

void FreightJobs::setMarkers(bool shown) {
    for (CompanyObjects& c : companies_) show(c.marker, shown);
}

void FreightJobs::setMenu(bool shown) {
    for (engine::GameObject* o : menu_) show(o, shown);
}

void FreightJobs::setMudFlaps(bool shown) {
    if (LameiroPQN) LameiroPQN->setEnabled(shown);
    if (LameiroGDE) LameiroGDE->setEnabled(shown);
}

void FreightJobs::setEngineVolume(float v) {
    if (Caminhão) Caminhão->_sounds.volumeOfTheEngineSound = v;
}

// Closes the zones and hides the markers of all companies, not just the opened one; Terminou
// brings them back. The engine stays muted until loadingWait ends.
void FreightJobs::Abre(int company) {
    if (company < 0 || company >= static_cast<int>(companies_.size())) return;
    CompanyObjects& c = companies_[static_cast<size_t>(company)];
    show(c.prompt, false);
    setZones(false);
    show(c.jobList, true);
    setMarkers(false);
    setEngineVolume(0.0f);
}

// Needs the catalogue to give this variant's jobs companies below its company count, since
// s.company indexes companies_ directly.
void FreightJobs::Aceitou(int job) {
    if (job < 0 || job >= static_cast<int>(jobs_.size())) return;
    const freight::Job& s = freight::jobs()[static_cast<size_t>(job)];
    JobObjects& o = jobs_[static_cast<size_t>(job)];
    CompanyObjects& c = companies_[static_cast<size_t>(s.company)];
    DestinationObjects& d = destinations_[static_cast<size_t>(s.destination)];
    engine::GameObject* truck = Caminhão ? Caminhão->gameObject() : nullptr;

    if (truck) {
        engine::Transform& t = truck->transform();
        if (c.loadingPoint) t.setPosition(c.loadingPoint->transform().position());
        // The heading is set even when the loading point is missing, and pitch and roll are reset
        // to zero.
        t.setRotation(
            engine::Quaternion::Euler(0.0f, freight::companies()[static_cast<size_t>(s.company)].yaw, 0.0f));
    }
    show(c.jobList, false);
    for (engine::GameObject* cargo : o.cargo) show(cargo, true);
    if (d.route) d.route->setEnabled(true);
    show(d.endMarker, true);
    if (d.finishZone) d.finishZone->setEnabled(true);
    // Showing comes before hiding, so a job's own pay button must not be in its hiddenAtAcceptance
    // list, or it would end up hidden.
    if (freight::touchesPayButton(job)) {
        show(o.payButton, true);
        for (engine::GameObject* b : o.hiddenAtAcceptance) show(b, false);
    }
    EsperarTempo(TempoCarregamento);
    setMudFlaps(true);
    if (freight::info(variant_).trailers) {
        applyLoad();
        for (OffCanvas* w : workshops_)
            if (w) w->setEnabled(false);
        for (engine::GameObject* i : workshopIcons_) show(i, false);
        // The front entry is the trailer because resolve keeps catalogue order. This runs after
        // the truck has moved, as the trailer's place is worked out from the truck's new position
        // and rotation.
        engine::GameObject* trailer = o.cargo.empty() ? nullptr : o.cargo.front();
        if (trailer && truck) {
            // The trailer goes where the scene hitched it behind the truck, facing the same way.
            const engine::Quaternion r = truck->transform().rotation();
            if (o.hasTrailerOffset)
                trailer->transform().setPosition(truck->transform().position() + r * o.trailerOffset);
            trailer->transform().setRotation(r);
        }
    }
    current_ = job;
}

// Undoes what Aceitou switched on, then counts the delivery and saves the total at once under the
// key onStart reads.
void FreightJobs::Terminou(int job) {
    if (job < 0 || job >= static_cast<int>(jobs_.size())) return;
    const freight::Job& s = freight::jobs()[static_cast<size_t>(job)];
    JobObjects& o = jobs_[static_cast<size_t>(job)];
    DestinationObjects& d = destinations_[static_cast<size_t>(s.destination)];

    for (engine::GameObject* cargo : o.cargo) show(cargo, false);
    show(d.endMarker, false);
    if (d.finishZone) d.finishZone->setEnabled(false);
    if (d.route) d.route->setEnabled(false);
    show(d.finishPanel, false);
    setZones(true);
    setMarkers(true);
    show(o.notice, true);
    if (freight::touchesPayButton(job))
        for (engine::GameObject* b : o.hiddenAtDelivery) show(b, false);
    ++ViagensRealizadas;
    runtime().prefs().setInt(keys::Entregas, ViagensRealizadas);
    TransferenciaTempo(TempoTransferencia);
    setMudFlaps(false);
    if (freight::info(variant_).trailers) {
        restoreLoad();
        for (OffCanvas* w : workshops_)
            if (w) w->setEnabled(true);
        for (engine::GameObject* i : workshopIcons_) show(i, true);
    }
    // Cleared only when the delivered job is the accepted one; another index leaves jobInProgress
    // unchanged.
    if (current_ == job) current_ = -1;
}

void FreightJobs::EsperarTempo(float tempo) {
    StartCoroutine(loadingWait(tempo), "EsperarTempo");
}

void FreightJobs::TransferenciaTempo(float tempo) {
    StartCoroutine(paymentNotice(tempo), "TransferenciaTempo");
}

// The GPS menu hidden here stays hidden for the trip; paymentNotice shows it again. Code after the
// co_await runs once tempo seconds have passed.
engine::Coroutine FreightJobs::loadingWait(float tempo) {
    setMenu(false);
    show(loadingNotice_, true);
    setEngineVolume(0.0f);
    if (SomCaminhão) SomCaminhão->Play();
    co_await engine::WaitForSeconds(tempo);
    show(loadingNotice_, false);
    setEngineVolume(1.0f);
    if (SomCaminhão) SomCaminhão->Pause();
}

engine::Coroutine FreightJobs::paymentNotice(float tempo) {
    setMenu(true);
    show(paymentNotice_, true);
    if (Notificacao) Notificacao->Play();
    co_await engine::WaitForSeconds(tempo);
    show(paymentNotice_, false);
    // Hides all the amount notices, so the coroutine needn't know which one Terminou showed.
    for (engine::GameObject* n : amountNotices_) show(n, false);
}

}  // namespace game
