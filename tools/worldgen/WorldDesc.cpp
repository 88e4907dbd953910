/*
 * Turns the JSON description into a filled WorldDesc, or into one message that says which entry is
 * at fault. Two small helpers check coordinates, and loadWorldDesc reads the scalars first, then
 * rivers, lakes, islands, roads and places, stopping at the first fault. Entries are appended to
 * the caller's lists, so the description passed in should be fresh, and after an error it may be
 * partly filled.
 */
#include "WorldDesc.h"

#include <cmath>
#include <fstream>

namespace worldgen {

namespace {
using nlohmann::json;

bool point(const json& j, Vector2& out) {
    // Exactly two numbers are required: [10, 20] passes, while [10], [10, 20, 5] and ["10", 20] do
    // not.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    // A number can be valid in JSON yet too large for a float; 1e39 becomes infinity and is
    // rejected here.
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// Appends to out without clearing it, and points read before a bad one stay there, so callers pass
// an empty list and drop it on false.
bool points(const json& j, std::vector<Vector2>& out, size_t minimum) {
    if (!j.is_array() || j.size() < minimum) return false;
    for (const json& p : j) {
        Vector2 v;
        if (!point(p, v)) return false;
        out.push_back(v);
    }
    return true;
}
}  // namespace

std::string loadWorldDesc(const std::string& path, WorldDesc& d) {
    std::ifstream in(path);
    if (!in) return path + ": cannot open";
    // With exceptions turned off, a syntax error yields a discarded value, which the next line
    // tests.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return path + ": not a JSON object";
    try {
        // The default's type decides the type read, so uint64_t{1} keeps large seeds whole where a
        // plain 1 would read an int.
        d.seed = j.value("seed", uint64_t{1});
        d.size = j.value("size", 6000.0f);
        d.resolution = j.value("resolution", 1501);
        d.maxHeight = j.value("maxHeight", 100.0f);
        d.waterLevel = j.value("waterLevel", 14.0f);
        d.groundLevel = j.value("groundLevel", 30.0f);
        d.hillAmplitude = j.value("hillAmplitude", 12.0f);
        d.hillWavelength = j.value("hillWavelength", 1100.0f);
        if (d.size < 100 || d.resolution < 3 || d.resolution > 4097 || d.maxHeight <= 0)
            return path + ": size, resolution (3…4097) or maxHeight out of range";
        // A missing list becomes an empty array, so the loop simply does not run; the other lists
        // work the same way.
        for (const json& r : j.value("rivers", json::array())) {
            RiverDesc river;
            river.name = r.value("name", "");
            river.width = r.value("width", 60.0f);
            if (!points(r["points"], river.points, 2)) return path + ": river " + river.name + ": points";
            d.rivers.push_back(river);
        }
        for (const json& l : j.value("lakes", json::array())) {
            LakeDesc lake;
            lake.name = l.value("name", "");
            lake.radius = l.value("radius", 500.0f);
            if (!point(l["center"], lake.center)) return path + ": lake " + lake.name + ": center";
            d.lakes.push_back(lake);
        }
        for (const json& l : j.value("islands", json::array())) {
            IslandDesc island;
            island.name = l.value("name", "");
            island.radius = l.value("radius", 250.0f);
            if (!point(l["center"], island.center)) return path + ": island " + island.name + ": center";
            d.islands.push_back(island);
        }
        for (const json& r : j.value("roads", json::array())) {
            RoadDesc road;
            road.name = r.value("name", "");
            const std::string kind = r.value("kind", "highway");
            // Leaving kind out means highway, but an unrecognised word is an error instead of
            // falling back to it.
            if (kind == "highway")
                road.kind = RoadKind::Highway;
            else if (kind == "street")
                road.kind = RoadKind::Street;
            else if (kind == "dirt")
                road.kind = RoadKind::Dirt;
            else
                return path + ": road " + road.name + ": kind \"" + kind + "\" (highway, street or dirt)";
            road.oneWay = r.value("oneWay", false);
            // The default depends on the kind settled above: 80 for a highway, 40 for a street or
            // dirt road.
            road.speedLimit = r.value("speedLimit", road.kind == RoadKind::Highway ? 80 : 40);
            if (!points(r["points"], road.points, 2)) return path + ": road " + road.name + ": points";
            for (const json& b : r.value("bridges", json::array())) {
                if (!b.is_array() || b.size() != 2) return path + ": road " + road.name + ": bridges";
                int a = b[0].get<int>(), e = b[1].get<int>();
                // Needs the road's points loaded first. With five points, [1, 4] passes, while [2,
                // 2] spans nothing and [3, 5] runs past the last index, 4.
                if (a < 0 || e <= a || e >= static_cast<int>(road.points.size()))
                    return path + ": road " + road.name + ": bridge point indices";
                road.bridges.emplace_back(a, e);
            }
            d.roads.push_back(road);
        }
        for (const json& p : j.value("places", json::array())) {
            PlaceDesc place;
            place.name = p.value("name", "");
            place.kind = p.value("kind", "");
            if (place.name.empty() || place.kind.empty()) return path + ": a place without name or kind";
            if (!point(p["center"], place.center)) return path + ": place " + place.name + ": center";
            // Size is optional and keeps its 60 by 60 default when absent, but a malformed one is
            // still an error.
            if (p.contains("size") && !point(p["size"], place.size))
                return path + ": place " + place.name + ": size";
            place.yaw = p.value("yaw", 0.0f);
            place.road = p.value("road", "");
            place.names = p.value("names", json::object());
            d.places.push_back(place);
        }
    } catch (const json::exception& e) {
        // Values of the wrong type, such as text for a width, throw inside the block and come back
        // as an ordinary error message.
        return path + ": " + e.what();
    }
    return "";
}

}  // namespace worldgen
