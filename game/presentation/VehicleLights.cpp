/*
 * Drives a vehicle's lamps and the lit and unlit meshes that stand in for their glass. Commands
 * and the rest of the vehicle only change flags such as `lowLightOn` or `rightBlinkersOn`;
 * LightsManager reads them each time it is called and brings lamps and meshes into line.
 * SetLightValuesStart must come first, since it records the beam ranges, gives each lamp its type
 * and colour and enables the brake lamps, which LightsManager only dims or brightens. The AI
 * methods pass their requests on to VehicleCommands, and only while the AI is in control.
 */
#include "game/presentation/VehicleLights.h"

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "game/vehicle/VehicleCommands.h"

namespace game {

using engine::GameObject;
using engine::Light;
using engine::LightType;
using State = RodoVehicleController::ControlState;

namespace {

// The lists may hold empty slots or destroyed objects, so the object is checked for being alive
// before it is asked for its component.
Light* lightOf(GameObject* o) {
    if (!o || !engine::Runtime::current().isAlive(o)) return nullptr;
    return o->GetComponent<Light>();
}

void show(GameObject* o, bool on) {
    if (!o || !engine::Runtime::current().isAlive(o)) return;
    // Setting the state only on a change avoids switching an object again that is already right.
    if (o->activeSelf() != on) o->SetActive(on);
}

void showAll(const std::vector<GameObject*>& list, bool on) {
    for (GameObject* o : list) show(o, on);
}

void enable(Light* l, bool on) {
    if (l && l->enabled() != on) l->setEnabled(on);
}

void enableAll(const std::vector<GameObject*>& list, bool on) {
    for (GameObject* o : list) enable(lightOf(o), on);
}

bool anySource(const std::vector<GameObject*>& list) {
    for (GameObject* o : list)
        if (lightOf(o)) return true;
    return false;
}

// Parked or otherwise uncontrolled vehicles count as not driven, which freezes their beams in
// LightsManager.
bool driven(const RodoVehicleController& v) {
    return v._vehicleState == State::isAI || v._vehicleState == State::isPlayer;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Joining the vehicle.

VehicleLights::VehicleLights()
    : VehiclePresentationPart("VehicleLights", Seat::NextToVehicle, "its lights are not driven.") {}

void VehicleLights::disableAllLights(RodoVehicleController& v) {
    if (&v == vehicle_) DisableAllLightsOnStart();
}
void VehicleLights::setUpLights(RodoVehicleController& v) {
    if (&v == vehicle_) SetLightValuesStart();
}
void VehicleLights::lights(RodoVehicleController& v) {
    if (&v == vehicle_) LightsManager();
}

// ---------------------------------------------------------------------------------------------------------
// Commands.

bool VehicleLights::aiInControl() const {
    // Both the setting and the current control are needed; otherwise every AI command below is
    // silently dropped.
    return vehicle_ && vehicle_->_AISettings._enableTheUseOfAI && vehicle_->_AISettings._AIisInControl;
}

void VehicleLights::AIMainLights() {
    if (aiInControl()) VehicleCommands::CycleMainLights(*vehicle_);
}
void VehicleLights::AIHeadLights() {
    if (aiInControl()) VehicleCommands::ToggleHeadlights(*vehicle_);
}
void VehicleLights::AIFlashesRightAlert() {
    if (aiInControl()) VehicleCommands::RightIndicator(*vehicle_);
}
void VehicleLights::AIFlashesLeftAlert() {
    if (aiInControl()) VehicleCommands::LeftIndicator(*vehicle_);
}
void VehicleLights::AIWarningLight() {
    if (aiInControl()) VehicleCommands::ToggleHazards(*vehicle_);
}
void VehicleLights::AIExtraLights() {
    if (aiInControl()) VehicleCommands::ToggleExtraLights(*vehicle_);
}
void VehicleLights::AIHornInput() {
    if (aiInControl()) VehicleCommands::Horn(*vehicle_);
}
void VehicleLights::AISuspensionHeight() {
    if (aiInControl()) VehicleCommands::NextSuspensionHeight(*vehicle_);
}

// ---------------------------------------------------------------------------------------------------------
// Start.

void VehicleLights::DisableAllLightsOnStart() {
    if (!vehicle_) return;
    RodoVehicleController& v = *vehicle_;
    v.lowLightOn = v.highLightOn = v.extraLightsOn = false;
    v.rightBlinkersOn = v.leftBlinkersOn = false;
    v.headlightsOn = false;
    v.disableBlinkers1 = v.disableBlinkers2 = false;
    v.alertOn = false;

    VehicleLightsClass& L = v._lights;
    enableAll(L.mainLights.lights, false);
    show(L.mainLights.meshesLightOn_low, false);
    show(L.mainLights.meshesLightOn_high, false);
    show(L.mainLights.meshesLightOff, true);

    enableAll(L.headlights.lights, false);
    show(L.headlights.meshesLightOn, false);
    show(L.headlights.meshesLightOff, true);

    enableAll(L.brakeLights.lights, false);
    showAll(L.brakeLights.meshesLightOn, false);
    showAll(L.brakeLights.meshesLightOff, true);

    enableAll(L.reverseGearLights.lights, false);
    showAll(L.reverseGearLights.meshesLightOn, false);
    showAll(L.reverseGearLights.meshesLightOff, true);

    for (FlashingLightTypeClass* side :
         {&L.flashingLights.rightFlashingLight, &L.flashingLights.leftFlashingLight}) {
        enableAll(side->light, false);
        showAll(side->meshesLightOn, false);
        showAll(side->meshesLightOff, true);
    }

    enableAll(L.extraLights.lights, false);
    show(L.extraLights.meshesLightOn, false);
    show(L.extraLights.meshesLightOff, true);
}

void VehicleLights::SetLightsValues(Light* light, LightType type, bool startLightOn,
                                    const engine::Color& lightColor, float intensity, bool shadows,
                                    int RendType) {
    if (!light) return;
    light->lightType = type;
    light->setEnabled(startLightOn);
    // A number outside 0 to 2 becomes 0, so the cast cannot yield a mode from an invalid setting.
    light->renderMode = static_cast<engine::LightRenderMode>(RendType >= 0 && RendType <= 2 ? RendType : 0);
    light->color = lightColor;
    light->intensity = intensity;
    if (shadows) {
        light->shadows = engine::LightShadows::Soft;
        light->shadowStrength = 1;
    } else {
        light->shadows = engine::LightShadows::None;
        light->shadowStrength = 0;
    }
    // Lamps are switched through their component, which has no effect on an inactive object, so
    // the object itself is made active here.
    if (!light->gameObject()->activeSelf()) light->gameObject()->SetActive(true);
}

// The order matters: presence flags and ranges are read first, then everything is switched off,
// and only then are the lamps given their values.
void VehicleLights::SetLightValuesStart() {
    if (!vehicle_) return;
    RodoVehicleController& v = *vehicle_;
    VehicleLightsClass& L = v._lights;
    const MainLightClass& M = L.mainLights;
    const HeadlightsClass& H = L.headlights;
    const ExtraLightsClass& X = L.extraLights;
    const FlashingLightClass& F = L.flashingLights;

    // Main lights count as present with one live lamp or with the complete set of three meshes; a
    // partial set without a lamp does not count.
    v.rodovs_useMainLights =
        anySource(M.lights) || (M.meshesLightOn_low && M.meshesLightOn_high && M.meshesLightOff);
    v.rodovs_useHeadLights = anySource(H.lights) || (H.meshesLightOn && H.meshesLightOff);
    // Unlike the groups above, this one needs a live lamp and both meshes together.
    v.rodovs_useExtraLights = anySource(X.lights) && X.meshesLightOn && X.meshesLightOff;
    const auto meshes = [](const FlashingLightTypeClass& s) {
        return !s.meshesLightOn.empty() && !s.meshesLightOff.empty();
    };
    // Both sides must be equipped in the same way: lamps on the right with only meshes on the left
    // do not count.
    v.rodovs_useWarningOrFlashingLights =
        (anySource(F.rightFlashingLight.light) && anySource(F.leftFlashingLight.light)) ||
        (meshes(F.rightFlashingLight) && meshes(F.leftFlashingLight));

    // The full range is recorded before any beam runs because LightsManager later overwrites
    // `range` on the lamp itself. Slots without a live lamp hold 40, which keeps the indices equal
    // to those of the lamp list.
    v.headlightsRange.assign(M.lights.size(), 40.0f);
    for (size_t i = 0; i < M.lights.size(); ++i)
        if (Light* l = lightOf(M.lights[i])) v.headlightsRange[i] = l->range;

    // This has to precede the set-up below, which enables the brake lamps; run afterwards, it
    // would switch them off and nothing in LightsManager would enable them again.
    DisableAllLightsOnStart();
    v.brakeLightsIntensity = 0;

    const engine::Quaternion rotation = v.transform().rotation();
    // `group` can be any record with a colour, intensity, shadow and render mode. `turn` is given
    // for the beams alone, which take the vehicle's world rotation so that they point along it;
    // the other groups keep the rotation they have.
    const auto prepare = [](const std::vector<GameObject*>& list, LightType type, bool on, const auto& group,
                            const engine::Quaternion* turn) {
        for (GameObject* o : list) {
            Light* l = lightOf(o);
            if (!l) continue;
            SetLightsValues(l, type, on, group.color, group.intensity, group.shadow, group.renderMode);
            if (turn) o->transform().setRotation(*turn);
        }
    };
    // Brake lamps start enabled and are controlled by intensity alone, since the same lamps also
    // serve as tail lights.
    prepare(L.brakeLights.lights, LightType::Point, true, L.brakeLights, nullptr);
    prepare(L.reverseGearLights.lights, LightType::Point, false, L.reverseGearLights, nullptr);
    prepare(M.lights, LightType::Spot, false, M, &rotation);
    prepare(F.rightFlashingLight.light, LightType::Point, false, F, nullptr);
    prepare(F.leftFlashingLight.light, LightType::Point, false, F, nullptr);
    // A number outside the three accepted types falls back to 2.
    const int shape = X.lightType >= 0 && X.lightType <= 2 ? X.lightType : 2;
    prepare(X.lights, static_cast<LightType>(shape), false, X, nullptr);
    prepare(H.lights, LightType::Spot, false, H, &rotation);
}

// ---------------------------------------------------------------------------------------------------------
// Every frame.

float VehicleLights::TriangleWave(float t, float speed, float peak) {
    if (!(peak > 0)) return 0;
    return engine::Mathf::PingPong(t * speed, peak);
}

// Beams and headlights are updated only while driven, whereas turn signals and extra lights follow
// their flags on a parked vehicle too. Reverse lights and the brake input drop out as soon as
// nobody drives.
void VehicleLights::LightsManager() {
    if (!vehicle_) return;
    RodoVehicleController& v = *vehicle_;
    VehicleLightsClass& L = v._lights;
    const bool isDriven = driven(v);
    // The same objects every frame: their look-ups are kept while nothing comes or goes.
    RecordLookups<Light>& look = lookups_;
    look.begin();
    const auto lightIn = [&look](GameObject* o) { return look.component(o); };
    const auto setShown = [&look](GameObject* o, bool on) {
        if (GameObject* a = look.alive(o); a && a->activeSelf() != on) a->SetActive(on);
    };
    const auto setShownAll = [&setShown](const std::vector<GameObject*>& list, bool on) {
        for (GameObject* o : list) setShown(o, on);
    };
    const auto setEnabledAll = [&lightIn](const std::vector<GameObject*>& list, bool on) {
        for (GameObject* o : list) enable(lightIn(o), on);
    };

    // 1. Main lights, only while someone drives: a parked vehicle keeps its last beam.
    MainLightClass& M = L.mainLights;
    // If both beam flags are set, the whole block is skipped and the lamps stay as they were.
    if (isDriven && !(v.lowLightOn && v.highLightOn)) {
        for (size_t i = 0; i < M.lights.size(); ++i) {
            Light* l = lightIn(M.lights[i]);
            if (!l) continue;
            const float range = i < v.headlightsRange.size() ? v.headlightsRange[i] : 40.0f;
            // Low beam is half of high beam in both values: a recorded range of 60 and an
            // intensity of 2 become 30 and 1. Starting from the recorded range keeps it from being
            // halved again on each call.
            if (v.lowLightOn) {
                enable(l, true);
                l->intensity = M.intensity * 0.5f;
                l->range = range * 0.5f;
            } else if (v.highLightOn) {
                enable(l, true);
                l->intensity = M.intensity;
                l->range = range;
            } else {
                enable(l, false);
            }
        }
        setShown(M.meshesLightOn_low, v.lowLightOn);
        setShown(M.meshesLightOn_high, v.highLightOn);
        setShown(M.meshesLightOff, !v.lowLightOn && !v.highLightOn);
    }

    // 2. Headlights.
    HeadlightsClass& H = L.headlights;
    if (isDriven) {
        setEnabledAll(H.lights, v.headlightsOn);
        setShown(H.meshesLightOn, v.headlightsOn);
        setShown(H.meshesLightOff, !v.headlightsOn);
    }

    // 3. Brake input.
    float b = 0;
    // Automatic braking stands for a fully pressed pedal at -1; otherwise the driver's own input
    // counts, and only while braking.
    if (isDriven) b = v.brakingAuto ? -1.0f : (v.isBraking ? v.verticalInput : 0.0f);

    // 4. Reverse lights.
    const bool reversing = isDriven && v.currentGear == -1;
    ReverseGearLightClass& R = L.reverseGearLights;
    setEnabledAll(R.lights, reversing);
    setShownAll(R.meshesLightOn, reversing);
    setShownAll(R.meshesLightOff, !reversing);

    // 5. Brake and tail lights: the pedal that brakes depends on the direction the gearbox drives.
    const float clamped = (v.automaticGears && v.currentGear < 1) ? engine::Mathf::Clamp(b, 0.0f, 1.0f)
                                                                  : engine::Mathf::Clamp(b, -1.0f, 0.0f);
    // The tail light level is the base and the pedal adds to it. In second gear an input of -0.6
    // on a base of 0.5 gives 1.1, while +0.6 is accelerating and adds nothing. With automatic
    // gears below first the sides swap, and +0.6 is what brakes.
    v.brakeLightIntensityParameter = v.brakeLightsIntensity + std::fabs(clamped);
    BrakeLightClass& B = L.brakeLights;
    for (GameObject* o : B.lights)
        if (Light* l = lightIn(o)) l->intensity = v.brakeLightIntensityParameter;
    // Tail lights alone already light these meshes, because any level above 0 is enough.
    const bool brakeLit = v.brakeLightIntensityParameter > 0;
    setShownAll(B.meshesLightOn, brakeLit);
    setShownAll(B.meshesLightOff, !brakeLit);

    // 6. Turn signals.
    FlashingLightClass& F = L.flashingLights;
    // One wave taken from the game clock serves both sides, so they blink in step when both are
    // on. A signal may therefore begin in the middle of a blink.
    v.intensityFlashingL = TriangleWave(engine::Time::time(), F.speed, F.intensity);
    const auto side = [&](FlashingLightTypeClass& s, bool on) {
        if (on) {
            for (GameObject* o : s.light)
                if (Light* l = lightIn(o)) {
                    enable(l, true);
                    l->intensity = v.intensityFlashingL;
                }
            // The lamp fades, but the mesh can only switch, so it changes at 0.4. With a peak of 1
            // it is lit for 60 percent of the time; with a peak below 0.4 it stays unlit.
            const bool lit = v.intensityFlashingL >= 0.4f;
            setShownAll(s.meshesLightOn, lit);
            setShownAll(s.meshesLightOff, !lit);
        } else {
            // The unlit mesh is set here as well, since the signal may be switched off while its
            // lit mesh is showing.
            setEnabledAll(s.light, false);
            setShownAll(s.meshesLightOn, false);
            setShownAll(s.meshesLightOff, true);
        }
    };
    side(F.rightFlashingLight, v.rightBlinkersOn);
    side(F.leftFlashingLight, v.leftBlinkersOn);

    // 7. Extra lights.
    ExtraLightsClass& X = L.extraLights;
    // The steady effect gives a fixed 1, the others swing between 0 and the set intensity. The
    // value is kept up to date even while the lights are off.
    v.intensitySirenL = X.lightEffect == ExtraLightsClass::TipoLuz::Continnous
                            ? 1.0f
                            : TriangleWave(engine::Time::time(), X.speed, X.intensity);
    for (GameObject* o : X.lights)
        if (Light* l = lightIn(o)) {
            enable(l, v.extraLightsOn);
            if (v.extraLightsOn) l->intensity = v.intensitySirenL;
        }
    setShown(X.meshesLightOn, v.extraLightsOn);
    setShown(X.meshesLightOff, !v.extraLightsOn);
}

}  // namespace game
