/*
 * Reads and builds the map synchronously inside onCreate, so the model exists when that call
 * returns. Each failure logs an error naming the object and its field, then returns with model_
 * still null.
 */
#include "game/maps/ObjMapModel.h"

#include <filesystem>

#include "engine/core/FileAccess.h"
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
    // Content names stay inside the content folder, links resolved.
    std::string path, why;
    if (!engine::pathInsideFolder(rt.options().contentDir, file, path, why)) {
        rt.log().error(where + ": \"" + file + "\" is not a name inside the content folder");
        return;
    }
    engine::ObjReadResult result = engine::ObjReader::read(path);
    if (!result.ok()) {
        rt.log().error(where + ": " + result.error);
        return;
    }
    for (const std::string& w : result.model.warnings) rt.log().warning(w);
    // The shaders stay null, so the builder looks up its default ones.
    ObjMapStyle style;
    style.minimap = minimapMaterial;
    // The root is named after the file without folder or extension: "maps/sample.obj" gives
    // "sample".
    model_ = ObjMapBuilder::build(rt, result.model, style, std::filesystem::path(file).stem().string(),
                                  &transform());
}

}  // namespace game
