/*
 * Ties buttons to payment callbacks and keeps the balance text and the store in step with
 * DataGame::Result. wire() records the listener number and the object's id that unwire() needs
 * later, so both must be given the same vector.
 */
#include "game/economy/PayoutSupport.h"

#include "engine/input/Input.h"
#include "engine/store/PrefStore.h"
#include "game/economy/DataGame.h"
#include "game/economy/MoneyFormat.h"

namespace game::payout {

void start(engine::Component& holder) {
    if (!DataGame::isLoaded()) DataGame::load(holder.runtime().prefs());
}

void wire(std::vector<Wiring>& wiring, engine::Button* button, std::function<void()> pay) {
    if (!button) return;
    wiring.push_back({button, button->gameObject()->id(), button->onClick.AddListener(std::move(pay))});
}

void unwire(engine::Runtime& rt, std::vector<Wiring>& wiring) {
    for (const Wiring& w : wiring) {
        engine::GameObject* object = rt.objectById(w.objectId);
        if (!object) continue;
        // The stored pointer is only compared until a present component matches it; a button that
        // is gone matches none, and its entry is simply dropped.
        for (const auto& c : object->components())
            if (c.get() == w.button && !w.button->isDestroyed()) w.button->onClick.RemoveListener(w.listener);
    }
    wiring.clear();
}

void frame(engine::Component& holder, engine::Text* moneyUI, bool developerKeys) {
    if (moneyUI) moneyUI->text = formatMoney(DataGame::Result);
    DataGame::saveBalance(holder.runtime().prefs());
    if (!developerKeys) return;
    // Key changes come after the text and the save, so they are shown and stored on the next call.
    if (engine::Input::GetKeyDown(engine::KeyCode::E)) DataGame::Result += kDeveloperBonus;
    if (engine::Input::GetKeyDown(engine::KeyCode::T)) DataGame::Result -= kDeveloperPenalty;
}

}  // namespace game::payout
