/*
 * Rebuilds the catalogue screen from DataGame once per frame: the arrow and buy methods change
 * DataGame, and the next refresh turns that into visible objects. Inside refresh the order
 * matters: ownership is stored, the model and arrows are set, the widgets of the current index are
 * switched, and a last pass over the owned slots overrides the buy and free-offer buttons. Indices
 * count from 0 and slots from 1, so slot n sits at n - 1 in the lists.
 */
#include "game/garage/SelectionCar.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/store/PrefStore.h"
#include "game/economy/DataGame.h"
#include "game/economy/EconomyKeys.h"
#include "game/services/CheckConnection.h"

namespace game {

namespace {

// Gives null for an index outside the list, which show and enable accept, so a scene may fill a
// list only partly.
template <class T>
T* at(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

// Compares the object's own active flag first, so SetActive is called only when that flag has to
// change.
void show(engine::Runtime& rt, engine::GameObject* o, bool visible) {
    if (o && rt.isAlive(o) && o->activeSelf() != visible) o->SetActive(visible);
}

void enable(engine::Runtime& rt, CheckConnection* c, bool on) {
    if (c && rt.isAlive(c->gameObject()) && c->enabled() != on) c->setEnabled(on);
}

// Only a flag of exactly 1 counts as owned; a slot number without a flag counts as not owned.
bool owned(int slot) {
    const float* f = DataGame::carroFloat(slot);
    return f && *f == 1.0f;
}

}  // namespace

// Without a precision argument, to_chars writes the shortest digits that read back as the same
// float, whatever the locale: 12300 gives "12300" and 0.5 gives "0.5".
std::string SelectionCar::plainNumber(float value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

int SelectionCar::lastIndex() const {
    // The arrows stop at the last model the screen can show, even when the highest index set in the
    // scene asks for more models than it has.
    int last = static_cast<int>(std::floor(QuantidadeVeiculos));
    // With QuantidadeVeiculos at 10 and 8 models the result is 7. The inner max keeps the upper
    // bound at 0 for an empty list, because clamp needs its bounds in order.
    return std::clamp(last, 0, std::max(0, static_cast<int>(Veiculos.size()) - 1));
}

// Stops at the end instead of wrapping round; an index already past the end is pulled back to
// lastIndex().
void SelectionCar::Proximo() {
    DataGame::SelectionIndexCar = std::min(DataGame::SelectionIndexCar + 1, lastIndex());
}

void SelectionCar::Anterior() {
    DataGame::SelectionIndexCar = std::max(DataGame::SelectionIndexCar - 1, 0);
}

bool SelectionCar::comprar(int n) {
    float* ownership = DataGame::carroFloat(n);
    if (!ownership) return false;
    // An owned vehicle is never charged for again, whoever calls.
    if (*ownership == 1.0f) return false;
    // From here k is the list position of slot n: slot 1 has its price at 0.
    int k = n - 1;
    if (k >= static_cast<int>(ValorCarros.size())) {
        runtime().log().warning("SelectionCar on \"" + gameObject()->path() + "\": no price for vehicle " +
                                std::to_string(n) + " in ValorCarros.");
        return false;
    }
    float price = ValorCarros[static_cast<size_t>(k)];
    float balance = DataGame::Result;
    // The second condition matters only for a negative balance: at -50, slots 1 and 2 can still be
    // taken when their price is 0, while slot 3 at price 0 is refused.
    bool ok = balance >= price || (n <= 2 && price == 0.0f);
    if (!ok) {
        // A refusal leaves the balance and the ownership flag as they were.
        show(runtime(), at(DinheiroInsuficiente, k), true);
        return false;
    }
    DataGame::Result = balance - price;
    *ownership = 1.0f;
    // Both values are set in this frame, so the frame's commit writes them together.
    engine::PrefStore& store = runtime().prefs();
    DataGame::saveBalance(store);
    store.setFloat(keys::carro(n), *ownership);
    return true;
}

void SelectionCar::onStart() {
    std::string where = "SelectionCar on \"" + gameObject()->path() + "\"";
    // QuantidadeVeiculos is the highest index, not a count, so 10 asks for 11 models.
    int models = static_cast<int>(std::floor(QuantidadeVeiculos)) + 1;
    if (static_cast<int>(Veiculos.size()) < models)
        runtime().log().warning(where + ": QuantidadeVeiculos asks for " + std::to_string(models) +
                                " models but Veiculos holds " + std::to_string(Veiculos.size()) +
                                "; the arrows stop at the last one.");
    // A short price list is only reported here; comprar refuses the slots it has no price for.
    if (ValorCarros.size() < static_cast<size_t>(keys::kVehicleCount))
        runtime().log().warning(where + ": ValorCarros holds " + std::to_string(ValorCarros.size()) +
                                " prices for " + std::to_string(keys::kVehicleCount) + " vehicles.");
}

void SelectionCar::storeOwnership() {
    // Before a data holder has loaded the record, the flags are zeros rather than the player's: writing
    // them would wipe what was bought.
    if (!DataGame::isLoaded()) {
        // refresh comes here every frame, so the flag limits the warning to one per component.
        if (!warnedUnloaded_)
            runtime().log().warning("SelectionCar on \"" + gameObject()->path() +
                                    "\": no game data loaded (a \"DATA\" holder is missing); ownership "
                                    "is not stored.");
        warnedUnloaded_ = true;
        return;
    }
    engine::PrefStore& store = runtime().prefs();
    // The dereference relies on carroFloat having a flag for every slot from 1 to kVehicleCount.
    for (int n = 1; n <= keys::kVehicleCount; ++n) store.setFloat(keys::carro(n), *DataGame::carroFloat(n));
}

void SelectionCar::refresh() {
    engine::Runtime& rt = runtime();
    storeOwnership();

    int index = DataGame::SelectionIndexCar;
    // All models are hidden before one is shown, so the previous one goes away after a step; an
    // index outside the list leaves none visible.
    for (engine::GameObject* v : Veiculos) show(rt, v, false);
    show(rt, at(Veiculos, index), true);

    show(rt, BotaoAnterior, index != 0);
    // The next arrow needs both tests to pass: the first hides it at the highest index set in the
    // scene, the second at the last model present.
    show(rt, BotaoProximo, static_cast<float>(index) != QuantidadeVeiculos && index < lastIndex());

    // The bool flag follows the float flag in one direction: it is set for owned slots and not
    // cleared here.
    for (int n = 1; n <= keys::kVehicleCount; ++n)
        if (owned(n)) *DataGame::carro(n) = true;

    if (index >= 0 && index < kShownVehicles) {
        if (ValorVeiculos && index < static_cast<int>(ValorCarros.size()))
            ValorVeiculos->text = plainNumber(ValorCarros[static_cast<size_t>(index)]);
        for (int i = 0; i < kShownVehicles; ++i) {
            show(rt, at(BotoesComprar, i), i == index);
            show(rt, at(FichaTecnica, i), i == index);
        }
        for (int j = 0; j < kFreeOffers; ++j) {
            // Index 5 gives 5 - 2 = 3, so only offer 3 and its watcher are on. Index 0 gives -2,
            // which matches no offer, and all are switched off.
            bool on = index - kFirstFreeOffer == j;
            show(rt, at(BotaoGratis, j), on);
            enable(rt, at(Conexao, j), on);
        }
    }

    // Has to run after the block above, which turns on the buy button and offer of the current
    // index without looking at ownership. With slot 4 owned and index 3 on show, this pass turns
    // off buy button 3 and offer 4 - 1 - 2 = 1 again. Start buttons are turned on for all owned
    // slots, not just the one on show.
    for (int n = 1; n <= kShownVehicles; ++n) {
        if (!owned(n)) continue;
        show(rt, at(BotaoComeçar, n - 1), true);
        show(rt, at(BotoesComprar, n - 1), false);
        int offer = n - 1 - kFirstFreeOffer;
        if (offer >= 0 && offer < kFreeOffers) {
            show(rt, at(BotaoGratis, offer), false);
            enable(rt, at(Conexao, offer), false);
        }
    }
}

void SelectionCar::onFrame() {
    refresh();
}

}  // namespace game
