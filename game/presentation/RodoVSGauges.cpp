/*
 * Turns plain numbers written into public fields into needles, texts and icons on a gauge panel.
 * onCreate finds the children and stores the needles' rest angles, which onFrame later turns the
 * needles from. Each shown frame first clamps the inputs in place, then refreshes the texts when
 * the timer is due, then sets icons and needles, so the later steps work on limited values. If a
 * child is missing, the component disables itself and hides the background.
 */
#include "game/presentation/RodoVSGauges.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Image.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Text.h"

namespace game {

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

namespace {

// Calls SetActive only when the state differs, so it can be asked every frame; a null component is
// skipped.
void show(engine::Component* c, bool on) {
    if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}

}  // namespace

// Reverse is tested first, so both gearboxes show "R". Gear 0 gives "D0" with the automatic and
// "N" with the manual.
std::string RodoVSGauges::gearLabel(int gear, bool automatic) {
    if (gear < 0) return "R";
    // "D" is the automatic gearbox's drive range; a manual gearbox shows the gear itself, "N" when out of
    // gear.
    if (automatic) return "D" + std::to_string(gear);
    return gear == 0 ? std::string("N") : std::to_string(gear);
}

// Gathers the missing paths into one string instead of stopping at the first, so a single log line
// names them together. A missing object is noted once by `object`; `text` and `image` then return
// before their own component check.
bool RodoVSGauges::findChildren() {
    std::string missing;
    auto object = [&](const char* path) -> engine::GameObject* {
        engine::Transform* t = transform().Find(path);
        if (!t) missing += (missing.empty() ? "\"" : ", \"") + std::string(path) + "\"";
        return t ? t->gameObject() : nullptr;
    };
    auto text = [&](const char* path) -> engine::Text* {
        engine::GameObject* o = object(path);
        if (!o) return nullptr;
        auto* t = o->GetComponent<engine::Text>();
        if (!t) missing += (missing.empty() ? "\"" : ", \"") + std::string(path) + "\" (a Text)";
        return t;
    };
    auto image = [&](const char* path) -> engine::Image* {
        engine::GameObject* o = object(path);
        if (!o) return nullptr;
        auto* i = o->GetComponent<engine::Image>();
        if (!i) missing += (missing.empty() ? "\"" : ", \"") + std::string(path) + "\" (an Image)";
        return i;
    };
    auto pointer = [&](const char* path) -> engine::Transform* {
        engine::GameObject* o = object(path);
        return o ? &o->transform() : nullptr;
    };
    // Stored in the field even if later look-ups fail, because onCreate hides the panel through
    // it.
    background = object("background");
    backgroundRect = background ? background->GetComponent<engine::RectTransform>() : nullptr;
    if (background && !backgroundRect)
        missing += (missing.empty() ? "\"" : ", \"") + std::string("background\" (a RectTransform)");
    speedPointer = pointer("background/speed/pointer");
    rpmPointer = pointer("background/rpm/pointer");
    fuelPointer = pointer("background/fuel/pointer");
    kmhText = text("background/kmhText");
    mphText = text("background/speed/mphText");
    rpmText = text("background/rpmText");
    gearText = text("background/rpm/gearText");
    damageText = text("background/damageText");
    autoGearsText = text("background/rpm/autoGearsText");
    handBrakeUI = image("background/handBrake");
    engineUI = image("background/engine");
    if (!missing.empty()) {
        runtime().log().error(gameObject()->path() + ": RodoVSGauges needs " + missing +
                              " below it; the gauge panel is switched off.");
        return false;
    }
    return true;
}

void RodoVSGauges::onCreate() {
    if (!findChildren()) {
        setEnabled(false);
        if (background) background->SetActive(false);
        return;
    }
    // Read once, before a needle is turned. onFrame sets angles from these and not from the
    // current ones, so turns do not add up from frame to frame.
    startEulerAnglesSpeedPointer = speedPointer->localEulerAngles();
    startEulerAnglesRpmPointer = rpmPointer->localEulerAngles();
    startEulerAnglesFuelPointer = fuelPointer->localEulerAngles();
}

void RodoVSGauges::RefreshTexts() {
    if (!kmhText) return;
    kmhText->text = std::to_string(vehicleKmh) + " km/h";
    // Kilometres to miles, cut to a whole number: 100 km/h gives 62.1 and shows 62.
    mphText->text = std::to_string(static_cast<int>(static_cast<float>(vehicleKmh) * 0.621371f));
    rpmText->text = std::to_string(vehicleCurrentRpm) + " rpm";
    gearText->text = gearLabel(vehicleCurrentGear, autoGears);
    show(damageText, enableDamageText);
    damageText->text = "Damage: " + std::to_string(static_cast<int>(vehiclePercentDamage * 100.0f)) + "%";
    show(autoGearsText, autoGears);
}

void RodoVSGauges::onFrame() {
    if (!background) return;
    if (!enabledGauge) {
        if (background->activeSelf()) background->SetActive(false);
        return;
    }
    if (!background->activeSelf()) background->SetActive(true);

    uiScaler = Clamp(uiScaler, 0.5f, 1.5f);
    // Only x is compared, since x and y are set to the same scale.
    if (background->transform().localScale().x != uiScaler)
        background->transform().setLocalScale({uiScaler, uiScaler, 1.0f});
    // Equal anchors pin the panel to one point on the bottom edge; offset 0 gives 0.5, the middle.
    // The height above the edge grows with the scale, so 1.5 puts it at 120.
    backgroundRect->anchorMin = backgroundRect->anchorMax = {uiOffset + 0.5f, 0.0f};
    backgroundRect->setAnchoredPosition({0.0f, 80.0f * uiScaler});

    // The limits are written back into the public fields. Gear -1 stays possible because it stands
    // for reverse.
    vehicleKmh = std::clamp(vehicleKmh, 0, 420);
    vehicleCurrentRpm = std::clamp(vehicleCurrentRpm, 0, 9000);
    vehicleCurrentGear = std::clamp(vehicleCurrentGear, -1, 12);
    // NaN from a broken vehicle reads as an empty gauge rather than a needle spinning off the dial.
    for (float* f : {&vehiclePercentkmh, &vehiclePercentrpm, &vehiclePercentDamage, &vehiclePercentFuel})
        *f = *f == *f ? Clamp01(*f) : 0.0f;

    timer += engine::Time::deltaTime();
    // The timer restarts from zero and drops the excess, so with 0.04 s frames the texts change
    // every third frame, at 0.12 s.
    if (timer > 0.1f) {
        timer = 0;
        RefreshTexts();
    }
    show(handBrakeUI, handBrakeTrue);
    show(engineUI, vehiclePercentDamage > 0.5f);

    const engine::Vector3& s = startEulerAnglesSpeedPointer;
    const engine::Vector3& r = startEulerAnglesRpmPointer;
    const engine::Vector3& f = startEulerAnglesFuelPointer;
    // Full speed or rpm takes 270 degrees off z, so 0.5 takes off 135. The fuel needle turns the
    // other way over 135 degrees as the tank empties.
    speedPointer->setLocalEulerAngles({s.x, s.y, s.z - 270.0f * vehiclePercentkmh});
    rpmPointer->setLocalEulerAngles({r.x, r.y, r.z - 270.0f * vehiclePercentrpm});
    fuelPointer->setLocalEulerAngles({f.x, f.y, f.z + 135.0f * vehiclePercentFuel});
}

}  // namespace game
