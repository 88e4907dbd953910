// Reads MTL material libraries: names, diffuse colours, opacity and the diffuse map. Other statements
// (specular, bump maps, illumination models) are accepted and ignored. A damaged library never fails the
// model: bad lines are skipped with a warning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/obj/ObjModel.h"

namespace engine {

class MtlParser {
  public:
    // Appends the materials of `text` to `out`. Each texturePath is the map's file name as written in the
    // library (backslashes turned into slashes), not yet resolved. `fileName` is used in warnings.
    static void parse(std::string_view text, const std::string& fileName, std::vector<ObjMaterial>& out,
                      std::vector<std::string>& warnings);

    // The file name at the end of a map statement, after its options ("-s 2 2 1 -clamp on road.png").
    static std::string mapFileName(std::string_view args);
};

}  // namespace engine
