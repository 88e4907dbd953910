/*
 * Loads the image first and touches the material only on success. The calling component supplies
 * the content folder, the log and the names in the error line.
 */
#include "game/world/WheelTexture.h"

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/Texture2D.h"

namespace game {

void setWheelTexture(engine::Component& from, engine::MaterialAsset* roda, const std::string& image,
                     const char* field) {
    // An unset material ends the call before any image is loaded.
    if (!roda) return;
    std::string error;
    auto texture = engine::RenderGlobals::loadTexture(from.runtime().options().contentDir, image, error);
    if (!texture) {
        from.runtime().log().error(from.gameObject()->name + ": " + from.typeName() + "." + field + ": " +
                                   error);
        return;
    }
    roda->sharedMaterial()->mainTexture = texture;
}

}  // namespace game
