/*
 * Turns roads drawn as polylines into the compact point graph that the route search uses. Reading
 * goes from load through parse to fromJson, each adding its own context to an error, and ends with
 * the same check that build runs again on its input. Build then divides the roads into short
 * steps, adds points where a road ends on another's side, numbers everything road by road, and
 * merges points that lie within the junction radius. Problems are reported as text in the result's
 * error field, and the first one found ends the work.
 */
#include "game/world/RoadGraphBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "engine/core/FileAccess.h"

namespace game {

namespace {

using engine::Vector3;
using nlohmann::json;

std::string roadLabel(const RoadNetwork& network, size_t r) {
    std::string label = "road " + std::to_string(r);
    if (r < network.roads.size() && !network.roads[r].name.empty())
        label += " (\"" + network.roads[r].name + "\")";
    return label;
}

// Integer coordinates of a cube in a spatial grid, used as a hash key so that nearby points are
// found without comparing every pair.
struct CellKey {
    int64_t x, y, z;
    bool operator==(const CellKey&) const = default;
};

// Mixes the three coordinates one after another, so swapping two of them generally gives another
// hash. A collision costs only time, since the map still compares whole keys.
struct CellHash {
    size_t operator()(const CellKey& k) const {
        uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};

CellKey cellOf(const Vector3& p, double cell) {
    // Floor rather than truncation, so cells keep the same size across zero: with a cell of 5, -1
    // falls in cell -1 and 1 in cell 0, where truncation would put both in cell 0.
    return {static_cast<int64_t>(std::floor(p.x / cell)), static_cast<int64_t>(std::floor(p.y / cell)),
            static_cast<int64_t>(std::floor(p.z / cell))};
}

double distanceSq(const Vector3& a, const Vector3& b) {
    // Widened before subtracting, so the difference is not rounded to single precision.
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Number of equal steps for one segment: a length of 25 with a spacing of 10 gives 3. Coincident
// ends still give 1, so the division in densify is defined. Build uses the same function to count
// points in advance, which keeps its total in line with what densify makes.
int64_t piecesOf(const Vector3& a, const Vector3& b, float spacing) {
    const double len = std::sqrt(distanceSq(a, b));
    return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(len / spacing)));
}

// Each road's points with every segment divided into steps no longer than the spacing.
std::vector<std::vector<Vector3>> densify(const RoadNetwork& network) {
    std::vector<std::vector<Vector3>> dense(network.roads.size());
    for (size_t r = 0; r < network.roads.size(); ++r) {
        const auto& pts = network.roads[r].points;
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            const int64_t pieces = piecesOf(pts[k], pts[k + 1], network.spacing);
            // Emits the start of each step but not the segment's end, because the next segment
            // starts there. Three steps give t = 0, 1/3 and 2/3.
            for (int64_t s = 0; s < pieces; ++s) {
                // In double, so that evenly spaced points land on round numbers where they should.
                const double t = static_cast<double>(s) / static_cast<double>(pieces);
                Vector3 p;
                for (int a = 0; a < 3; ++a) {
                    p[a] =
                        static_cast<float>(pts[k][a] + (static_cast<double>(pts[k + 1][a]) - pts[k][a]) * t);
                }
                dense[r].push_back(p);
            }
        }
        // The road's last point starts no segment, so it is added here. This needs a non-empty
        // road, which check guarantees.
        dense[r].push_back(pts.back());
    }
    return dense;
}

// A point waiting to be added to a road. The parameter t, from 0 to 1 along the segment, orders
// several points that fall on the same one.
struct Insertion {
    size_t road;
    size_t segment;
    double t;
    Vector3 position;
};

// A road that ends on the side of another road gets a point inserted there, which the merge step
// then joins to the road's end.
void joinSideJunctions(const RoadNetwork& network, std::vector<std::vector<Vector3>>& dense) {
    const double radius = network.junctionRadius;
    if (radius <= 0) return;
    const double cell = std::max<double>(network.spacing, radius);
    std::unordered_map<CellKey, std::vector<std::pair<size_t, size_t>>, CellHash> segments;
    for (size_t r = 0; r < dense.size(); ++r) {
        for (size_t k = 0; k + 1 < dense[r].size(); ++k) {
            // Each segment is filed once, under the cell of its midpoint, and the search below
            // widens its reach to make up for that.
            segments[cellOf((dense[r][k] + dense[r][k + 1]) * 0.5f, cell)].push_back({r, k});
        }
    }
    std::vector<Insertion> insertions;
    for (size_t a = 0; a < dense.size(); ++a) {
        const size_t last = dense[a].size() - 1;
        for (size_t end : {size_t{0}, last}) {
            const Vector3 e = dense[a][end];
            const CellKey c = cellOf(e, cell);
            // A segment within the radius has its midpoint within radius + spacing/2 <= 1.5 cells.
            for (int64_t dx = -2; dx <= 2; ++dx) {
                for (int64_t dy = -2; dy <= 2; ++dy) {
                    for (int64_t dz = -2; dz <= 2; ++dz) {
                        const auto found = segments.find({c.x + dx, c.y + dy, c.z + dz});
                        if (found == segments.end()) continue;
                        for (const auto& [b, k] : found->second) {
                            // Skips the segment that this end belongs to. Other segments of the
                            // same road stay eligible, so a road can end on its own side.
                            if (b == a && (k + 1 == end || k == end)) continue;
                            const Vector3 p0 = dense[b][k];
                            const Vector3 p1 = dense[b][k + 1];
                            const double lenSq = distanceSq(p0, p1);
                            // A segment of no length has no direction to project on and would
                            // divide by zero.
                            if (lenSq <= 0) continue;
                            // Projects the road end onto the segment and clamps to it. For a
                            // segment from (0,0,0) to (10,0,0) and an end at (4,0,1), t is 0.4 and
                            // the foot is (4,0,0).
                            const double t = std::clamp((static_cast<double>(e.x - p0.x) * (p1.x - p0.x) +
                                                         static_cast<double>(e.y - p0.y) * (p1.y - p0.y) +
                                                         static_cast<double>(e.z - p0.z) * (p1.z - p0.z)) /
                                                            lenSq,
                                                        0.0, 1.0);
                            const Vector3 p = Vector3::LerpUnclamped(p0, p1, static_cast<float>(t));
                            const double r2 = radius * radius;
                            // The foot must be near the road end but farther than the radius from
                            // both segment ends, so the new point does not pair directly with
                            // either of them in the merge. In the example above, a radius of 2
                            // passes: 1 is within 4, while 16 and 36 exceed it.
                            if (distanceSq(e, p) <= r2 && distanceSq(p, p0) > r2 && distanceSq(p, p1) > r2) {
                                // Only recorded for now, because inserting here would shift the
                                // segment numbers held in the map.
                                insertions.push_back({b, k, t, p});
                            }
                        }
                    }
                }
            }
        }
    }
    if (insertions.empty()) return;
    // Insert from the back of each road so earlier segment numbers stay valid.
    std::sort(insertions.begin(), insertions.end(), [](const Insertion& x, const Insertion& y) {
        if (x.road != y.road) return x.road < y.road;
        if (x.segment != y.segment) return x.segment > y.segment;
        // Points on one segment go in from the far end: t = 0.7 and then 0.3 on segment 4 both
        // enter at index 5, which leaves 0.3 ahead of 0.7 along the road.
        return x.t > y.t;
    });
    for (const Insertion& ins : insertions) {
        auto& road = dense[ins.road];
        road.insert(road.begin() + static_cast<std::ptrdiff_t>(ins.segment) + 1, ins.position);
    }
}

// Disjoint sets of point indices. A root is its own parent, and other entries lead towards a lower
// index.
struct UnionFind {
    std::vector<int32_t> parent;
    explicit UnionFind(size_t n) : parent(n) {
        for (size_t i = 0; i < n; ++i) parent[i] = static_cast<int32_t>(i);
    }
    int32_t find(int32_t i) {
        while (parent[static_cast<size_t>(i)] != i) {
            // Each step relinks the entry to its grandparent, so chains shorten as they are walked
            // and later lookups are quicker.
            parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
            i = parent[static_cast<size_t>(i)];
        }
        return i;
    }
    // The lower index stays the representative, so merged points keep the earliest point's place.
    void unite(int32_t a, int32_t b) {
        // Roots are linked, not the given items, so both whole groups join. Uniting 5 and 2 puts
        // everything grouped with 5 under 2's root.
        a = find(a);
        b = find(b);
        if (a == b) return;
        if (a < b) {
            parent[static_cast<size_t>(b)] = a;
        } else {
            parent[static_cast<size_t>(a)] = b;
        }
    }
};

// Accepts exactly three numbers. On failure, out may already hold the earlier components, so
// callers must discard it.
bool readVector(const json& v, Vector3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (size_t a = 0; a < 3; ++a) {
        if (!v[a].is_number()) return false;
        out[static_cast<int>(a)] = static_cast<float>(v[a].get<double>());
    }
    return true;
}

}  // namespace

std::string RoadGraphBuilder::check(const RoadNetwork& network) {
    // The finite test is needed because NaN would pass both range comparisons.
    if (!std::isfinite(network.spacing) || network.spacing < MinSpacing || network.spacing > MaxSpacing) {
        return "spacing must be between " + std::to_string(MinSpacing) + " and " +
               std::to_string(MaxSpacing) + " metres";
    }
    if (!std::isfinite(network.junctionRadius) || network.junctionRadius < 0) {
        return "junctionRadius must be a number of metres, 0 or more";
    }
    if (network.junctionRadius >= network.spacing) {
        return "junctionRadius must be smaller than spacing, or whole roads would merge into one point";
    }
    for (size_t r = 0; r < network.roads.size(); ++r) {
        const auto& road = network.roads[r];
        // With two points a road has at least one segment, which densify and the junction search
        // rely on.
        if (road.points.size() < 2) return roadLabel(network, r) + ": needs at least 2 points";
        for (size_t k = 0; k < road.points.size(); ++k) {
            for (int a = 0; a < 3; ++a) {
                const float c = road.points[k][a];
                if (!std::isfinite(c) || std::fabs(c) > MaxCoordinate) {
                    return roadLabel(network, r) + ": point " + std::to_string(k) +
                           ": coordinates must be finite and within ±10000 km";
                }
            }
        }
    }
    return "";
}

RoadGraphResult RoadGraphBuilder::build(const RoadNetwork& network) {
    RoadGraphResult result;
    // Checked again because a network can also be assembled in code without passing through
    // fromJson.
    result.error = check(network);
    if (!result.ok()) return result;

    int64_t total = 0;
    for (const auto& road : network.roads) {
        // Counts the points before any are allocated: one per step plus one for the road's end.
        // Segments of 25 and 10 at a spacing of 10 make 3 + 1 + 1 = 5.
        total += 1;
        for (size_t k = 0; k + 1 < road.points.size(); ++k) {
            total += piecesOf(road.points[k], road.points[k + 1], network.spacing);
            // Stops early on oversized roads; the test after the loop reports it.
            if (total > MaxPoints) break;
        }
        if (total > MaxPoints) {
            result.error = "the roads would make more than " + std::to_string(MaxPoints) +
                           " points; use a larger spacing";
            return result;
        }
    }

    // Side junctions must be inserted before numbering, since the links below are plain offsets
    // within a road's final point list.
    auto dense = densify(network);
    joinSideJunctions(network, dense);

    // Every road point, road by road, before junctions are merged.
    std::vector<Point> raw;
    for (size_t r = 0; r < dense.size(); ++r) {
        // Index of this road's first point in the combined list; its k-th point is base + k.
        const auto base = static_cast<int32_t>(raw.size());
        for (size_t k = 0; k < dense[r].size(); ++k) {
            Point p;
            p.position = dense[r][k];
            p.weight = network.roads[r].weight;
            const auto self = base + static_cast<int32_t>(k);
            if (k > 0) {
                p.origin = self - 1;
                // A one-way road omits the link back, so it can be travelled only in the order its
                // points were drawn.
                if (!network.roads[r].oneWay) p.neighbours.push_back(self - 1);
            }
            if (k + 1 < dense[r].size()) p.neighbours.push_back(self + 1);
            raw.push_back(std::move(p));
        }
    }

    UnionFind sets(raw.size());
    const double radius = network.junctionRadius;
    // A radius of 0 would divide by zero in cellOf. With a cell of 1 the distance test still
    // holds, and only points at exactly the same position merge.
    const double cell = radius > 0 ? radius : 1.0;
    std::unordered_map<CellKey, std::vector<int32_t>, CellHash> grid;
    grid.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const CellKey c = cellOf(raw[i].position, cell);
        // A cell is as wide as the radius, so a point within reach is at most one cell away along
        // each axis.
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const auto found = grid.find({c.x + dx, c.y + dy, c.z + dz});
                    if (found == grid.end()) continue;
                    for (int32_t j : found->second) {
                        if (distanceSq(raw[i].position, raw[static_cast<size_t>(j)].position) <=
                            radius * radius) {
                            // Merging carries through chains: with a radius of 2, points at 0, 1.5
                            // and 3 become one, although the outer two are 3 apart.
                            sets.unite(static_cast<int32_t>(i), j);
                        }
                    }
                }
            }
        }
        // Added after its own search, so a point is compared only with earlier ones and each pair
        // is tested once.
        grid[c].push_back(static_cast<int32_t>(i));
    }

    std::vector<int32_t> newIndex(raw.size(), -1);
    for (size_t i = 0; i < raw.size(); ++i) {
        const int32_t root = sets.find(static_cast<int32_t>(i));
        // Only roots become output points. A root is the lowest index in its group, so the merged
        // point keeps that member's position rather than an average.
        if (root == static_cast<int32_t>(i)) {
            newIndex[i] = static_cast<int32_t>(result.points.size());
            Point p;
            p.position = raw[i].position;
            p.weight = raw[i].weight;
            result.points.push_back(std::move(p));
        }
    }
    // Gives merged points their root's new number. If raw point 3 of 0 to 4 merged into 1, the
    // roots 0, 1, 2 and 4 became 0 to 3, and the full table reads 0, 1, 2, 1, 3.
    for (size_t i = 0; i < raw.size(); ++i)
        newIndex[i] = newIndex[static_cast<size_t>(sets.find(static_cast<int32_t>(i)))];

    for (size_t i = 0; i < raw.size(); ++i) {
        const int32_t self = newIndex[i];
        Point& p = result.points[static_cast<size_t>(self)];
        // The heaviest road through a junction sets its weight, whatever the order of the roads.
        p.weight = std::max(p.weight, raw[i].weight);
        if (p.origin < 0 && raw[i].origin >= 0) {
            const int32_t origin = newIndex[static_cast<size_t>(raw[i].origin)];
            // An origin inside the same group would point at itself, so it is passed over and a
            // later member may supply one.
            if (origin != self) p.origin = origin;
        }
        for (int32_t n : raw[i].neighbours) {
            const int32_t target = newIndex[static_cast<size_t>(n)];
            // Links between merged points would become loops from a node to itself.
            if (target == self) continue;
            // Roads that share a stretch would otherwise list a neighbour twice. First-seen order
            // is kept, and it matters because the route search opens neighbours in list order.
            if (std::find(p.neighbours.begin(), p.neighbours.end(), target) == p.neighbours.end()) {
                p.neighbours.push_back(target);
            }
        }
    }
    return result;
}

RoadNetworkResult RoadGraphBuilder::fromJson(const json& document) {
    RoadNetworkResult result;
    RoadNetwork& net = result.network;
    auto fail = [&](std::string message) {
        // Clears what was read so far, so a failed result never carries half a network.
        result.network = {};
        result.error = std::move(message);
        return result;
    };
    if (!document.is_object()) return fail("the road file must be a JSON object with a \"roads\" array");
    for (const auto& [key, value] : document.items()) {
        if (key == "spacing" || key == "junctionRadius") {
            if (!value.is_number()) return fail("\"" + key + "\" must be a number of metres");
            (key == "spacing" ? net.spacing : net.junctionRadius) = static_cast<float>(value.get<double>());
        } else if (key != "roads") {
            // Unknown fields are refused, so a misspelt optional setting is reported instead of
            // quietly leaving its default in force.
            return fail("unknown field \"" + key + "\"");
        }
    }
    const auto roads = document.find("roads");
    if (roads == document.end()) return fail("missing field \"roads\"");
    if (!roads->is_array()) return fail("\"roads\" must be an array");
    for (size_t r = 0; r < roads->size(); ++r) {
        const json& item = (*roads)[r];
        const std::string label = "road " + std::to_string(r);
        if (!item.is_object()) return fail(label + ": must be an object");
        RoadPolyline road;
        // The name is read before the other fields so that later messages can quote it.
        if (const auto name = item.find("name"); name != item.end()) {
            if (!name->is_string()) return fail(label + ": \"name\" must be a string");
            road.name = name->get<std::string>();
        }
        const std::string named = road.name.empty() ? label : label + " (\"" + road.name + "\")";
        for (const auto& [key, value] : item.items()) {
            (void)value;
            if (key != "name" && key != "points" && key != "oneWay" && key != "weight") {
                return fail(named + ": unknown field \"" + key + "\"");
            }
        }
        const auto points = item.find("points");
        if (points == item.end()) return fail(named + ": missing field \"points\"");
        if (!points->is_array()) return fail(named + ": \"points\" must be an array of [x,y,z]");
        for (size_t k = 0; k < points->size(); ++k) {
            Vector3 v;
            if (!readVector((*points)[k], v)) {
                return fail(named + ": point " + std::to_string(k) + ": must be an array of 3 numbers");
            }
            road.points.push_back(v);
        }
        if (const auto oneWay = item.find("oneWay"); oneWay != item.end()) {
            if (!oneWay->is_boolean()) return fail(named + ": \"oneWay\" must be true or false");
            road.oneWay = oneWay->get<bool>();
        }
        if (const auto weight = item.find("weight"); weight != item.end()) {
            // The range is tested in the type the number is stored as, because a large unsigned
            // value read as signed could wrap and seem to fit. So 3000000000 is refused, -5 passes
            // through the signed branch, and 5.0 is refused as a fraction type.
            const bool fits = weight->is_number_unsigned()
                                  ? weight->get<uint64_t>() <= 2147483647u
                                  : weight->is_number_integer() && weight->get<int64_t>() >= -2147483648LL &&
                                        weight->get<int64_t>() <= 2147483647LL;
            if (!fits) return fail(named + ": \"weight\" must be a 32-bit integer");
            road.weight = static_cast<int32_t>(weight->get<int64_t>());
        }
        net.roads.push_back(std::move(road));
    }
    // Ranges are judged once everything is read, by the same rules build applies.
    if (std::string error = check(net); !error.empty()) return fail(std::move(error));
    return result;
}

RoadNetworkResult RoadGraphBuilder::parse(std::string_view text, const std::string& source) {
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Turns the parser's exception into an ordinary error result, so callers have one way to
        // detect failure.
        RoadNetworkResult result;
        result.error = source + ": not valid JSON: " + e.what();
        return result;
    }
    RoadNetworkResult result = fromJson(document);
    if (!result.ok()) result.error = source + ": " + result.error;
    return result;
}

RoadNetworkResult RoadGraphBuilder::load(const std::string& path) {
    RoadNetworkResult result;
    std::string text, why;
    if (!engine::readTextFile(path, engine::kMaxDataFileBytes, text, why)) {
        // Rewords one reason by matching its exact text; other reasons pass through unchanged.
        result.error =
            path + ": " + (why == "is a folder, not a file" ? "is a folder, not a road file" : why);
        return result;
    }
    return parse(text, path);
}

}  // namespace game
