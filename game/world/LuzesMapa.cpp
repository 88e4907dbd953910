/*
 * Trigger events set `Ativa`, and `onFrame` eases the intensity towards 2 or 0 and switches the
 * light's object to match.
 */
#include "game/world/LuzesMapa.h"

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace game {

void LuzesMapa::onStart() {
    if (Luz && Luz->gameObject() == gameObject())
        switchOffForSetUp(
            "LuzesMapa.Luz must sit on a child object: switching the light's object off "
            "would switch this component off with it");
}

void LuzesMapa::onTriggerEnter(engine::Collider* other) {
    if (inside_.enter(other, "LuzMapa")) Ativa = true;
}

void LuzesMapa::onTriggerExit(engine::Collider* other) {
    inside_.exit(other);
    Ativa = inside_.any(runtime());
}

void LuzesMapa::onFrame() {
    // Occupancy is asked again each frame while active, so the lamp does not depend on an exit
    // event alone.
    if (Ativa) Ativa = inside_.any(runtime());
    if (!Luz || Luz->isDestroyed()) return;
    // From 0 with 0.02 s frames the intensity goes 0.04, 0.079, 0.118, so the object comes on in
    // the third frame.
    Luz->intensity = engine::Mathf::Lerp(Luz->intensity, Ativa ? 2.0f : 0.0f, runtime().time().deltaTime);
    const bool lit = Luz->intensity > 0.1f;
    if (Luz->gameObject()->activeSelf() != lit) Luz->gameObject()->SetActive(lit);
}

}  // namespace game
