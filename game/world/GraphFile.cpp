/*
 * Converts road graphs between JSON and lists of `Point`, refusing anything that is not exactly
 * the expected form. `load` reads the text and hands it to `parse`, which builds the document and
 * hands it to `fromJson`; messages gain the source name on the way back out. `fromJson` checks
 * each point alone and then the whole list through `RoadGraph::checkPoints`, the same check `save`
 * runs before it touches the disk. A failed read gives an error and an empty list, so callers test
 * `ok()` before using the points.
 */
#include "game/world/GraphFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/core/FileAccess.h"
#include "game/world/RoadGraph.h"

namespace game {

namespace {

using nlohmann::json;

// Accepts only whole JSON integers that fit 32 bits: 7 and -1 pass, while 7.0, "7" and 3000000000
// are refused. `out` is written only on success, so a caller's default survives a refusal.
bool readInt32(const json& v, int32_t& out) {
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        const auto x = v.get<int64_t>();
        if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(x);
        return true;
    }
    // The JSON library keeps non-negative integers parsed from text as unsigned, and
    // `is_number_integer()` is true for those too, hence the two branches. Reading them as
    // `uint64_t` keeps values above the signed 64-bit range from turning negative and slipping
    // past the limit.
    if (v.is_number_unsigned()) {
        const auto x = v.get<uint64_t>();
        if (x > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(x);
        return true;
    }
    return false;
}

std::string pointError(size_t index, const std::string& what) {
    return "point " + std::to_string(index) + ": " + what;
}

// Fills `point` and returns "", or returns the first fault found. The point must arrive
// default-built, because an absent "weight" or "origin" leaves its field as it was. After a fault
// it may be half filled, and the caller has to drop it.
std::string parsePoint(const json& item, size_t index, Point& point) {
    if (!item.is_object()) return pointError(index, "must be an object");
    // Refusing unknown names catches misspellings: "wieght" would otherwise be ignored and the
    // weight would quietly stay 0.
    for (const auto& [key, value] : item.items()) {
        (void)value;
        if (key != "position" && key != "neighbours" && key != "weight" && key != "origin") {
            return pointError(index, "unknown field \"" + key + "\"");
        }
    }
    const auto position = item.find("position");
    if (position == item.end()) return pointError(index, "missing field \"position\"");
    if (!position->is_array() || position->size() != 3) {
        return pointError(index, "\"position\" must be an array of 3 numbers");
    }
    for (size_t a = 0; a < 3; ++a) {
        const json& c = (*position)[a];
        if (!c.is_number()) return pointError(index, "\"position\" must be an array of 3 numbers");
        // The finite test comes after narrowing because 1e39 is a finite double but lies beyond
        // the largest float.
        const auto f = static_cast<float>(c.get<double>());
        if (!std::isfinite(f)) return pointError(index, "\"position\" is out of the float range");
        point.position[static_cast<int>(a)] = f;
    }

    const auto neighbours = item.find("neighbours");
    if (neighbours == item.end()) return pointError(index, "missing field \"neighbours\"");
    if (!neighbours->is_array()) return pointError(index, "\"neighbours\" must be an array of point indices");
    point.neighbours.reserve(neighbours->size());
    // Only the type and range of each index are tested here; one point alone cannot tell how many
    // points the graph has.
    for (const json& n : *neighbours) {
        int32_t v = 0;
        if (!readInt32(n, v))
            return pointError(index, "\"neighbours\" must hold integer point indices, found " + n.dump());
        point.neighbours.push_back(v);
    }

    if (const auto weight = item.find("weight"); weight != item.end()) {
        if (!readInt32(*weight, point.weight)) {
            return pointError(index, "\"weight\" must be a 32-bit integer, found " + weight->dump());
        }
    }
    if (const auto origin = item.find("origin"); origin != item.end()) {
        if (!readInt32(*origin, point.origin)) {
            return pointError(index, "\"origin\" must be a point index or -1, found " + origin->dump());
        }
    }
    return "";
}

// The shortest decimal that reads back as the same float, held as a double so the JSON writer
// prints "0.1" and not "0.10000000149011612".
double shortestDouble(float f) {
    char buf[32];
    // The longest output, such as "-1.17549435e-38", is 15 characters, so the buffer has room for
    // the terminator, which `to_chars` does not write and `strtod` needs.
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

}  // namespace

// Messages from here name the point but not the source, which `parse` adds; a direct caller has to
// add its own.
GraphFileResult GraphFile::fromJson(const json& document) {
    GraphFileResult result;
    if (!document.is_object()) {
        result.error = "the graph must be a JSON object with a \"points\" array";
        return result;
    }
    for (const auto& [key, value] : document.items()) {
        (void)value;
        if (key != "points") {
            result.error = "unknown field \"" + key + "\" (a graph holds only \"points\")";
            return result;
        }
    }
    const auto points = document.find("points");
    if (points == document.end()) {
        result.error = "missing field \"points\"";
        return result;
    }
    if (!points->is_array()) {
        result.error = "\"points\" must be an array";
        return result;
    }
    // Point indices are `int32_t`, so a longer list would hold points that no neighbour or origin
    // could name.
    if (points->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        result.error = "too many points";
        return result;
    }
    result.points.resize(points->size());
    for (size_t i = 0; i < points->size(); ++i) {
        // The first bad point ends the read, and the list is cleared so that no partly read graph
        // gets out.
        std::string error = parsePoint((*points)[i], i, result.points[i]);
        if (!error.empty()) {
            result.points.clear();
            result.error = std::move(error);
            return result;
        }
    }
    // This waits until all points are read, since a point may refer to one that comes later in the
    // array.
    if (std::string error = RoadGraph::checkPoints(result.points); !error.empty()) {
        result.points.clear();
        result.error = std::move(error);
    }
    return result;
}

GraphFileResult GraphFile::parse(std::string_view text, const std::string& source) {
    json document;
    try {
        // Malformed text makes the JSON library throw; the catch turns that into an ordinary error
        // result, so callers need no handler for it.
        document = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        GraphFileResult result;
        result.error = source + ": not valid JSON: " + e.what();
        return result;
    }
    GraphFileResult result = fromJson(document);
    // A finished message reads like `city.json: point 4: missing field "position"`.
    if (!result.ok()) result.error = source + ": " + result.error;
    return result;
}

GraphFileResult GraphFile::load(const std::string& path) {
    std::string text, why;
    if (!engine::readTextFile(path, engine::kMaxDataFileBytes, text, why)) {
        GraphFileResult result;
        // The rewording depends on the exact text `readTextFile` gives; any other reason is passed
        // on as it stands.
        result.error =
            path + ": " + (why == "is a folder, not a file" ? "is a folder, not a graph file" : why);
        return result;
    }
    return parse(text, path);
}

// Writes the four fields `parsePoint` knows, defaults included. A new field must be added in both
// places, or `fromJson` will refuse the files written here.
json GraphFile::toJson(const std::vector<Point>& points) {
    json list = json::array();
    for (const Point& p : points) {
        json item = json::object();
        item["position"] = {shortestDouble(p.position.x), shortestDouble(p.position.y),
                            shortestDouble(p.position.z)};
        item["neighbours"] = p.neighbours;
        item["weight"] = p.weight;
        item["origin"] = p.origin;
        list.push_back(std::move(item));
    }
    // The library reads a braced pair that starts with a string as key and value, so this builds
    // an object, not an array.
    return json{{"points", std::move(list)}};
}

std::string GraphFile::save(const std::string& path, const std::vector<Point>& points) {
    // Checking before the temporary file is opened means a refused graph leaves the disk
    // untouched.
    if (std::string error = RoadGraph::checkPoints(points); !error.empty())
        return path + ": not saved: " + error;
    // Staying in the target's folder keeps both names on one file system, which the rename below
    // needs.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return temp + ": cannot be written";
        // One point per line keeps large graphs readable and diffable.
        out << "{\"points\":[";
        // A copy is taken because the reference from `["points"]` points into a temporary that
        // dies at the end of this statement.
        const json list = toJson(points)["points"];
        // The separator goes before every item but the first, so there is no trailing comma and an
        // empty list still gives valid JSON.
        for (size_t i = 0; i < list.size(); ++i) out << (i ? ",\n" : "\n") << list[i].dump();
        out << "\n]}\n";
        // Flushing first brings out errors still waiting in the buffer, such as a full disk,
        // before the stream is tested.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return temp + ": write failed";
        }
    }
    std::error_code ec;
    // The stream was closed at the end of the block above, so the finished file takes the old
    // one's place. If the rename fails, the old graph stays and the temporary file is removed.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // A separate code keeps the clean-up from overwriting the rename's reason in `ec`.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return path + ": cannot be replaced: " + ec.message();
    }
    return "";
}

}  // namespace game
