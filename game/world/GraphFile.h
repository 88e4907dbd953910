// Reading and writing road graphs as JSON, the form scenes reference and map makers edit:
//   {"points":[{"position":[x,y,z],"neighbours":[i,...],"weight":w,"origin":i}, ...]}
// A point's index is its place in the array. "position" and "neighbours" are required; "weight"
// defaults to 0 and "origin" to -1. Every fault is reported with the index of the point it is in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "game/world/Point.h"

namespace game {

struct GraphFileResult {
    std::vector<Point> points;
    // Empty on success; otherwise what is wrong, naming the file and the point.
    std::string error;
    bool ok() const { return error.empty(); }
};

class GraphFile {
  public:
    [[nodiscard]] static GraphFileResult load(const std::string& path);
    // `source` names the text in messages (a file name, a scene field).
    [[nodiscard]] static GraphFileResult parse(std::string_view text, const std::string& source);
    [[nodiscard]] static GraphFileResult fromJson(const nlohmann::json& document);

    static nlohmann::json toJson(const std::vector<Point>& points);
    // Writes through a temporary file in the same folder, so a failed write never leaves half a graph.
    // Returns "" on success, otherwise what went wrong.
    [[nodiscard]] static std::string save(const std::string& path, const std::vector<Point>& points);
};

}  // namespace game
