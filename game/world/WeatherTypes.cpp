/*
 * Fills a type registry with this group's components, pairing each class with the string it is
 * registered under. The headers are included here so that the classes are complete where the
 * registerComponent template is used.
 */
#include "game/world/WeatherTypes.h"

#include "game/world/AguaMove.h"
#include "game/world/AguaMove1.h"
#include "game/world/CameraFollower.h"
#include "game/world/ChangeSkybox.h"
#include "game/world/DesativaChuva.h"
#include "game/world/LightManager.h"
#include "game/world/LightShaft.h"
#include "game/world/Lightning.h"
#include "game/world/LuzesMapa.h"
#include "game/world/RainLights.h"
#include "game/world/TextureVideo.h"
#include "game/world/WeatherSky.h"
#include "game/world/WindscreenWiping.h"

namespace game {

// Works only on the registry passed in and keeps nothing between calls, so each registry that
// should know these types needs its own call. A component added to the group needs its include
// above and a line here.
void registerWeatherTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<DesativaChuva>("DesativaChuva");
    registry.registerComponent<TextureVideo>("TextureVideo");
    registry.registerComponent<Lightning>("Lightning");
    registry.registerComponent<RainLights>("RainLights");
    registry.registerComponent<LuzesMapa>("LuzesMapa");
    registry.registerComponent<LightManager>("LightManager");
    registry.registerComponent<LightShaft>("LightShaft");
    registry.registerComponent<ChangeSkybox>("ChangeSkybox");
    registry.registerComponent<AguaMove>("AguaMove");
    registry.registerComponent<AguaMove1>("AguaMove1");
    registry.registerComponent<WeatherSky>("WeatherSky");
    registry.registerComponent<CameraFollower>("CameraFollower");
    registry.registerComponent<WindscreenWiping>("WindscreenWiping");
}

}  // namespace game
