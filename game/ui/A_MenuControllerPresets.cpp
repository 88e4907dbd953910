// The graphics presets of the driving HUD's controller: a quality level and what it changes in the scene.
#include "engine/render/Material.h"
#include "game/ui/A_MenuController.h"
#include "game/ui/GraphicsOutput.h"
#include "game/ui/QualityPresets.h"

namespace game {

namespace {
// What a quality level switches in the scene. applyPreset fills it by position, so the order of
// the fields matters.
struct Effects {
    bool mapLight;
    bool reflections;
    bool water;
};
}  // namespace

// These two pointers are not described fields, so they are filled here by name. applyPreset leaves
// the road materials alone if the one it needs is null.
void A_MenuController::onCreate() {
    shaderDiffuse = engine::Shader::Find("Mobile/Diffuse");
    shaderRefletivo = engine::Shader::Find("Standard");
}

void A_MenuController::applyPreset(int level) {
    graphics::setQualityLevel(level);
    // The tests run from the lowest level up: kLow and below lose everything, kMedium keeps only
    // the map light, and any higher level, such as kHigh, gets all three.
    const Effects e = level <= presets::kLow      ? Effects{false, false, false}
                      : level == presets::kMedium ? Effects{true, false, false}
                                                  : Effects{true, true, true};
    if (LuzMapa) LuzMapa->setEnabled(e.mapLight);
    const engine::Shader* shader = e.reflections ? shaderRefletivo : shaderDiffuse;
    // Works on the shared materials, so no renderer has to be looked up; unassigned slots are
    // skipped.
    for (engine::MaterialAsset* m :
         {PistasMolhada1, PistasMolhada2, PistasMolhada3, PistasMolhada4, PistasMolhada5, PistasMolhada6,
          PistasMolhada7, PistasMolhada8, PistasMolhada9, PistasMolhada10, PistasMolhada11, PistasMolhada12,
          PistasMolhada13, PistasMolhada14, PistasMolhada15})
        if (m && shader && m->sharedMaterial()) m->sharedMaterial()->setShader(shader);
    for (engine::GameObject* o :
         {ParticulaAgua, WheelWater1, WheelWater2, WheelWater3, WheelWater4, WheelWater5, WheelWater6})
        if (o) o->SetActive(e.water);
}

// Like the other five presets, it only names a level, so an effect added to applyPreset reaches
// them all.
void A_MenuController::VeryLow() {
    applyPreset(presets::kVeryLow);
}
void A_MenuController::Low() {
    applyPreset(presets::kLow);
}
void A_MenuController::Medium() {
    applyPreset(presets::kMedium);
}
void A_MenuController::High() {
    applyPreset(presets::kHigh);
}
void A_MenuController::Ultra() {
    applyPreset(presets::kUltra);
}
void A_MenuController::VeryUltra() {
    applyPreset(presets::kVeryUltra);
}

}  // namespace game
