#include "game/maps/ObjMapModel.h"

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/obj/ObjReader.h"
#include "game/maps/ObjMapBuilder.h"

namespace game {

void ObjMapModel::onCreate() {
    engine::Runtime& rt = runtime();
    const std::string where = gameObject()->path() + ": ObjMapModel.file";
    if (file.empty()) {
        rt.log().error(where + ": no map file given");
        return;
    }
    // Content names stay inside the content folder.
    std::filesystem::path rel = std::filesystem::path(file);
    if (rel.is_absolute() || rel.lexically_normal().string().starts_with("..")) {
        rt.log().error(where + ": \"" + file + "\" is not a name inside the content folder");
        return;
    }
    const std::string path = (std::filesystem::path(rt.options().contentDir) / rel).string();
    engine::ObjReadResult result = engine::ObjReader::read(path);
    if (!result.ok()) {
        rt.log().error(where + ": " + result.error);
        return;
    }
    for (const std::string& w : result.model.warnings) rt.log().warning(w);
    ObjMapStyle style;
    style.minimap = minimapMaterial;
    model_ = ObjMapBuilder::build(rt, result.model, style, std::filesystem::path(file).stem().string(),
                                  &transform());
}

}  // namespace game
