// The freight job lifecycle every freight variant shares, driven by the catalogue tables
// (FreightCatalogue.h): open a company's board, accept a job (the truck goes to the loading point, the
// cargo shows, the destination's route, marker and finish zone come on, the loading notice runs), drive
// to the destination, press the pay button (the cargo hides, the boards come back, one more delivery
// in "Entregas", the amount notice and payment notice show for a while).
//
// The component finds the objects of the catalogue by name: the boards, zones, markers, loading points,
// routes, panels, pay buttons, notices and GPS menu entries below `Objetos` (the whole scene when unset),
// the cargo objects below `Cargas` (the truck when unset) — a trailer's own load is looked for below the
// trailer first. Objects the scene lacks are reported once when the component starts and skipped.
//
// Each variant registers the operations of its boards and jobs under the catalogue's names
// (AbreFazendaCorvelo, AceitouVerdurasFazendaCorveloMercadoTia, …), so buttons and scripts bind to them;
// the company, job and pay buttons are also wired when the component starts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/FreightCatalogue.h"
#include "game/economy/OffCanvas.h"
#include "game/economy/PayoutSupport.h"
#include "game/vehicle/RodoVehicleController.h"

namespace game {

class ExemploGPS;

class FreightJobs : public engine::Component {
  public:
    RodoVehicleController* Caminhão = nullptr;
    engine::Rigidbody* CaminhaoFisica = nullptr;  // trailer variants; the truck's own body when unset
    engine::MeshRenderer* LameiroPQN = nullptr;
    engine::MeshRenderer* LameiroGDE = nullptr;
    int ViagensRealizadas = 0;  // mirrored in "Entregas"
    engine::AudioSource* SomCaminhão = nullptr;
    engine::AudioSource* Notificacao = nullptr;
    float TempoCarregamento = 0.0f;   // seconds of the loading notice
    float TempoTransferencia = 0.0f;  // seconds of the payment notice
    engine::GameObject* Objetos = nullptr;
    engine::GameObject* Cargas = nullptr;

    // The operations behind the named ones (indices into the catalogue, 0-based).
    void Abre(int company);
    void Aceitou(int job);
    void Terminou(int job);
    void EsperarTempo(float tempo);
    void TransferenciaTempo(float tempo);

    template <int I>
    void abre() {
        Abre(I);
    }
    template <int I>
    void aceitou() {
        Aceitou(I);
    }
    template <int I>
    void terminou() {
        Terminou(I);
    }

    freight::Variant variant() const { return variant_; }
    // The job accepted and not yet delivered, or -1.
    int jobInProgress() const { return current_; }
    // The objects looked up for the catalogue's names (null where the scene has none).
    engine::GameObject* object(const std::string& name) const;
    const std::vector<engine::GameObject*>& cargoOf(int job) const {
        return jobs_.at(static_cast<size_t>(job)).cargo;
    }

    void onStart() override;
    void onDestroy() override;

  protected:
    explicit FreightJobs(freight::Variant v) : variant_(v) {}
    // The trailer variants' load settings, applied at acceptance and restored at delivery.
    virtual void applyLoad() {}
    virtual void restoreLoad() {}
    engine::Rigidbody* truckBody() const;

  private:
    struct CompanyObjects {
        engine::GameObject* prompt = nullptr;
        OffCanvas* zone = nullptr;
        engine::Button* openButton = nullptr;
        engine::GameObject* jobList = nullptr;
        engine::GameObject* marker = nullptr;
        engine::GameObject* loadingPoint = nullptr;
    };
    struct DestinationObjects {
        ExemploGPS* route = nullptr;
        engine::GameObject* endMarker = nullptr;
        OffCanvas* finishZone = nullptr;
        engine::GameObject* finishPanel = nullptr;
    };
    struct JobObjects {
        engine::Button* button = nullptr;
        engine::GameObject* payButton = nullptr;
        engine::GameObject* notice = nullptr;
        std::vector<engine::GameObject*> cargo;
        std::vector<engine::GameObject*> hiddenAtAcceptance;
        std::vector<engine::GameObject*> hiddenAtDelivery;
        // Where the trailer sits behind the truck, as the scene places it (trailer variants).
        engine::Vector3 trailerOffset;
        bool hasTrailerOffset = false;
    };
    void resolve();
    engine::GameObject* find(const std::string& name, std::vector<std::string>& missing);
    engine::GameObject* findCargo(const std::string& name, engine::GameObject* trailer,
                                  std::vector<std::string>& missing);
    void wire(engine::Button* button, std::function<void()> fn);
    void setZones(bool enabled);
    void setMarkers(bool shown);
    void setMenu(bool shown);
    void setMudFlaps(bool shown);
    void setEngineVolume(float v);
    engine::Coroutine loadingWait(float tempo);
    engine::Coroutine paymentNotice(float tempo);
    static void show(engine::GameObject* o, bool shown);

    freight::Variant variant_;
    int current_ = -1;
    std::vector<CompanyObjects> companies_;
    std::vector<DestinationObjects> destinations_;
    std::vector<JobObjects> jobs_;
    std::vector<engine::GameObject*> menu_;
    std::vector<engine::GameObject*> amountNotices_;
    engine::GameObject* loadingNotice_ = nullptr;
    engine::GameObject* paymentNotice_ = nullptr;
    std::vector<OffCanvas*> workshops_;
    std::vector<engine::GameObject*> workshopIcons_;
    std::vector<payout::Wiring> wiring_;
};

RV_DESCRIBE(FreightJobs) {
    RV_BASE(engine::Component);
    RV_FIELD(Caminhão);
    RV_FIELD(CaminhaoFisica);
    RV_FIELD(LameiroPQN);
    RV_FIELD(LameiroGDE);
    RV_FIELD(ViagensRealizadas);
    RV_FIELD(SomCaminhão);
    RV_FIELD(Notificacao);
    RV_FIELD(TempoCarregamento);
    RV_FIELD(TempoTransferencia);
    RV_FIELD(Objetos);
    RV_FIELD(Cargas);
    RV_OP(EsperarTempo);
    RV_OP(TransferenciaTempo);
}

namespace freight {

// Registers a variant's board, accept and deliver operations under the catalogue's names.
template <class T, int... C, int... J>
void describeOperations(engine::RecordBuilder<T>& b, Variant v, std::integer_sequence<int, C...>,
                        std::integer_sequence<int, J...>) {
    const int nCompanies = info(v).companies;
    const int nJobs = info(v).jobs;
    auto company = [&](int i, void (T::*fn)()) {
        if (i < nCompanies) b.op(companies()[static_cast<size_t>(i)].board, fn);
    };
    auto job = [&](int i, void (T::*accept)(), void (T::*deliver)()) {
        if (i >= nJobs) return;
        b.op(jobs()[static_cast<size_t>(i)].aceitou, accept);
        b.op(jobs()[static_cast<size_t>(i)].terminou, deliver);
    };
    (company(C, static_cast<void (T::*)()>(&FreightJobs::template abre<C>)), ...);
    (job(J, static_cast<void (T::*)()>(&FreightJobs::template aceitou<J>),
         static_cast<void (T::*)()>(&FreightJobs::template terminou<J>)),
     ...);
}

template <class T>
void describeOperations(engine::RecordBuilder<T>& b, Variant v) {
    describeOperations(b, v, std::make_integer_sequence<int, kCompanies>{},
                       std::make_integer_sequence<int, kJobs>{});
}

}  // namespace freight

}  // namespace game
