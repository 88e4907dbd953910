/*
 * Each method passes one preset constant to graphics::setQualityLevel and ignores the result;
 * unlike PauseMenu::btn_Quality, it does not put a chosen render scale back over the level's own.
 */
#include "game/ui/GraficosMenu.h"

#include "game/ui/GraphicsOutput.h"
#include "game/ui/QualityPresets.h"

namespace game {

void GraficosMenu::VeryLow() {
    graphics::setQualityLevel(presets::kVeryLow);
}
void GraficosMenu::Low() {
    graphics::setQualityLevel(presets::kLow);
}
void GraficosMenu::Medium() {
    graphics::setQualityLevel(presets::kMedium);
}
void GraficosMenu::High() {
    graphics::setQualityLevel(presets::kHigh);
}
void GraficosMenu::Ultra() {
    graphics::setQualityLevel(presets::kUltra);
}
void GraficosMenu::VeryUltra() {
    graphics::setQualityLevel(presets::kVeryUltra);
}

}  // namespace game
