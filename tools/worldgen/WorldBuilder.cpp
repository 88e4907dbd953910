/*
 * Turns a world description into the files of a drivable map: terrain, meshes, textures, scene
 * tree, GPS and traffic lanes, and a minimap. buildWorld runs the steps in a fixed order. Roads
 * are snapped and densified, buildField shapes the ground around them and writes heights back into
 * roads and pads, and the later steps read those heights. Each place is built in its own frame in
 * a PlaceBuild and then copied into the tree. Scene parts refer to each other by name paths, so
 * renaming an object breaks the strings that point at it.
 */
#include "WorldBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "Accidents.h"
#include "FileOut.h"
#include "Geometry.h"
#include "Textures.h"
#include "Weather.h"
#include "engine/physics/TerrainFile.h"
#include "engine/render/MeshFile.h"
#include "game/world/GraphFile.h"
#include "game/world/RoadGraphBuilder.h"

namespace worldgen {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Relative to the content folder. These strings go into the scene data unchanged, and on disk the
// content folder is joined in front of them.
constexpr const char* kTex = "generated/world/tex";
constexpr const char* kMeshes = "generated/world";
// The number of Layer values. The weights array is strided by it, and the layerColors list and the
// minimap's colour table in buildWorld each need one entry per layer, in the enum's order.
constexpr int kLayers = 5;             // grass, red earth, asphalt shoulder, sand, rock
constexpr float kPlaceBlock = 160.0f;  // m; places wider than this are drawn in blocks of this size
enum Layer { Grass = 0, Earth = 1, Paved = 2, Sand = 3, Rock = 4 };

// Material slots shared by every building mesh, in this order.
enum Slot { Concrete, Metal, Plaster, Brick, Wood, Roof, Bark, Leaves, Paint, Crop, SlotCount };

// Rounds to thousandths before the numbers enter the scene data, so 1.23456 becomes 1.235. Sizes,
// scales and angles pass through here too, so anything finer is lost.
json vec(const Vector3& v) {
    auto r = [](float f) { return std::round(f * 1000.0f) / 1000.0f; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}

// Takes a plan vector whose y holds the world's z. A direction of (1, 0) gives 90 and (0, -1)
// gives 180, the same turning sense the rotateY calls here use.
float yawOf(const Vector2& dir) {
    return std::atan2(dir.x, dir.y) * 180.0f / 3.14159265f;  // 0 = +z, 90 = +x
}

// ---- roads as the generator uses them: dense centre lines with their junctions

struct DenseRoad {
    // Points into the vector given to densify, which has to stay in place for as long as this
    // pointer is used.
    const RoadDesc* desc = nullptr;
    std::vector<Vector2> pts;
    // Same length as pts. The last entry is false, and that is what stops the loops that run to
    // the end of a bridge.
    std::vector<bool> bridge;  // segment i → i+1 is carried by a bridge
    // Empty until buildField fills it, so ribbons, bridges and lanes can be made only after that.
    std::vector<float> y;      // surface height at each point
    // True at both ends of the road and where another road's end lies on one of its original
    // points. The GPS lanes are cut at these points.
    std::vector<bool> junction;
    // Length in plan; climbs are not counted.
    double length() const {
        double l = 0;
        for (size_t i = 0; i + 1 < pts.size(); ++i) l += (pts[i + 1] - pts[i]).magnitude();
        return l;
    }
};

// Endpoints within 40 m of another road are moved onto it and a vertex is put there, so a junction is
// one shared point.
std::vector<RoadDesc> snapJunctions(std::vector<RoadDesc> roads) {
    // Roads are handled in order and changed in place, so a later road sees the vertices earlier
    // ones have gained. Both ends of each road are tried against the other roads, and an end with
    // nothing nearer than 40 m stays where it is.
    for (size_t r = 0; r < roads.size(); ++r) {
        for (int end = 0; end < 2; ++end) {
            // The reference stays valid through the insertion below, because that goes into
            // another road's points: the search skips the road itself.
            Vector2& p = end == 0 ? roads[r].points.front() : roads[r].points.back();
            float best = 40;
            size_t bestRoad = SIZE_MAX, bestSeg = 0;
            float bestT = 0;
            for (size_t o = 0; o < roads.size(); ++o) {
                if (o == r) continue;
                const auto& pts = roads[o].points;
                for (size_t i = 0; i + 1 < pts.size(); ++i) {
                    float t;
                    float d = segmentDistance(p, pts[i], pts[i + 1], &t);
                    // Strictly nearer wins, so of two segments at the same distance, such as the
                    // two that meet in a vertex, the first one found is kept.
                    if (d < best) best = d, bestRoad = o, bestSeg = i, bestT = t;
                }
            }
            if (bestRoad == SIZE_MAX) continue;
            auto& pts = roads[bestRoad].points;
            const Vector2 q = pts[bestSeg] + (pts[bestSeg + 1] - pts[bestSeg]) * bestT;
            // Within 2 m of an existing vertex the end takes that vertex's exact coordinates,
            // instead of adding a new one that would leave a sliver of a segment. The copy has to
            // be equal to the last bit, since densify recognises junctions by comparing floats.
            if ((q - pts[bestSeg]).magnitude() < 2) {
                p = pts[bestSeg];
            } else if ((q - pts[bestSeg + 1]).magnitude() < 2) {
                p = pts[bestSeg + 1];
            } else {
                // q becomes vertex bestSeg + 1, and the same value goes into the road's end below,
                // so both roads hold identical coordinates.
                pts.insert(pts.begin() + static_cast<long>(bestSeg) + 1, q);
                // Bridges are stored as vertex index ranges, so indices past the start of the
                // split segment move up by one. With bestSeg 2, a bridge from 1 to 4 becomes 1 to
                // 5, and one from 3 to 5 becomes 4 to 6.
                for (auto& [a, b] : roads[bestRoad].bridges) {
                    if (a > static_cast<int>(bestSeg)) ++a;
                    if (b > static_cast<int>(bestSeg)) ++b;
                }
                p = q;
            }
        }
    }
    return roads;
}

// Cuts each segment into equal steps no longer than `spacing`, keeping the original vertices. At a
// spacing of 4 m a 10 m segment gives ceil(2.5) = 3 steps of 3.33 m. The result holds pointers
// into `roads`, so it must not be read through `desc` once that vector is gone or has been moved.
std::vector<DenseRoad> densify(const std::vector<RoadDesc>& roads, float spacing) {
    // Ends of all roads, looked up by exact coordinates. This works because snapJunctions copies
    // the shared point rather than computing it twice.
    std::set<std::pair<float, float>> ends;
    for (const RoadDesc& r : roads) {
        ends.insert({r.points.front().x, r.points.front().y});
        ends.insert({r.points.back().x, r.points.back().y});
    }
    std::vector<DenseRoad> out;
    for (const RoadDesc& r : roads) {
        DenseRoad d;
        d.desc = &r;
        for (size_t i = 0; i + 1 < r.points.size(); ++i) {
            // A bridge pair covers the segments from vertex a up to, but not including, the one
            // that starts at vertex b. Each step cut from such a segment inherits the flag.
            bool onBridge = false;
            for (auto [a, b] : r.bridges)
                if (static_cast<int>(i) >= a && static_cast<int>(i) < b) onBridge = true;
            const Vector2 a = r.points[i], b = r.points[i + 1];
            // At least one step, so a segment of zero length still contributes its starting vertex
            // and its junction flag.
            const int n = std::max(1, static_cast<int>(std::ceil((b - a).magnitude() / spacing)));
            for (int k = 0; k < n; ++k) {
                d.pts.push_back(a + (b - a) * (static_cast<float>(k) / n));
                d.bridge.push_back(onBridge);
                // Only the first step of a segment starts on an original vertex; the points cut in
                // between cannot be junctions.
                d.junction.push_back(k == 0 && ends.count({a.x, a.y}));
            }
        }
        // The loop stores the start of each step, so the last vertex is added by hand. Its bridge
        // flag is false because no segment follows it, which also closes a bridge that reaches the
        // road's end.
        d.pts.push_back(r.points.back());
        d.bridge.push_back(false);
        d.junction.push_back(true);
        // A road's own ends count as junctions even when nothing meets them, so cutting at the
        // junctions covers the whole road.
        d.junction.front() = true;
        out.push_back(std::move(d));
    }
    return out;
}

// ---- the height field

struct Field {
    int res = 0;
    // Metres between samples, and the world coordinate of sample 0. The map is square and centred
    // on the world's origin, so one value serves both axes.
    float cell = 4, origin = 0;
    // One value per sample, indexed by at(): natural ground, its blurred copy, the final height,
    // the hold of roads and of pads from 0 to 1, and the height of the pad with the strongest
    // hold.
    std::vector<float> base, smooth, h, wRoad, wPad, padH;
    // Metres from the nearest road's edge, negative on the carriageway itself. Samples outside the
    // area buildField visits around a road keep 1e30, so tests for being close to a road fail
    // there without a separate check.
    std::vector<float> roadDist;
    std::vector<int8_t> roadKind;  // -1 none, else RoadKind of the nearest road
    // Rows run along x and follow one another in z.
    size_t at(int x, int z) const { return static_cast<size_t>(z) * res + x; }
    Vector2 world(int x, int z) const { return {origin + x * cell, origin + z * cell}; }
    float sample(const std::vector<float>& f, float wx, float wz) const {
        // Stopping just short of the last sample keeps x + 1 and z + 1 inside the grid, so a point
        // off the map reads the height at its edge.
        const float fx = std::clamp((wx - origin) / cell, 0.0f, res - 1.001f);
        const float fz = std::clamp((wz - origin) / cell, 0.0f, res - 1.001f);
        const int x = static_cast<int>(fx), z = static_cast<int>(fz);
        const float tx = fx - x, tz = fz - z;
        // The same split of each cell into two triangles as the physics height field.
        const float a = f[at(x, z)], b = f[at(x + 1, z)], c = f[at(x, z + 1)], d = f[at(x + 1, z + 1)];
        // The half of the cell next to corner a. With a = 0, b = 4, c = 8, tx = 0.5 and tz = 0.25
        // this gives 0 + 2 + 2 = 4. The other half is measured back from d, and the two agree
        // along the diagonal where tx + tz = 1, so there is no step between them.
        if (tx + tz <= 1) return a + (b - a) * tx + (c - a) * tz;
        return d + (c - d) * (1 - tx) + (b - d) * (1 - tz);
    }
    float height(float wx, float wz) const { return sample(h, wx, wz); }
};

// Three passes of a box average, along x and then along z, which together come close to a
// Gaussian. A running sum moves along by adding the sample that enters the window and taking off
// the one that leaves, so the cost hardly depends on the radius. Past the edges the border sample
// is repeated.
void blur(std::vector<float>& f, int res, int radius) {
    // The window still needs the old values behind the current sample, so each direction reads one
    // buffer and writes the other.
    std::vector<float> tmp(f.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int z = 0; z < res; ++z) {
            // Held in double, because a long chain of additions and subtractions runs along each
            // row and float errors would add up.
            double sum = 0;
            int count = 0;
            for (int x = -radius; x <= radius; ++x)
                sum += f[static_cast<size_t>(z) * res + std::clamp(x, 0, res - 1)], ++count;
            for (int x = 0; x < res; ++x) {
                tmp[static_cast<size_t>(z) * res + x] = static_cast<float>(sum / count);
                // With a radius of 10, the step from x = 50 to 51 adds sample 61 and drops sample
                // 40.
                sum += f[static_cast<size_t>(z) * res + std::min(x + radius + 1, res - 1)] -
                       f[static_cast<size_t>(z) * res + std::max(x - radius, 0)];
            }
        }
        for (int x = 0; x < res; ++x) {
            double sum = 0;
            int count = 0;
            for (int z = -radius; z <= radius; ++z)
                sum += tmp[static_cast<size_t>(std::clamp(z, 0, res - 1)) * res + x], ++count;
            for (int z = 0; z < res; ++z) {
                f[static_cast<size_t>(z) * res + x] = static_cast<float>(sum / count);
                sum += tmp[static_cast<size_t>(std::min(z + radius + 1, res - 1)) * res + x] -
                       tmp[static_cast<size_t>(std::max(z - radius, 0)) * res + x];
            }
        }
    }
}

// Signed: zero at the shore and negative on the water. Without any river or lake the result is
// 1e30, which reads as far away.
float waterDistance(const WorldDesc& d, const Vector2& p) {
    float best = 1e30f;
    for (const RiverDesc& r : d.rivers) best = std::min(best, polylineDistance(p, r.points) - r.width / 2);
    for (const LakeDesc& l : d.lakes) best = std::min(best, (p - l.center).magnitude() - l.radius);
    return best;
}

// Signed like waterDistance: negative on an island, 1e30 when there are none.
float islandDistance(const WorldDesc& d, const Vector2& p) {
    float best = 1e30f;
    for (const IslandDesc& i : d.islands) best = std::min(best, (p - i.center).magnitude() - i.radius);
    return best;
}

// A place's pad: a rectangle levelled at one height (the ground around it blends in).
struct Pad {
    // `half` holds the half sizes along the pad's own x and z, before the turn by yaw.
    Vector2 center, half;
    // `height` is a placeholder until buildField sets it; `blend` is the width in metres over
    // which the level ground fades into its surroundings.
    float yaw, height, blend;
};

// Turns the point back into the pad's frame and measures to the rectangle there; inside it the
// result is 0. With half sizes 20 and 30, a point at (23, 34) in that frame is 3 and 4 m outside,
// so 5 m away.
float padDistance(const Pad& pad, const Vector2& p) {
    const Vector3 l = rotateY({p.x - pad.center.x, 0, p.y - pad.center.y}, -pad.yaw);
    const float dx = std::max(0.0f, std::fabs(l.x) - pad.half.x),
                dz = std::max(0.0f, std::fabs(l.z) - pad.half.y);
    return std::sqrt(dx * dx + dz * dz);
}

// Not the last word on who gets a pad: buildWorld lets tolls in as well and leaves towns out. A
// new kind gets a pad unless it is listed here.
bool hasPad(const std::string& kind) {
    return kind != "radar" && kind != "spawn" && kind != "wetroad" && kind != "sign" && kind != "field" &&
           kind != "forest" && kind != "toll";
}

// Each step needs the one before. The natural ground is blurred, roads and pads record how
// strongly they hold each sample, pads take their height from the blurred ground, and the mix
// gives the first final height. Water is then carved where roads and pads have little hold. Last,
// the roads read their heights from the carved ground and bridges are drawn straight across it.
// `roads` and `pads` are changed as well as `f`.
void buildField(const WorldDesc& d, std::vector<DenseRoad>& roads, std::vector<Pad>& pads, Field& f) {
    f.res = d.resolution;
    f.cell = d.size / (f.res - 1);
    f.origin = -d.size / 2;
    const size_t n = static_cast<size_t>(f.res) * f.res;
    f.base.resize(n);
    for (int z = 0; z < f.res; ++z)
        for (int x = 0; x < f.res; ++x) {
            const Vector2 p = f.world(x, z);
            float h = d.groundLevel +
                      d.hillAmplitude * fbm(d.seed, p.x / d.hillWavelength, p.y / d.hillWavelength, 4) +
                      1.2f * fbm(d.seed + 5, p.x / 90.0f, p.y / 90.0f, 2);
            // Valleys fall towards the water, so shores, landings and bridges sit low.
            const float w = std::min(waterDistance(d, p), 1e6f);
            // At the shore the natural height gives way to `low`, 2.5 m above the water, and from
            // 450 m away it counts in full. Halfway, at 225 m, smoothstep gives 0.5, so ground at
            // 30 m over a low of 12 m comes out at 21 m.
            const float valley = smoothstep(0, 450, w);
            const float isl = islandDistance(d, p);
            const float islandFactor = 1 - smoothstep(0, 60, isl);
            float low = d.waterLevel + 2.5f;
            h = low + (h - low) * valley;
            // On an island the factor is 1, so the ground stands at least 7 m above the water.
            // From 60 m off its shore the factor is 0 and the valley height holds.
            if (islandFactor > 0) h = std::max(h, d.waterLevel + 3.0f + 4.0f * islandFactor);
            f.base[f.at(x, z)] = h;
        }
    // The blurred copy is the level roads and pads are built on, so a road does not follow each
    // bump. The window reaches about 40 m either way whatever the cell size, and at least one
    // sample.
    f.smooth = f.base;
    blur(f.smooth, f.res, std::max(1, static_cast<int>(40 / f.cell)));
    f.wRoad.assign(n, 0);
    f.roadDist.assign(n, 1e30f);
    f.roadKind.assign(n, -1);
    for (const DenseRoad& r : roads) {
        // Out to 6 m past its edge the ground belongs fully to the road; over the next 25 m that
        // hold fades to nothing. For a half width of 4 m that means flat up to 10 m from the
        // middle and no influence from 35 m.
        const float hw = r.desc->halfWidth(), flat = hw + 6, reach = flat + 25;
        for (size_t i = 0; i + 1 < r.pts.size(); ++i) {
            // The ground under a bridge is not held by the road, so the channel below can still be
            // carved.
            if (r.bridge[i]) continue;
            const Vector2 a = r.pts[i], b = r.pts[i + 1];
            // A box of samples around the segment, clipped to the grid, instead of the whole map
            // for each short piece of road. The 1 added to the upper ends makes up for the cast
            // rounding down.
            const int x0 = std::max(0, static_cast<int>((std::min(a.x, b.x) - reach - f.origin) / f.cell));
            const int x1 =
                std::min(f.res - 1, static_cast<int>((std::max(a.x, b.x) + reach - f.origin) / f.cell) + 1);
            const int z0 = std::max(0, static_cast<int>((std::min(a.y, b.y) - reach - f.origin) / f.cell));
            const int z1 =
                std::min(f.res - 1, static_cast<int>((std::max(a.y, b.y) + reach - f.origin) / f.cell) + 1);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    const float dist = segmentDistance(f.world(x, z), a, b);
                    const size_t k = f.at(x, z);
                    // The strongest hold wins instead of adding up, so the weight stays between 0
                    // and 1 where segments and roads overlap.
                    f.wRoad[k] = std::max(f.wRoad[k], 1 - smoothstep(flat, reach, dist));
                    // Compared from the edge and not from the centre line, so near a crossing a
                    // wide road is not beaten by a narrow one whose middle merely happens to be
                    // closer.
                    if (dist - hw < f.roadDist[k]) {
                        f.roadDist[k] = dist - hw;
                        f.roadKind[k] = static_cast<int8_t>(r.desc->kind);
                    }
                }
        }
    }
    f.wPad.assign(n, 0);
    f.padH.assign(n, 0);
    for (Pad& pad : pads) {
        // Read from the blurred ground at the pad's centre and kept in the caller's list, where
        // buildWorld finds it later to stand the place on its pad.
        pad.height = f.sample(f.smooth, pad.center.x, pad.center.y);
        // The half diagonal covers the rectangle at whatever angle it is turned, and the rest
        // takes in the faded rim.
        const float reach = pad.half.magnitude() + pad.blend + 8;
        const int x0 = std::max(0, static_cast<int>((pad.center.x - reach - f.origin) / f.cell));
        const int x1 = std::min(f.res - 1, static_cast<int>((pad.center.x + reach - f.origin) / f.cell) + 1);
        const int z0 = std::max(0, static_cast<int>((pad.center.y - reach - f.origin) / f.cell));
        const int z1 = std::min(f.res - 1, static_cast<int>((pad.center.y + reach - f.origin) / f.cell) + 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                // Full strength up to 4 m outside the rectangle, then fading. With a blend of 25 m
                // nothing is left at 29 m.
                const float w = 1 - smoothstep(4, 4 + pad.blend, padDistance(pad, f.world(x, z)));
                const size_t k = f.at(x, z);
                // Weight and height change together: a sample belongs to the pad that holds it
                // most strongly, and on a tie the earlier pad keeps it.
                if (w > f.wPad[k]) f.wPad[k] = w, f.padH[k] = pad.height;
            }
    }
    f.h.resize(n);
    for (size_t k = 0; k < n; ++k) {
        // F is the wanted level: the blurred ground, pulled towards the pad's height where a pad
        // has a say. The larger weight then mixes it with the natural ground. With base 20,
        // blurred 16, pad height 14, pad weight 0.5 and road weight 1, F is 15 and so is the
        // result; a road thus runs into a pad without a step.
        const float F = f.smooth[k] + (f.padH[k] - f.smooth[k]) * f.wPad[k];
        const float w = std::max(f.wRoad[k], f.wPad[k]);
        f.h[k] = f.base[k] + (F - f.base[k]) * w;
    }
    // Water: river channels and lake beds, except under roads and pads (embankments and landings).
    for (int z = 0; z < f.res; ++z)
        for (int x = 0; x < f.res; ++x) {
            const size_t k = f.at(x, z);
            // The limit lies below full strength, so the outer flank of an embankment may still be
            // cut down towards the bed while its upper part stays.
            if (std::max(f.wRoad[k], f.wPad[k]) > 0.3f) continue;
            const Vector2 p = f.world(x, z);
            const float bed = d.waterLevel - 4.5f;
            // Starts from the present height and takes the lowest claim, so several waters can
            // deepen a spot together but none of them raises the ground.
            float target = f.h[k];
            for (const RiverDesc& r : d.rivers) {
                // The bed lies flat up to 8 m short of the bank line and climbs back to the
                // untouched ground 30 m beyond it.
                const float dist = polylineDistance(p, r.points);
                if (dist < r.width / 2 + 30)
                    target = std::min(
                        target, bed + (f.h[k] - bed) * smoothstep(r.width / 2 - 8, r.width / 2 + 30, dist));
            }
            for (const LakeDesc& l : d.lakes) {
                const float dist = (p - l.center).magnitude();
                if (dist < l.radius + 10 && islandDistance(d, p) > 0) {
                    // `t` grows from 0 at 70 m inside the lake's rim to 1 at 10 m outside it.
                    // `shore` does the same around islands, from 1 at the beach to 0 at 70 m out.
                    // The larger one counts, so the bed rises towards whichever land is close.
                    const float t = smoothstep(l.radius - 70, l.radius + 10, dist);
                    const float shore = 1 - smoothstep(0, 70, islandDistance(d, p));
                    const float land = std::max(t, shore);
                    target = std::min(target, bed + (f.h[k] - bed) * land);
                }
            }
            f.h[k] = target;
        }
    for (DenseRoad& r : roads) {
        // Read after the carving, so road heights match the ground that is finally written. Points
        // over a bridge get the height of the channel here and are corrected next.
        r.y.resize(r.pts.size());
        for (size_t i = 0; i < r.pts.size(); ++i) r.y[i] = f.height(r.pts[i].x, r.pts[i].y);
        // A bridge deck runs straight between the heights where it leaves the ground.
        for (size_t i = 0; i < r.pts.size(); ++i) {
            // Passes only where a bridge begins: this segment is on a bridge and the one before it
            // is not.
            if (!r.bridge[i] || (i > 0 && r.bridge[i - 1])) continue;
            // `e` ends on the first point whose segment is back on the ground. The false entry at
            // the road's end makes sure there is one, so y[e] exists.
            size_t e = i;
            while (e < r.bridge.size() && r.bridge[e]) ++e;
            // Both end points keep their ground height. For a run from point 10 at 12 m to point
            // 14 at 16 m, point 12 gets 12 + 4 * 2/4 = 14 m.
            for (size_t k = i + 1; k < e; ++k)
                r.y[k] = r.y[i] + (r.y[e] - r.y[i]) * (static_cast<float>(k - i) / static_cast<float>(e - i));
        }
    }
}

// Layer weights per alphamap cell (one fewer than height samples on each side).
std::vector<float> layerWeights(const WorldDesc& d, const Field& f) {
    // Leaving out the last row and column is also what lets the slope below read the neighbours at
    // x + 1 and z + 1.
    const int n = f.res - 1;
    std::vector<float> w(static_cast<size_t>(n) * n * kLayers, 0);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const size_t k = f.at(x, z);
            // Grass begins at 1 and nothing added below is negative, so the sum used as divisor at
            // the end is at least 1.
            float l[kLayers] = {1, 0, 0, 0, 0};
            // Rise per metre, from the height steps to the next sample in x and in z. Rock begins
            // at 0.35, about 19 degrees, and is at its strongest from 0.6, about 31 degrees.
            const float slope =
                std::hypot(f.h[f.at(x + 1, z)] - f.h[k], f.h[f.at(x, z + 1)] - f.h[k]) / f.cell;
            l[Rock] = smoothstep(0.35f, 0.6f, slope) * 2;
            const float hgt = f.h[k];
            // Full from half a metre above the water downwards and gone 2.5 m above it. With a
            // weight of up to 3 it outdoes the grass on the beach.
            l[Sand] = (1 - smoothstep(d.waterLevel + 0.5f, d.waterLevel + 2.5f, hgt)) * 3;
            const float patch = fbm(d.seed + 77, x * f.cell / 60.0f, z * f.cell / 60.0f, 3);
            l[Earth] = std::max(0.0f, patch - 0.25f) * 2;
            if (f.roadKind[k] >= 0) {
                const float rd = f.roadDist[k];
                const bool dirt = f.roadKind[k] == static_cast<int>(RoadKind::Dirt);
                const float on = 1 - smoothstep(0.5f, 2.5f, rd);
                // The weight of 8 drowns the rest. On flat asphalt well above the water, with no
                // earth patch or pad, the parts are grass 1, paved 8 and earth 1.5, together 10.5,
                // so the paving shows at 8 / 10.5 = 0.76.
                l[dirt ? Earth : Paved] += on * 8;
                if (!dirt) l[Earth] += (1 - smoothstep(2.5f, 5.0f, rd)) * 1.5f;  // worn verge beside asphalt
            }
            // Applies where a pad holds nearly in full, so bare earth covers the yard while the
            // blended rim keeps its own mix.
            if (f.wPad[k] > 0.85f) l[Earth] += 2.5f;
            float sum = 0;
            for (float v : l) sum += v;
            // Divided by the sum so that the layers of a cell add up to 1. The minimap mixes its
            // colours with the same numbers.
            for (int i = 0; i < kLayers; ++i) w[(static_cast<size_t>(z) * n + x) * kLayers + i] = l[i] / sum;
        }
    return w;
}

// ---- scene data helpers

json object(const std::string& name, const Vector3& pos, float yaw = 0) {
    // The position is relative to whichever parent the object is added to. A yaw of 0 writes no
    // rotation at all, and some callers set the key themselves afterwards.
    json o = {{"name", name}, {"position", vec(pos)}};
    if (yaw != 0) o["rotation"] = vec({0, yaw, 0});
    return o;
}

void addChild(json& parent, json child) {
    // The tree receives the child as it is at this moment, so later changes to the caller's
    // variable do not reach it; children have to be finished before they are added. A parent
    // without a list gets one, because nlohmann's push_back turns a null value into an array.
    parent["children"].push_back(std::move(child));
}

json box(const Vector3& center, const Vector3& size, bool trigger) {
    // A centre at zero and the flag of a solid collider are not written, so their absence in the
    // scene data is normal.
    json c = {{"type", "BoxCollider"}, {"size", vec(size)}};
    if (center.x != 0 || center.y != 0 || center.z != 0) c["center"] = vec(center);
    if (trigger) c["isTrigger"] = true;
    return c;
}

json trigger(const std::string& name, const Vector3& center, const Vector3& size,
             const std::string& tag = "") {
    // The object itself stands at the centre and the collider sits at its zero point. That
    // collider is the first component; callers append the behaviour that goes with the volume
    // after it.
    json o = object(name, center);
    if (!tag.empty()) o["tag"] = tag;
    o["components"] = json::array({box({0, 0, 0}, size, true)});
    return o;
}

// The screen notices and panels of a place: a canvas of its own, hidden children.
json rect(float ax, float ay, float w, float h) {
    // Both anchors are the same point, given as fractions of the parent, so the element keeps the
    // size w by h however large the parent is.
    return {
        {"type", "RectTransform"}, {"anchorMin", {ax, ay}}, {"anchorMax", {ax, ay}}, {"sizeDelta", {w, h}}};
}
json label(const std::string& text, int size) {
    // Anchors at opposite corners and a size difference of zero make the text fill its parent. The
    // RectTransform has to stay the first component, because the overload below replaces it by
    // index.
    return {{"name", "Texto"},
            {"components", json::array({{{"type", "RectTransform"},
                                         {"anchorMin", {0, 0}},
                                         {"anchorMax", {1, 1}},
                                         {"sizeDelta", {0, 0}}},
                                        {{"type", "Text"},
                                         {"text", text},
                                         {"fontSize", size},
                                         {"alignment", "MiddleCenter"},
                                         {"raycastTarget", false}}})}};
}
// A label placed at `at` (a rect()) instead of filling its parent.
json label(const std::string& text, int size, const json& at) {
    json l = label(text, size);
    l["components"][0] = at;
    return l;
}
// A hidden panel at `at` (a rect()) on a backing of `colour`.
json noticePanel(const std::string& name, const json& at, const json& colour) {
    // Written inactive. For the panels made here, a component on a nearby zone is handed the
    // panel's path.
    return {{"name", name},
            {"active", false},
            {"components", json::array({at, {{"type", "Image"}, {"color", colour}}})}};
}
json notice(const std::string& name, const std::string& text, float y, const std::vector<float>& colour) {
    // Inactive like a panel, but with its text built in and a fixed size. Where a parent is hidden
    // instead, the callers erase the `active` key, so that the notice shows as soon as the parent
    // does.
    json n = {{"name", name},
              {"active", false},
              {"components", json::array({rect(0.5f, y, 620, 60), {{"type", "Image"}, {"color", colour}}})}};
    addChild(n, label(text, 26));
    return n;
}
json pumpButton(const std::string& name, const std::string& text, float x, const std::string& station,
                int valor) {
    // `valor` is the single argument of the call: buildPlace passes 1 for the button that starts
    // the pump and 0 for the one that stops it.
    json b = {{"name", name},
              {"components", json::array({rect(x, 0.3f, 200, 52),
                                          {{"type", "Image"}, {"color", {0.12f, 0.4f, 0.2f, 0.95f}}},
                                          {{"type", "Button"},
                                           {"onClick", json::array({{{"target", "//" + station},
                                                                     {"call", "GasStation.Abastecer"},
                                                                     {"args", json::array({valor})}}})}}})}};
    addChild(b, label(text, 20));
    return b;
}
json avisos(json children) {
    // The fixed name matters: placeNotices finds a place's canvas by it, and many component paths
    // run through it.
    return {{"name", "Avisos"},
            {"components", json::array({{{"type", "Canvas"}}})},
            {"children", std::move(children)}};
}

json meshObject(const std::string& name, const std::string& meshFile,
                const std::vector<std::string>& materials, const Vector3& pos = {0, 0, 0},
                bool shadows = true) {
    // The filter comes first and the renderer second, which buildWorld relies on when it replaces
    // the renderer of the minimap's plane by index. Materials are matched to the mesh's slots by
    // position.
    json o = object(name, pos);
    json r = {{"type", "MeshRenderer"}, {"sharedMaterials", materials}};
    if (!shadows) r["castShadows"] = false;
    o["components"] = json::array({{{"type", "MeshFilter"}, {"meshFile", meshFile}}, r});
    return o;
}

// A road sign: a board on two posts, its face one of the lettered sign images.
json sign(const std::string& name, const Vector3& at, float yaw, const std::string& image, float w, float h,
          float post, bool cutout) {
    // Both meshes are one unit in size with their foot at y = 0, so the scale is the real size in
    // metres: the board measures w by h and begins where the posts end, at `post`. With yaw 0 the
    // lettered side looks towards -z.
    json o = object(name, at, yaw);
    json face = {{"shader", cutout ? "Legacy Shaders/Transparent/Cutout/Diffuse" : "Standard"},
                 {"mainTexture", std::string(kTex) + "/" + image},
                 {"glossiness", 0.3f}};
    json board = object("Placa", {0, post, 0});
    board["scale"] = vec({w, h, 1});
    board["components"] =
        json::array({{{"type", "MeshFilter"}, {"meshFile", std::string(kMeshes) + "/placa.rvm"}},
                     {{"type", "MeshRenderer"},
                      {"materials", json::array({face})},
                      {"sharedMaterials", json::array({"Materiais/Metal"})}}});
    json posts = object("Postes", {0, 0, 0});
    posts["components"] =
        json::array({{{"type", "MeshFilter"}, {"meshFile", std::string(kMeshes) + "/postes.rvm"}},
                     {{"type", "MeshRenderer"}, {"sharedMaterials", json::array({"Materiais/Metal"})}}});
    posts["scale"] = vec({w, post, 1});
    o["children"] = json::array({board, posts});
    return o;
}

std::vector<std::string> slotMaterials() {
    // Indexed by Slot, so the order has to follow the enum. A slot added there needs its name here
    // and an entry in the list buildWorld writes out for the crops, or the slots after it take the
    // wrong material.
    static const char* names[SlotCount] = {"Concreto", "Metal", "Reboco", "Tijolo",  "Madeira",
                                           "Telhado",  "Casca", "Folhas", "Pintura", "Lavoura"};
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(std::string("Materiais/") + n);
    return out;
}

// Mesh and text files go through here so that one counter and one error cover them. A failed write
// does not stop the build: the first message is kept, later ones are dropped, and buildWorld looks
// at it at the very end. Failed writes are counted too.
struct Writer {
    std::string contentDir;
    int files = 0;
    std::string error;
    // A mesh file below generated/world; returns its content-relative path.
    std::string mesh(const std::string& name, const engine::Mesh& m) {
        const std::string rel = std::string(kMeshes) + "/" + name + ".rvm";
        const std::vector<uint8_t> bytes = engine::MeshFile::encode(m);
        // The file is written in any case; the condition then asks whether an error is already
        // held, not whether this write failed. After a success it merely stores one empty string
        // over another.
        if (std::string e =
                writeFileAtomically((fs::path(contentDir) / rel).string(), bytes.data(), bytes.size());
            error.empty())
            error = e;
        ++files;
        return rel;
    }
    void text(const std::string& rel, const std::string& body) {
        if (std::string e =
                writeFileAtomically((fs::path(contentDir) / rel).string(), body.data(), body.size());
            error.empty())
            error = e;
        ++files;
    }
};

// ---- traffic lanes

// What traffic drives at on a road: its limit, and no faster than a street or a dirt road allows.
float trafficSpeed(const RoadDesc& r) {
    // The lower value applies: a highway posted at 110 gives 80, a street posted at 60 gives 40,
    // and a dirt road posted at 30 stays at 30.
    const float kind = r.kind == RoadKind::Highway ? 80.0f : r.kind == RoadKind::Street ? 40.0f : 45.0f;
    return std::min(static_cast<float>(r.speedLimit), kind);
}

// A lane's points with its course through every toll plaza moved over to the plaza's traffic lane on
// the right (12 m from the middle), blended in over the approach so the car swings across smoothly.
json throughTollLanes(const std::vector<Vector3>& points, const std::vector<PlaceDesc>& places) {
    json out = json::array();
    for (size_t i = 0; i < points.size(); ++i) {
        Vector3 p = points[i];
        // The direction of travel, taken from the neighbours on both sides and clamped at the ends
        // of the lane.
        const Vector3 d = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
        for (const PlaceDesc& t : places) {
            if (t.kind != "toll") continue;
            // The point in the toll's own frame, where z runs along the road. More than 9 m to the
            // side it is taken for another road, and beyond 75 m the approach has not begun.
            const Vector3 local = rotateY({p.x - t.center.x, 0, p.z - t.center.y}, -t.yaw);
            if (std::fabs(local.x) > 9 || std::fabs(local.z) > 75) continue;
            // Lanes of both directions pass through here, so the sign of the travel direction
            // decides on which side the right-hand booth lies.
            const float along = rotateY(d, -t.yaw).z >= 0 ? 1.0f : -1.0f;
            // 0 at 75 m from the plaza and 1 from 40 m inwards, then eased at both ends. A lane at
            // x = 3 passing z = 57.5 has u = 0.5 and w = 0.5, so it moves to 3 + (12 - 3) * 0.5 =
            // 7.5.
            const float u = std::clamp((75 - std::fabs(local.z)) / 35, 0.0f, 1.0f);
            const float w = u * u * (3 - 2 * u);
            const Vector3 moved{local.x + (along * 12 - local.x) * w, 0, local.z};
            const Vector3 back = rotateY(moved, t.yaw);
            // The height stays that of the lane; only the plan position moves.
            p = {t.center.x + back.x, p.y, t.center.y + back.z};
        }
        out.push_back(vec(p));
    }
    return out;
}

// ---- places

struct PlaceBuild {
    // Borrowed from buildWorld's list of places, which has to stay unchanged while the place is
    // built.
    const PlaceDesc* desc;
    Vector3 origin;  // world position of the place's frame
    float yaw;
    // The scene object under construction. Its children carry the names that paths beginning with
    // Lugares refer to.
    json root;
    // The place's drawn parts in one mesh, in the same frame as `root` and with one list per Slot.
    // buildWorld turns it into files once the last step has added to it, so anything drawn later
    // would be lost.
    MeshBuilder mesh{SlotCount};
    int colliders = 0;
    std::vector<std::pair<Vector3, float>> lamps;  // lamp posts' feet in the place's frame, arm yaw
};

std::string nameOr(const PlaceDesc& p, const char* key, const std::string& fallback = "") {
    // A missing key and a value that is not text both give the fallback. An empty string is
    // returned as it stands, and the callers that test for emptiness then treat it as not set.
    return p.names.contains(key) && p.names[key].is_string() ? p.names[key].get<std::string>() : fallback;
}

// A building block: drawn, and solid with a box collider child.
void solid(PlaceBuild& b, const std::string& name, int wall, int roof, const Vector3& center,
           const Vector3& size, float yaw = 0, const Color& color = Color::white()) {
    // The same centre, size and yaw go to the mesh and to the collider, so what is seen and what
    // is hit stay together. The centre is the middle of the box: a wall 4 m high standing on the
    // yard has its centre at y = 2.
    b.mesh.box(wall, center, size, yaw, 2.0f, roof, color);
    json c = object(name, center, yaw);
    c["components"] = json::array({box({0, 0, 0}, size, false)});
    addChild(b.root, c);
    ++b.colliders;
}

void fence(PlaceBuild& b, const Vector2& half, float gate) {
    const float h = 1.8f;
    // One straight stretch: rails at 1.6 and 0.6 m, and a post every 3 m counted from `a`. It goes
    // into the mesh alone, without a collider, so the fence does not hold anything back.
    auto run = [&](Vector3 a, Vector3 c) {
        const Vector3 d = c - a;
        const float len = d.magnitude();
        const float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
        b.mesh.box(Metal, (a + c) * 0.5f + Vector3{0, h - 0.2f, 0}, {0.06f, 0.12f, len}, yaw, 2.0f);
        b.mesh.box(Metal, (a + c) * 0.5f + Vector3{0, 0.6f, 0}, {0.06f, 0.12f, len}, yaw, 2.0f);
        for (float t = 0; t <= len; t += 3)
            b.mesh.box(Metal, a + d * (t / len) + Vector3{0, h / 2, 0}, {0.1f, h, 0.1f}, 0);
    };
    const float x = half.x, z = half.y;
    // The front at -z is split to leave the gate open. For a half width of 30 and a gate of 18 the
    // two stretches run from -30 to -9 and from 9 to 30. The gate has to be narrower than the
    // yard.
    run({-x, 0, -z}, {-gate / 2, 0, -z});
    run({gate / 2, 0, -z}, {x, 0, -z});
    run({x, 0, -z}, {x, 0, z});
    run({x, 0, z}, {-x, 0, z});
    run({-x, 0, z}, {-x, 0, -z});
}

// A lamp post whose arm reaches along +x turned by `yaw`.
void lamp(PlaceBuild& b, const Vector3& at, float yaw = 0) {
    // One lamp in two records: the mesh shows post and arm, while the stored foot and yaw become a
    // LampPost in buildWorld, from which nightLights places the light. That puts the head 1.3 m
    // out and 7.75 m up, just under this arm, so both sets of numbers have to change together.
    b.lamps.push_back({at, yaw});
    b.mesh.box(Metal, at + Vector3{0, 4, 0}, {0.18f, 8, 0.18f}, 0);
    b.mesh.box(Metal, at + rotateY({0.7f, 7.9f, 0}, yaw), {1.6f, 0.15f, 0.4f}, yaw);
}

void house(PlaceBuild& b, const std::string& name, const Vector3& at, float yaw, const Color& paint,
           float w = 8, float d = 9, float h = 3.2f) {
    // `at` is the foot of the walls, so the box is lifted by half its height. The roof slab stands
    // out by 0.4 m on each side and has no collider.
    solid(b, name, Plaster, Roof, at + Vector3{0, h / 2, 0}, {w, h, d}, yaw, paint);
    // A hipped roof as a lower, wider slab: reads as a roof from the road.
    b.mesh.box(Roof, at + Vector3{0, h + 0.35f, 0}, {w + 0.8f, 0.7f, d + 0.8f}, yaw, 2.0f, Roof);
}

void silo(PlaceBuild& b, const Vector3& at, float radius, float height) {
    // Drawn round but solid as a square with sides of 1.6 radii, whose faces lie inside the drawn
    // wall and whose corners stick out a little. For a radius of 4 the square is 6.4 m wide
    // against a drawn 8.
    b.mesh.cylinder(Metal, at, radius, height, 16, 2.0f);
    b.mesh.cylinder(Metal, at + Vector3{0, height, 0}, radius * 0.6f, 1.5f, 16, 2.0f);
    json c = object("Silo", at + Vector3{0, height / 2, 0});
    c["components"] = json::array({box({0, 0, 0}, {radius * 1.6f, height, radius * 1.6f}, false)});
    addChild(b.root, c);
}

// Markers and volumes the Parts name, at the spots a place kind puts them.
void partObjects(PlaceBuild& b) {
    // Throughout, the front with the gate is at -half.y. An object appears only if the description
    // names it, and that text becomes the object's name.
    const PlaceDesc& p = *b.desc;
    const Vector2 half = p.size * 0.5f;
    // Centred 17 m inside the front, the zone covers the strip from 2 to 32 m behind the gate.
    const float truckZone = 30;  // a truck with its trailer fits inside
    // A speed camera's zone is its own measuring volume, made with the camera.
    if (auto n = nameOr(p, "zone"); !n.empty() && p.kind != "radar")
        addChild(b.root, trigger(n, {0, 4, -half.y + truckZone / 2 + 2}, {26, 8, truckZone}));
    if (auto n = nameOr(p, "board"); !n.empty()) addChild(b.root, object(n, {-8, 1.5f, -half.y + 6}));
    // planGateWays repeats the plan positions of this marker and of `end` to lead the GPS to them,
    // so a move has to be made in both places.
    if (auto n = nameOr(p, "loading"); !n.empty()) {
        // loadingYaw is given in world degrees, while a child's rotation adds to its parent's, so
        // the place's own yaw is taken off: 90 in a place turned by 30 is written as 60.
        const float yaw = p.names.value("loadingYaw", 0.0f) - b.yaw;
        addChild(b.root, object(n, {0, 0.6f, -half.y * 0.1f}, yaw));
    }
    if (auto n = nameOr(p, "marker"); !n.empty()) addChild(b.root, object(n, {0, 6, 0}));
    if (auto n = nameOr(p, "end"); !n.empty()) addChild(b.root, object(n, {4, 0.5f, -half.y * 0.2f}));
    if (auto n = nameOr(p, "finish"); !n.empty())
        addChild(b.root, trigger(n, {4, 4, -half.y * 0.2f}, {26, 8, truckZone}));
    // Reaches 10 m beyond the place on each side. The tag sets this volume apart from the other
    // triggers here, which carry none.
    if (auto n = nameOr(p, "lightZone"); !n.empty())
        addChild(b.root, trigger(n, {0, 5, 0}, {p.size.x + 20, 10, p.size.y + 20}, "LuzMapa"));
}

// The ferry's crossing to the landing across the water (names "crossTo" and "destination"). The boat is a
// kinematic body that carries what stands on its deck; a zone on the deck shows the boarding panel with the
// departure button. The landing's own zone puts the other side's ferry back at its berth, hidden, and shows
// this one, so one ferry waits wherever the player arrives.
void ferryCrossing(json& boat, json& landingRoot, const PlaceDesc& p, const std::string& ferry,
                   const PlaceDesc& other, const Vector3& otherBerth) {
    // The paths are spelled from the names in the description. They have to match the nesting
    // built below and that of the other landing, whose ferry hangs right under its place.
    const std::string otherFerry = nameOr(other, "ferry");
    const std::string own = "Lugares/" + p.name + "/" + ferry;
    const std::string across = "Lugares/" + other.name + "/" + otherFerry;
    boat["components"] =
        json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}, {"mass", 200000}},
                     {{"type", "FerryCrossing"},
                      {"destino", across},
                      {"BotaoPartir", own + "/Avisos/PainelBalsa/Partir"},
                      {"AvisoTravessia", own + "/Avisos/PainelBalsa/Travessia"},
                      {"OutraBalsa", across}}});
    // A child of the boat, so the boarding zone travels with the deck.
    json zone = trigger("Embarque", {0, 2.5f, 0}, {12, 4, 30});
    zone["components"].push_back({{"type", "OffCanvas"}, {"Canvas1", own + "/Avisos/PainelBalsa"}});
    addChild(boat, zone);
    json panel = noticePanel("PainelBalsa", rect(0.5f, 0.72f, 440, 130), {0.06f, 0.08f, 0.12f, 0.88f});
    json title = label("Balsa para " + nameOr(p, "destination", other.name) + ": R$ 15,00", 22,
                       rect(0.5f, 0.75f, 430, 40));
    addChild(panel, title);
    json go = {
        {"name", "Partir"},
        {"components",
         json::array(
             {rect(0.5f, 0.3f, 220, 50),
              {{"type", "Image"}, {"color", {0.12f, 0.4f, 0.2f, 0.95f}}},
              {{"type", "Button"},
               // A button's call finds its target from the scene's root, where the map is one object
               // among others: the ferry by its name, like the pumps' buttons.
               {"onClick", json::array({{{"target", "//" + ferry}, {"call", "FerryCrossing.Partir"}}})}}})}};
    addChild(go, label("Partir", 22));
    addChild(panel, go);
    // Takes the same spot as the departure button and is written inactive; FerryCrossing is given
    // the paths of both.
    json moving = {
        {"name", "Travessia"}, {"active", false}, {"components", json::array({rect(0.5f, 0.3f, 400, 50)})}};
    addChild(moving, label("Atravessando… mantenha o caminhão parado", 20));
    addChild(panel, moving);
    addChild(boat, avisos(json::array({panel})));
    const std::string zoneName = nameOr(p, "zone");
    // The zone was added by partObjects, so buildPlace has to have run for this landing before.
    // Without a zone of that name the loop changes nothing.
    for (json& c : landingRoot["children"])
        if (c.value("name", "") == zoneName)
            c["components"].push_back({{"type", "Balsa"},
                                       {"PosicaoRespawnBalsa", vec(otherBerth)},
                                       {"PosicaoRespawnRotacao", other.yaw},
                                       {"BalsaRespawn", across},
                                       {"BalsaAtiva", own}});
}

// Picks the buildings by kind and ends with partObjects in every case; a kind without a branch
// gets the slab and its named objects. The generator is shared with the rest of the build, so one
// more draw here would change what comes later, such as town houses and wild trees.
void buildPlace(PlaceBuild& b, Rng& rng) {
    const PlaceDesc& p = *b.desc;
    const Vector2 half = p.size * 0.5f;
    const std::string& k = p.kind;
    // Its top lies 5 cm above the place's level and the rest is sunk, so small dips open no gap at
    // the edge. It has no collider.
    b.mesh.box(Concrete, {0, -0.45f, 0}, {p.size.x, 1.0f, p.size.y}, 0, 4.0f);  // the yard's slab
    if (k == "yard" || k == "trailers") {
        fence(b, half, 18);
        if (k == "trailers") {
            // One bay per trailer kind (logs, box, bi-train), side by side, each a volume a rig fits in.
            const char* bays[3] = {"CT", "CB", "CG"};
            // Centred 14 m apart and 10 m wide, so 4 m stay free between them: -19 to -9, -5 to 5
            // and 9 to 19.
            for (int i = 0; i < 3; ++i)
                addChild(b.root, trigger(bays[i], {(i - 1) * 14.0f, 3, half.y * 0.2f}, {10, 6, 26}));
        }
        if (k == "yard") {
            // Shrinks with the yard, keeping 6 m free on either side, up to a width of 40 m.
            solid(b, "Armazem", Metal, Metal, {0, 5, half.y - 12}, {std::min(40.0f, p.size.x - 12), 10, 18});
            solid(b, "Doca", Concrete, Concrete, {0, 0.6f, half.y - 22},
                  {std::min(34.0f, p.size.x - 16), 1.2f, 4});
            solid(b, "Escritorio", Plaster, Roof, {-half.x + 9, 2, -half.y + 9}, {10, 4, 8}, 0,
                  {0.95f, 0.92f, 0.8f, 1});
        }
        for (float sx : {-1.0f, 1.0f})
            lamp(b, {sx * (half.x - 2), 0, -half.y + 2}), lamp(b, {sx * (half.x - 2), 0, half.y - 2});
    } else if (k == "farm") {
        fence(b, half, 14);
        house(b, "Casa", {-half.x + 10, 0, -half.y + 12}, 0, {0.98f, 0.9f, 0.7f, 1}, 10, 8);
        solid(b, "Galpao", Wood, Metal, {half.x * 0.2f, 4, half.y - 12}, {22, 8, 14});
        for (int i = 0; i < 3; ++i) silo(b, {half.x - 8, 0, -half.y * 0.2f + i * 10.0f}, 4, 14);
    } else if (k == "sawmill") {
        fence(b, half, 18);
        // The shed's roof is drawn without a collider; the four posts under it are solid.
        b.mesh.box(Metal, {0, 8, half.y - 14}, {32, 0.4f, 22}, 0, 2.0f, Metal);
        for (float x : {-15.0f, 15.0f})
            for (float z : {-10.0f, 10.0f})
                solid(b, "Pilar", Wood, Wood, {x, 4, half.y - 14 + z}, {0.6f, 8, 0.6f});
        // Six piles in two rows of three: i % 3 picks the column and i / 3, rounded down, the row.
        for (int i = 0; i < 6; ++i) {
            const float x = -half.x + 10 + (i % 3) * 9.0f, z = -half.y * 0.1f + (i / 3) * 14.0f;
            solid(b, "Toras", Bark, Bark, {x, 1.2f, z}, {6, 2.4f, 12}, 0);
        }
        solid(b, "Escritorio", Wood, Roof, {half.x - 9, 2, -half.y + 9}, {10, 4, 8});
    } else if (k == "port") {
        solid(b, "Cais", Concrete, Concrete, {0, 0.5f, half.y - 4}, {p.size.x, 1, 8});
        solid(b, "Armazem", Metal, Metal, {-half.x * 0.45f, 6, half.y * 0.2f}, {36, 12, 24});
        const Color colours[] = {{0.75f, 0.2f, 0.15f, 1},
                                 {0.15f, 0.35f, 0.7f, 1},
                                 {0.2f, 0.55f, 0.3f, 1},
                                 {0.85f, 0.6f, 0.15f, 1}};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 5; ++col) {
                // Between one and three containers of 2.6 m each. A stack shares one collider
                // centred at half its height: three containers give a box 7.8 m high with its
                // centre at 3.9.
                const int stack = 1 + rng.below(3);
                for (int s = 0; s < stack; ++s)
                    b.mesh.box(Paint,
                               {half.x * 0.25f + col * 3.0f, 1.3f + s * 2.6f, -half.y * 0.3f + row * 13.0f},
                               {2.44f, 2.6f, 12.2f}, 0, 2.0f, Paint, colours[rng.below(4)]);
                json c = object("Conteineres",
                                {half.x * 0.25f + col * 3.0f, 1.3f * stack, -half.y * 0.3f + row * 13.0f});
                c["components"] = json::array({box({0, 0, 0}, {2.44f, 2.6f * stack, 12.2f}, false)});
                addChild(b.root, c);
            }
        for (float x : {-10.0f, 10.0f})
            b.mesh.box(Paint, {x, 14, half.y - 6}, {1.2f, 28, 1.2f}, 0, 2.0f, Paint, {0.9f, 0.7f, 0.1f, 1});
        b.mesh.box(Paint, {0, 28, half.y - 2}, {24, 1.5f, 30}, 0, 2.0f, Paint, {0.9f, 0.7f, 0.1f, 1});
        fence(b, half, 20);
    } else if (k == "refinery") {
        fence(b, half, 18);
        // Two rows of two tanks, 24 m from middle to middle, which leaves 6 m between tanks of 9 m
        // radius.
        for (int i = 0; i < 4; ++i)
            silo(b, {-half.x + 18 + (i % 2) * 24.0f, 0, half.y - 18 - (i / 2) * 24.0f}, 9, 11);
        b.mesh.cylinder(Metal, {half.x - 12, 0, half.y - 12}, 1.5f, 36, 10, 2.0f);
        for (int i = 0; i < 5; ++i)
            b.mesh.box(Metal, {half.x * 0.3f, 3 + i * 0.0f, -half.y * 0.1f + i * 6.0f}, {30, 0.6f, 0.6f}, 0);
        solid(b, "Escritorio", Plaster, Roof, {half.x - 10, 2, -half.y + 9}, {12, 4, 8}, 0,
              {0.9f, 0.9f, 0.92f, 1});
    } else if (k == "station") {
        // Canopy over the pumps, the shop behind.
        b.mesh.box(Paint, {0, 5.6f, -4}, {26, 0.8f, 16}, 0, 2.0f, Paint, {0.1f, 0.45f, 0.2f, 1});
        for (float x : {-10.0f, 10.0f})
            for (float z : {-9.0f, 1.0f})
                solid(b, "Pilar", Concrete, Concrete, {x, 2.6f, z}, {0.5f, 5.2f, 0.5f});
        for (int i = 0; i < 3; ++i) {
            json pump = object("Posto" + std::to_string(i + 1), {-7.0f + i * 7.0f, 0.8f, -4});
            pump["components"] = json::array({box({0, 0, 0}, {1.0f, 1.6f, 0.7f}, false)});
            addChild(b.root, pump);
            b.mesh.box(Paint, {-7.0f + i * 7.0f, 0.8f, -4}, {1.0f, 1.6f, 0.7f}, 0, 2.0f, Paint,
                       {0.92f, 0.92f, 0.9f, 1});
        }
        solid(b, "Loja", Plaster, Roof, {0, 2, half.y - 7}, {16, 4, 9}, 0, {0.96f, 0.96f, 0.9f, 1});
        // The pump area: its panel switches the pump on and off; the pump and nozzle sound while it runs.
        const std::string area = nameOr(p, "area", "AreaAbastecimento");
        // The area's name is also the target of the pump buttons, and placeUtilities works it out
        // again with the same fallback; the two have to stay equal.
        json pumps = trigger(area, {0, 3, -4}, {26, 6, 16});
        // `Som` names the zone itself, because the AudioSource with the pump's sound sits on the
        // same object.
        pumps["components"].push_back(
            {{"type", "GasStation"},
             {"CanvasCombustivel", "Lugares/" + p.name + "/Avisos/PainelCombustivel"},
             {"Som", "Lugares/" + p.name + "/" + area}});
        pumps["components"].push_back({{"type", "AudioSource"},
                                       {"clip", "fuel_pump"},
                                       {"loop", true},
                                       {"playOnAwake", false},
                                       {"spatialBlend", 1},
                                       {"minDistance", 10},
                                       {"maxDistance", 120},
                                       {"volume", 0.5f}});
        addChild(b.root, pumps);
        json panel =
            noticePanel("PainelCombustivel", rect(0.5f, 0.45f, 520, 150), {0.08f, 0.08f, 0.1f, 0.85f});
        json title = label("Abastecer: R$ 25,00 o litro", 22, rect(0.5f, 0.8f, 500, 40));
        addChild(panel, title);
        addChild(panel, pumpButton("Ligar", "Ligar bomba", 0.27f, area, 1));
        addChild(panel, pumpButton("Desligar", "Desligar bomba", 0.73f, area, 0));
        addChild(b.root, avisos(json::array({panel})));
        // The same volume as the pump area, as wide and deep as the canopy. coverShelters finds it
        // by this name.
        addChild(b.root, trigger("AbrigoChuva", {0, 3, -4}, {26, 6, 16}));
        for (float x : {-half.x + 2, half.x - 2}) lamp(b, {x, 0, -half.y + 2});
    } else if (k == "toll") {
        // The canopy across the road, booth islands between the three lanes.
        b.mesh.box(Paint, {0, 6.5f, 0}, {40, 0.8f, 14}, 0, 2.0f, Paint, {0.92f, 0.92f, 0.95f, 1});
        // Islands at 6 and 18 m either side of the middle leave three lanes centred on -12, 0 and
        // 12. throughTollLanes and the traffic booths in buildWorld count on the 12.
        for (float x : {-6.0f, 6.0f, -18.0f, 18.0f}) {
            solid(b, "Ilha", Concrete, Concrete, {x, 0.15f, 0}, {2.2f, 0.3f, 16});
            solid(b, "Cabine", Plaster, Roof, {x, 1.5f, 0}, {1.8f, 3, 3}, 0, {0.85f, 0.85f, 0.9f, 1});
            for (float z : {-6.0f, 6.0f}) b.mesh.box(Metal, {x, 3.3f, z}, {0.4f, 6.6f, 0.4f}, 0);
        }
        addChild(b.root, trigger("AbrigoChuva", {0, 3, 0}, {40, 6, 14}));
    } else if (k == "workshop" || k == "garage" || k == "shop" || k == "site" || k == "hospital") {
        // zoneProps works out the same width again for the roller door. The building is 14 m deep
        // and centred 9 m from the back edge, so its front is at half.y - 16, a figure the doors
        // repeat.
        const float w = std::min(p.size.x - 8, k == "hospital" ? 30.0f : 22.0f);
        const int wall = k == "workshop" || k == "garage" ? Metal : k == "hospital" ? Plaster : Brick;
        if (k == "site") {
            for (float x : {-8.0f, 0.0f, 8.0f})
                for (float z : {-4.0f, 4.0f})
                    solid(b, "Pilar", Concrete, Concrete, {x, 4, half.y - 12 + z}, {0.6f, 8, 0.6f});
            b.mesh.box(Concrete, {0, 4, half.y - 12}, {18, 0.3f, 10}, 0);
            solid(b, "Areia", Concrete, Concrete, {-half.x + 8, 1, 0}, {6, 2, 6});
        } else {
            solid(b, "Predio", wall, Roof, {0, k == "hospital" ? 5.0f : 3.5f, half.y - 9},
                  {w, k == "hospital" ? 10.0f : 7.0f, 14}, 0, {0.95f, 0.95f, 0.95f, 1});
        }
        if (k == "workshop" || k == "garage")
            addChild(b.root, trigger("AbrigoChuva", {0, 3, half.y - 9}, {w, 6, 14}));
    } else if (k == "landing") {
        // A ramp from the yard down into the water; the ferry waits at its end.
        solid(b, "Rampa", Concrete, Concrete, {0, -0.5f, half.y + 14}, {12, 1, 30});
    }
    partObjects(b);
}

// ---- zone props: what the map's places do when the player comes near

// Buildings with a humming air conditioner by their door, automatic doors on the workshop and the
// garage, a washing spot at the fuel stations.
void zoneProps(PlaceBuild& b) {
    const PlaceDesc& p = *b.desc;
    const std::string& k = p.kind;
    const Vector2 half = p.size * 0.5f;
    const std::string here = "Lugares/" + p.name;
    // A volume by the door with a sound source inside it. The source is written disabled, and
    // House_Sounds is given its path. The names are fixed, so a second zone of this sort in one
    // place would make that path ambiguous.
    auto hum = [&](const Vector3& at, const Vector3& size) {
        json zone = trigger("ZonaArCondicionado", at, size);
        zone["components"].push_back(
            {{"type", "House_Sounds"}, {"ArCondicionado", here + "/ZonaArCondicionado/ArCondicionado"}});
        json sound = object("ArCondicionado", {0, 1.5f, 0});
        sound["components"] = json::array({{{"type", "AudioSource"},
                                            {"enabled", false},
                                            {"clip", "engine_idle"},
                                            {"loop", true},
                                            {"playOnAwake", true},
                                            {"pitch", 2.6f},
                                            {"volume", 0.12f}}});
        zone["children"] = json::array({sound});
        addChild(b.root, zone);
    };
    if (k == "shop" || k == "hospital") hum({0, 2, half.y - 19}, {16, 4, 6});
    if (k == "station") {
        hum({0, 2, half.y - 14}, {16, 4, 5});
        // The washing spot beside the shop cleans the wheels.
        json wash = trigger("Lavagem", {-half.x + 8, 2, half.y - 8}, {8, 4, 10});
        // Names the tyre material that all player wheels share, the same one the Sujeira_Roda
        // zones on the dirt roads are given together with the dirty texture.
        wash["components"].push_back({{"type", "Limpa_Roda"},
                                      {"RodaLimpa", std::string(kTex) + "/pneu.png"},
                                      {"Roda", "Materiais/Roda"}});
        addChild(b.root, wash);
        b.mesh.box(Concrete, {-half.x + 8, 0.05f, half.y - 8}, {8, 0.1f, 10}, 0, 2.0f);
    }
    if (k == "workshop" || k == "garage") {
        // A roller door on the building's front that rises while anything is in front of it.
        const float w = std::min(p.size.x - 8, 22.0f);
        // The front wall of the building made in buildPlace; if its depth or place changes there,
        // this has to follow.
        const float front = half.y - 16;
        json door = object("Portao", {0, 0, front - 0.1f});
        json leaf = object("Folha", {0, 2.5f, 0});
        leaf["scale"] = vec({w * 0.6f, 5, 0.15f});
        leaf["components"] = json::array({{{"type", "MeshFilter"}, {"primitive", "Cube"}},
                                          {{"type", "MeshRenderer"},
                                           {"materials", json::array({{{"shader", "Standard"},
                                                                       {"color", "#B8BCC2"},
                                                                       {"glossiness", 0.5},
                                                                       {"metallic", 0.6}}})}}});
        // An empty marker and not a second door. It stands 5 m above the middle of the leaf, one
        // leaf height up, and PortaAuto is given it as the open position.
        json open = object("Aberta", {0, 7.5f, 0});
        door["children"] = json::array({leaf, open});
        addChild(b.root, door);
        // Covers the ground from 1 to 9 m in front of the door, and a metre more than the door on
        // either side.
        json zone = trigger("ZonaPortao", {0, 2.5f, front - 5}, {w * 0.6f + 2, 5, 8});
        zone["components"].push_back({{"type", "PortaAuto"},
                                      {"porta1", here + "/Portao/Folha"},
                                      {"posAberto1", here + "/Portao/Aberta"}});
        addChild(b.root, zone);
    }
}

// ---- what the player meets at the places besides their zones: icon boards over the places one drives
// to, glass doors that open for whoever walks or drives up, the fuel station's shop, the toll's notice
// cleared past the plaza, the ferry's waiting signal and the island's arrival and parking.

using SignImage = std::function<std::string(const std::vector<std::string>&)>;

json& placeNotices(PlaceBuild& b) {
    // Returns the place's canvas, or adds an empty one if there is none yet. The reference points
    // into the list of children, so it should be used at once: another child added to the place
    // may move the list.
    for (json& c : b.root["children"])
        if (c.value("name", "") == "Avisos") return c;
    addChild(b.root, avisos(json::array()));
    return b.root["children"].back();
}

json panelButton(const std::string& name, const std::string& text, float x, float y, json calls) {
    // The components come in the order rect, Image, Button; placeUtilities switches off the Image
    // of one button by its index.
    json o = {{"name", name},
              {"components", json::array({rect(x, y, 300, 50),
                                          {{"type", "Image"}, {"color", {0.12f, 0.4f, 0.2f, 0.95f}}},
                                          {{"type", "Button"}, {"onClick", std::move(calls)}}})}};
    addChild(o, label(text, 20));
    return o;
}

json flatMesh(const std::string& name, const Vector3& at, const Vector3& scale, const std::string& primitive,
              json material) {
    // Keeps a piece out of the place's merged mesh and gives it a material of its own, as sliding
    // glass or a lamp that comes and goes needs.
    json o = object(name, at);
    o["scale"] = vec(scale);
    o["components"] =
        json::array({{{"type", "MeshFilter"}, {"primitive", primitive}},
                     {{"type", "MeshRenderer"}, {"materials", json::array({std::move(material)})}}});
    return o;
}

// Has to run after buildPlace, whose notices canvas it extends, and before the place's mesh is
// written out, since the glass doors still draw into that mesh.
void placeUtilities(PlaceBuild& b, const SignImage& image) {
    const PlaceDesc& p = *b.desc;
    const std::string& k = p.kind;
    const Vector2 half = p.size * 0.5f;
    const std::string here = "Lugares/" + p.name;

    // A lettered board high over the place, turned towards the camera (the scene gives the target) and
    // hidden while the player is inside the place, where it would only be in the way.
    auto icon = [&](const std::string& text) {
        // Board and zone come as a pair: the zone covers the whole yard, and its component is
        // given the board's path. The picture is asked for through `image`, so equal texts share
        // one file.
        json o = object("Icone", {0, 11, 0});
        o["components"] = json::array({{{"type", "SimpleLookAt"}}});
        json face = object("Face", {0, -1.1f, 0}, 180);  // the lettered side looks along the forward axis
        face["scale"] = vec({5, 2.2f, 1});
        face["components"] = json::array(
            {{{"type", "MeshFilter"}, {"meshFile", std::string(kMeshes) + "/placa.rvm"}},
             {{"type", "MeshRenderer"},
              {"castShadows", false},
              {"materials", json::array({{{"shader", "Unlit/Texture"},
                                          {"mainTexture", std::string(kTex) + "/" + image({text})}},
                                         {{"shader", "Unlit/Color"}, {"color", "#30343A"}}})}}});
        o["children"] = json::array({face});
        addChild(b.root, o);
        json zone = trigger("ZonaIcone", {0, 4, 0}, {p.size.x, 8, p.size.y});
        zone["components"].push_back({{"type", "DesactiveIcon"}, {"Icone", here + "/Icone"}});
        addChild(b.root, zone);
    };
    // A glass door in a shop front at `front` (z of the wall's face), sliding aside while anything is in
    // front of it.
    auto glassDoor = [&](float front) {
        // A dark panel, slightly larger than the glass, lies flat on the wall. It is what shows as
        // the opening once the leaf has moved aside.
        b.mesh.box(Paint, {0, 1.4f, front - 0.02f}, {2.6f, 2.8f, 0.04f}, 0, 2.0f, Paint,
                   {0.08f, 0.09f, 0.1f, 1});
        json door = object("PortaVidro", {0, 0, front - 0.08f});
        json leaf = flatMesh(
            "Vidro", {0, 1.35f, 0}, {2.3f, 2.7f, 0.05f}, "Cube",
            {{"shader", "Legacy Shaders/Transparent/Diffuse"}, {"color", {0.55f, 0.75f, 0.8f, 0.45f}}});
        // 2.35 m to the side, slightly more than the leaf's width of 2.3 m, so an open door clears
        // the doorway completely.
        json open = object("Aberta", {2.35f, 1.35f, 0});
        door["children"] = json::array({leaf, open});
        addChild(b.root, door);
        json zone = trigger("ZonaPortaVidro", {0, 1.6f, front - 3.5f}, {6, 3, 5});
        zone["components"].push_back({{"type", "PortaAuto"},
                                      {"porta1", here + "/PortaVidro/Vidro"},
                                      {"posAberto1", here + "/PortaVidro/Aberta"}});
        addChild(b.root, zone);
    };

    // The front face as buildPlace leaves it: centred at half.y - 9 and 14 m deep. For the
    // station's shop, centred at half.y - 7 and 9 m deep, the same sum gives half.y - 11.5.
    if (k == "shop" || k == "hospital") glassDoor(half.y - 16);
    if (k == "workshop") icon("OFICINA");
    if (k == "garage") icon("GARAGEM");
    if (k == "station") {
        icon("POSTO");
        glassDoor(half.y - 11.5f);
        // The shop's doorway: its panel takes over from the pumps while the player stands there.
        const std::string area = here + "/" + nameOr(p, "area", "AreaAbastecimento");
        json shop = trigger("ZonaLoja", {0, 1.6f, half.y - 15}, {14, 3, 5});
        // The station has one area for its three pumps, so the same path is given three times.
        shop["components"].push_back({{"type", "OffTrigger"},
                                      {"Canvas1", here + "/Avisos/PainelLoja"},
                                      {"Posto1", area},
                                      {"Posto2", area},
                                      {"Posto3", area}});
        addChild(b.root, shop);
        json panel = noticePanel("PainelLoja", rect(0.5f, 0.45f, 560, 110), {0.08f, 0.08f, 0.1f, 0.85f});
        json title = label("Loja de conveniência: café, lanches e banheiro", 22, rect(0.5f, 0.68f, 540, 36));
        addChild(panel, title);
        json sub =
            label("As bombas voltam a atender quando você sair da loja.", 18, rect(0.5f, 0.28f, 540, 30));
        addChild(panel, sub);
        addChild(placeNotices(b), panel);
    }
    if (k == "toll") {
        // Past the plaza the paid notice is cleared at once (and again a moment later).
        json clear = trigger("FimAviso", {0, 2, 24}, {8, 4, 4});
        // Refers to the notice that buildWorld adds to the toll as Avisos/PedagioPago. The volume
        // begins 22 m past the booths, well clear of the exit volume, which ends at 11 m.
        clear["components"].push_back({{"type", "Imagem"}, {"Canvas", here + "/Avisos/PedagioPago"}});
        addChild(b.root, clear);
    }
    if (k == "landing") {
        // While this landing's ferry is away a red lamp and a board say so.
        if (auto ferry = nameOr(p, "ferry"); !ferry.empty()) {
            json holder = object("SinalBalsa", {9, 0, half.y - 2});
            // Gets the ferry under this landing and the waiting board as paths. The second one is
            // spelled from the names SinalBalsa and Aguarde given right here.
            holder["components"] = json::array({{{"type", "DesativarObject"},
                                                 {"Objeto1", here + "/" + ferry},
                                                 {"Objeto2", here + "/SinalBalsa/Aguarde"}}});
            json wait = sign("Aguarde", {0, 0, 0}, 180, image({"BALSA DO OUTRO LADO", "AGUARDE"}), 3.2f, 1.6f,
                             1.6f, false);
            json lamp = flatMesh("Lampada", {0, 3.6f, 0}, {0.35f, 0.35f, 0.35f}, "Cube",
                                 {{"shader", "Unlit/Color"}, {"color", "#E02018"}});
            lamp["components"].push_back({{"type", "Light"},
                                          {"lightType", "Point"},
                                          {"range", 14},
                                          {"intensity", 1.6f},
                                          {"color", "#FF3020"}});
            addChild(wait, lamp);
            holder["children"] = json::array({wait});
            addChild(b.root, holder);
        }
        if (auto arrival = nameOr(p, "arrival"); !arrival.empty()) {
            // The welcome notice the first arrival switches on; it takes itself away after a few seconds.
            json notices = {{"name", "AvisosIlha"}, {"components", json::array({{{"type", "Canvas"}}})}};
            json welcome = {{"name", "BoasVindas"}, {"active", false}};
            json note =
                notice("Aviso", nameOr(p, "welcome", "Bem-vindo!"), 0.82f, {0.08f, 0.25f, 0.4f, 0.9f});
            // BoasVindas is the object that gets switched on. With a flag of its own still set,
            // the note inside would stay hidden in a visible parent.
            note.erase("active");
            note["components"].push_back({{"type", "destroyAfter"}, {"destroyTime", 6.0f}});
            welcome["children"] = json::array({note});
            json arrive = trigger(arrival, {0, 2, 0}, {36, 4, 36});
            arrive["components"].push_back(
                {{"type", "AtivarObjeto"}, {"otherObject", here + "/AvisosIlha/BoasVindas"}});
            addChild(b.root, arrive);

            // A parked truck waiting for the ferry from the start, copied from the hidden mould, and a free
            // parking bay beside the road where one more can be called.
            json moulds = {{"name", "Moldes"}, {"active", false}};
            json parked = {{"name", "CaminhaoParado"},
                           {"template", "display_truck"},
                           {"components", json::array({box({0, 1.6f, 0}, {2.5f, 3.2f, 8.5f}, false)})}};
            // The parent is inactive, so the truck in it does not show and serves as the source
            // for the copies that two components below are told to make.
            moulds["children"] = json::array({parked});
            addChild(b.root, moulds);
            // The component is given a world position, so the spot in the place's frame is turned
            // and moved here by hand.
            const Vector3 waiting = b.origin + rotateY({13, 0.05f, -6}, b.yaw);
            addChild(b.root,
                     {{"name", "CaminhaoNaFila"},
                      {"components", json::array({{{"type", "Instanciador"},
                                                   {"PosicaoParaInstanciar", vec(waiting)},
                                                   {"RotacaoEmY", b.yaw},
                                                   {"Caminhao", here + "/Moldes/CaminhaoParado"}}})}});
            // The name is part of a path the Chamar button calls; both have to change together.
            json bay = object("_instantiate__Cube.025", {-13, 0.05f, -6});
            json paint = flatMesh("Vaga", {0, 0.02f, 0}, {3.2f, 9, 1}, "Quad",
                                  {{"shader", "Unlit/Color"}, {"color", "#D8B820"}});
            // Tipped by 90 degrees about x, so that the upright quad lies on the ground as a
            // painted bay.
            paint["rotation"] = vec({90, 0, 0});
            paint["components"].push_back({{"type", "dontCache"}});
            bay["children"] = json::array({paint});
            addChild(b.root, bay);
            const std::string panelPath = here + "/AvisosIlha/PainelIlha";
            json parking = trigger("Estacionamento", {-6, 2, -6}, {6, 4, 12});
            parking["components"].push_back({{"type", "OffCanvas"}, {"Canvas1", panelPath}});
            parking["components"].push_back(
                {{"type", "AtivarImagemEntrar"}, {"BotaoSair", panelPath + "/Chamar"}});
            parking["components"].push_back(
                {{"type", "Spawn"}, {"Caminhao", here + "/Moldes/CaminhaoParado"}});
            addChild(b.root, parking);
            json panel = noticePanel("PainelIlha", rect(0.5f, 0.3f, 460, 130), {0.06f, 0.08f, 0.12f, 0.88f});
            json title = label("Estacionamento da ilha: vaga livre", 22, rect(0.5f, 0.78f, 440, 36));
            addChild(panel, title);
            const std::string at = "//" + p.name;  // button targets are found from the scene's root
            // One press makes three calls in this order: Spawn on the parking zone, dontCache on
            // the painted bay, and the button hiding itself, so it cannot be pressed twice in a
            // row.
            json call = panelButton(
                "Chamar", "Chamar caminhão para a vaga", 0.5f, 0.3f,
                json::array(
                    {{{"target", at + "/Estacionamento"}, {"call", "Spawn.Instanciar"}},
                     {{"target", at + "/_instantiate__Cube.025/Vaga"}, {"call", "dontCache.DontDoThis"}},
                     {{"target", at + "/AvisosIlha/PainelIlha/Chamar"},
                      {"call", "GameObject.SetActive"},
                      {"args", json::array({false})}}}));
            // Index 1 is the Image in panelButton's order. AtivarImagemEntrar on the parking zone
            // is given this button's path.
            call["components"][1]["enabled"] = false;  // usable only from the parking bay
            addChild(panel, call);
            notices["children"] = json::array({welcome, panel});
            addChild(b.root, notices);

            // The landing's railings, many posts and two rails merged into one mesh when the scene starts.
            json rails = object("Cercado", {0, 0, 0});
            // The posts and rails below have a mesh but no renderer of their own; this one
            // renderer holds the material for the merged result.
            rails["components"] = json::array(
                {{{"type", "MeshRenderer"}, {"sharedMaterials", json::array({"Materiais/Madeira"})}},
                 {{"type", "MeshCombine"}}});
            rails["children"] = json::array();
            for (float s : {-1.0f, 1.0f}) {
                const float x = s * (half.x - 0.5f);
                // One long collider on each side stands for all the posts and rails, which have
                // none.
                rails["components"].push_back(box({x, 0.6f, 0}, {0.2f, 1.2f, p.size.y - 4}, false));
                // The extra centimetre keeps the last post when repeated adding of 4 lands a hair
                // past the end. A landing 40 m deep gets posts from -18 to 18, ten on each side.
                for (float z = -half.y + 2; z <= half.y - 2 + 0.01f; z += 4) {
                    json post = object("Poste", {x, 0.6f, z});
                    post["scale"] = vec({0.18f, 1.2f, 0.18f});
                    post["components"] = json::array({{{"type", "MeshFilter"}, {"primitive", "Cube"}}});
                    rails["children"].push_back(post);
                }
                for (float y : {0.55f, 1.1f}) {
                    json rail = object("Corrimao", {x, y, 0});
                    rail["scale"] = vec({0.1f, 0.12f, p.size.y - 4});
                    rail["components"] = json::array({{{"type", "MeshFilter"}, {"primitive", "Cube"}}});
                    rails["children"].push_back(rail);
                }
            }
            addChild(b.root, rails);
        }
    }
}

// A roadside cane-juice kiosk on the grass at the map's origin, beside the BR-153 across from Cargo
// Transportes. Its glass shutter follows the slider on its panel: the shutter is placed at (0, height, 0),
// so the kiosk stands with it over the origin.
json originKiosk(float ground) {
    // buildWorld adds the kiosk straight to the map and not to the places, so its component paths
    // begin with Quiosque.
    json k = object("Quiosque", {0, ground, 0});
    json wood = {{"shader", "Standard"}, {"color", "#8B5A2B"}, {"glossiness", 0.15}};
    json roof = {{"shader", "Standard"}, {"color", "#C0392B"}, {"glossiness", 0.3}};
    json counter = flatMesh("Balcao", {0, 0.55f, -0.6f}, {3, 1.1f, 0.8f}, "Cube", wood);
    // A unit cube, because the object's scale already stretches it to the counter's 3 by 1.1 by
    // 0.8 m.
    counter["components"].push_back(box({0, 0, 0}, {1, 1, 1}, false));
    k["children"] = json::array({counter, flatMesh("Teto", {0, 2.7f, 0}, {3.6f, 0.15f, 2.8f}, "Cube", roof),
                                 flatMesh("Fundo", {0, 1.35f, 1.0f}, {3, 2.7f, 0.1f}, "Cube", wood)});
    for (float x : {-1.45f, 1.45f})
        for (float z : {-0.95f, 0.95f})
            addChild(k, flatMesh("Pilar", {x, 1.35f, z}, {0.12f, 2.7f, 0.12f}, "Cube", wood));
    // World heights, not heights within the kiosk. `shut` equals the glass's own position 1.6 m
    // above the ground, and `open` lies 0.9 m higher.
    const float shut = ground + 1.6f, open = ground + 2.5f;
    addChild(k, flatMesh("Vidro", {0, 1.6f, 0}, {2.8f, 1.0f, 0.05f}, "Cube",
                         {{"shader", "Legacy Shaders/Transparent/Diffuse"},
                          {"color", {0.6f, 0.8f, 0.85f, 0.45f}}}));
    json zone = trigger("ZonaQuiosque", {0, 2, -7}, {14, 4, 12});
    zone["components"].push_back({{"type", "OffCanvas"}, {"Canvas1", "Quiosque/Avisos/PainelJanela"}});
    addChild(k, zone);
    json panel = noticePanel("PainelJanela", rect(0.5f, 0.3f, 420, 120), {0.08f, 0.08f, 0.1f, 0.85f});
    json title = label("Quiosque do caldo de cana: abra a janela", 20, rect(0.5f, 0.75f, 400, 34));
    addChild(panel, title);
    // Starts at its lowest value, which is the closed position of the shutter, so slider and glass
    // agree from the first moment.
    json slider = {
        {"name", "Janela"},
        {"components",
         json::array({rect(0.5f, 0.32f, 320, 34),
                      {{"type", "Slider"}, {"minValue", shut}, {"maxValue", open}, {"value", shut}},
                      {{"type", "DeslizarVidro"},
                       {"Target", "Quiosque/Vidro"},
                       {"SliderDis", "Quiosque/Avisos/PainelJanela/Janela"}}})}};
    addChild(panel, slider);
    addChild(k, avisos(json::array({panel})));
    return k;
}

// ---- roads, bridges, water, vegetation

struct RoadLook {
    const char* material;
    // `lift` is the height above the ground in metres, `vRepeat` the length of road that one copy
    // of the texture covers.
    float lift, vRepeat;
};
// The lifts differ by a centimetre from kind to kind, so ribbons that overlap at a junction do not
// share a plane and flicker: a highway lies over a street and a street over a dirt road.
RoadLook lookOf(RoadKind k) {
    switch (k) {
        case RoadKind::Highway:
            return {"Materiais/Rodovia", 0.07f, 12};
        case RoadKind::Street:
            return {"Materiais/Rua", 0.06f, 8};
        default:
            return {"Materiais/Terra", 0.05f, 8};
    }
}

Vector2 rightOf(const DenseRoad& r, size_t i) {
    // The heading is taken from the neighbours on both sides, so the edges of a ribbon turn evenly
    // through a bend; at the road's ends the one neighbour has to do. A heading of (0, 1), along
    // +z, gives the right-hand side (1, 0).
    const Vector2 a = r.pts[i > 0 ? i - 1 : i], b = r.pts[std::min(i + 1, r.pts.size() - 1)];
    const Vector2 t = (b - a).normalized();
    return {t.y, -t.x};
}

// The ribbon of points [from, to] of a road, `lift` above its surface.
MeshBuilder ribbon(const DenseRoad& r, size_t from, size_t to, float lift, float vRepeat, const Field& f,
                   double& distance) {
    MeshBuilder m(1);
    const float hw = r.desc->halfWidth();
    // Five points across, so the ribbon can follow ground that is uneven from side to side instead
    // of cutting through it.
    const float offsets[5] = {-hw, -hw / 2, 0, hw / 2, hw};
    for (size_t i = from; i <= to; ++i) {
        // The distance belongs to the caller and carries on from piece to piece. The first point
        // adds nothing, because it is also the last point of the piece before. So the texture runs
        // on across the seam.
        if (i > from) distance += (r.pts[i] - r.pts[i - 1]).magnitude();
        const Vector2 right = rightOf(r, i);
        // The point where a bridge ends still counts as deck. On a deck the whole row takes the
        // road's height, because the terrain below it is the channel.
        const bool deck = (i > 0 && r.bridge[i - 1]) || r.bridge[i];
        for (float o : offsets) {
            const Vector2 p = r.pts[i] + right * o;
            const float y = (deck ? r.y[i] : f.height(p.x, p.y)) + lift;
            m.vertex({p.x, y, p.y}, {0, 1, 0}, {(o + hw) / (2 * hw), static_cast<float>(distance / vRepeat)});
        }
    }
    for (size_t i = 0; i + from < to; ++i)
        for (uint32_t c = 0; c < 4; ++c) {
            // Rows hold five vertices. The square in row 2, column 3 starts at 2 * 5 + 3 = 13, and
            // 18 is the matching vertex in the next row.
            const auto a = static_cast<uint32_t>(i * 5 + c), b = a + 5;
            m.tri(0, a, b, b + 1);
            m.tri(0, a, b + 1, a + 1);
        }
    return m;
}

// Side of the squares vegetation is batched in: small enough that the squares beyond the draw distance or
// out of view drop out, large enough to keep the draw calls few.
constexpr float kVegetationTile = 250.0f;
// Trees and crops sit on a layer of their own, so a camera can give them a shorter drawing distance.
constexpr int kVegetationLayer = 10;

// Counted from the map's corner, so positions on the map give indices from 0 up. With the corner
// at -2000, x = -1400 is 600 m in and falls in square 2.
std::pair<int, int> vegetationTile(const Field& f, float x, float z) {
    return {static_cast<int>((x - f.origin) / kVegetationTile),
            static_cast<int>((z - f.origin) / kVegetationTile)};
}

// Writes bark to slot 0 and leaves to slot 1, whatever the Slot enum says about them. A mesh
// filled here therefore has to be drawn with a material list that starts with bark and leaves.
void treeInto(MeshBuilder& m, const Vector3& at, float height, float crown, bool eucalyptus) {
    const float trunk = eucalyptus ? 0.35f : 0.5f;
    m.box(0, at + Vector3{0, height * 0.35f, 0}, {trunk, height * 0.7f, trunk}, 0, 2.0f);
    const float base = eucalyptus ? height * 0.45f : height * 0.3f;
    const Vector3 c = at + Vector3{0, base, 0};
    const float top = height - base;
    for (int k = 0; k < 2; ++k) {
        // Two upright planes crossed at right angles make the crown. The turn comes from the
        // position, so trees differ without a further draw from the generator.
        const float yaw = k * 90.0f + at.x * 7.0f;
        const Vector3 d = rotateY({crown, 0, 0}, yaw);
        const Vector3 up{0, top, 0};
        // Each plane is added twice with the corners in opposite order, so the leaves show from
        // both sides.
        m.quad(1, c - d, c - d + up, c + d + up, c + d, 1, 1);
        m.quad(1, c + d, c + d + up, c - d + up, c - d, 1, 1);
    }
}

struct Resolved {
    Vector2 center;
    float yaw = 0;
};

// Where a road-anchored place sits: the nearest point of its road, turned along it.
bool onRoad(const std::vector<DenseRoad>& roads, const PlaceDesc& p, Resolved& out) {
    // The first road of that name decides, even if another one shares it. `out` is left alone when
    // no road matches.
    for (const DenseRoad& r : roads) {
        if (r.desc->name != p.road) continue;
        float best = 1e30f;
        for (size_t i = 0; i + 1 < r.pts.size(); ++i) {
            float t;
            const float d = segmentDistance(p.center, r.pts[i], r.pts[i + 1], &t);
            if (d < best) {
                best = d;
                out.center = r.pts[i] + (r.pts[i + 1] - r.pts[i]) * t;
                // The heading follows the order of the road's points, so in the frame of a toll or
                // a speed camera +z is the way the road was drawn.
                out.yaw = yawOf(r.pts[i + 1] - r.pts[i]);
            }
        }
        return true;
    }
    return false;
}

// ---- the GPS ways in: from a place's gate to its loading point, finish marker or pumps

// How far a two-way road's lanes lie either side of its centre line.
float laneOffsetOf(const DenseRoad& r) {
    // A one-way road keeps its lane in the middle. With two-way traffic, a half width of 4 m puts
    // the lanes 1.8 m off the centre line.
    return r.desc->oneWay ? 0.0f : r.desc->halfWidth() * 0.45f;
}

// A place's way in: from its innermost point out through the gate to a lane point of a road.
struct GateWay {
    std::string place;
    std::vector<Vector2> points;  // innermost first, the road's centre point last
    // Points into buildWorld's list of dense roads, which must not be resized while the ways are
    // in use.
    const DenseRoad* road = nullptr;
    size_t index = 0;  // of the road point it joins
};

// Houses leave this much room either side of a way in, for a truck and its trailer cutting the turn.
constexpr float kGateWayClearance = 10.0f;

// The places a route starts or ends at (a company's loading point, a destination's finish marker, a fuel
// station's pumps) stand back from the road. Each gets a two-way way in: from the inner points through the
// gate, out in front of it and round the yard to the nearest lane point of a road, joined there to both
// lanes, so a route ends where the truck unloads rather than on whichever street passes nearest.
std::vector<GateWay> planGateWays(const std::vector<PlaceDesc>& places, const std::vector<int>& padOf,
                                  const std::vector<Pad>& pads, const std::vector<DenseRoad>& roads,
                                  const Field& f, float waterLevel) {
    // For each place that needs one, every road point within reach is tried: a way with at most
    // two corners is laid to it, and the shortest passable one is kept. It relies on the finished
    // ground of buildField. A place for which nothing fits gets no entry.
    std::vector<GateWay> ways;
    for (size_t pi = 0; pi < places.size(); ++pi) {
        const PlaceDesc& p = places[pi];
        const bool station = p.kind == "station";
        const bool loading = !nameOr(p, "loading").empty(), finish = !nameOr(p, "end").empty();
        if (!station && !loading && !finish) continue;
        const Vector2 half = p.size * 0.5f;
        // From the place's frame to plan coordinates. Centre and yaw have to be the resolved ones,
        // after road-anchored places were moved.
        auto world = [&](float x, float z) {
            const Vector3 w = rotateY({x, 0, z}, p.yaw);
            return Vector2{p.center.x + w.x, p.center.y + w.z};
        };
        // The way in, gate first (the same spots partObjects puts the markers at). At a station it runs
        // between the middle and the right-hand pump.
        const float gateX = station ? 3.5f : 0.0f;
        std::vector<Vector2> inner;
        if (finish) inner.push_back(world(4, -half.y * 0.2f));
        if (loading) inner.push_back(world(0, -half.y * 0.1f));
        // A station that already has a finish marker ends its way there instead of at the pumps.
        if (station && !finish) inner.push_back(world(gateX, -4));
        const float margin = 12;
        // `outside` lies 12 m in front of the gate. The stretch from the innermost point up to
        // here is fixed; the search begins from it.
        const Vector2 gate = world(gateX, -half.y), outside = world(gateX, -half.y - margin);

        // The way out to a road point: straight when the point lies ahead of the gate, else round the
        // yard's front and, for a road behind it, its back corner on the nearer side.
        auto wayTo = [&](const Vector2& to, std::vector<Vector2>& way) {
            // Judged in the yard's own frame. With half sizes 30 and 40, a road point at (50, 10)
            // is reached by the front corner (42, -52), and one at (5, 60) behind the yard by (42,
            // -52) and then (42, 52).
            const Vector3 l = rotateY({to.x - p.center.x, 0, to.y - p.center.y}, -p.yaw);
            way.clear();
            if (l.z < -half.y - 5) return true;
            const float sx = l.x < 0 ? -1.0f : 1.0f, cx = sx * (half.x + margin);
            if (std::fabs(l.x) > half.x + 5) {
                way.push_back(world(cx, -half.y - margin));
                return true;
            }
            if (l.z < half.y + 5) return false;  // beside the yard's own edge
            way.push_back(world(cx, -half.y - margin));
            way.push_back(world(cx, half.y + margin));
            return true;
        };
        // Over dry ground, clear of the other places, not too steep.
        auto passable = [&](Vector2 a, const std::vector<Vector2>& via, const Vector2& b) {
            std::vector<Vector2> pts = via;
            pts.push_back(b);
            for (const Vector2& c : pts) {
                const float len = (c - a).magnitude();
                // Looks at the ground about every 2 m. Each step may rise or fall by 0.8 m at
                // most, the ground has to lie half a metre above the water, and other places' pads
                // have to be at least 3 m away. The place's own pad is exempt, since the way
                // starts at its gate.
                const int n = std::max(1, static_cast<int>(len / 2));
                float prev = f.height(a.x, a.y);
                for (int k = 1; k <= n; ++k) {
                    const Vector2 q = a + (c - a) * (static_cast<float>(k) / n);
                    const float h = f.height(q.x, q.y);
                    if (h < waterLevel + 0.5f || std::fabs(h - prev) > 0.8f) return false;
                    prev = h;
                    for (size_t j = 0; j < pads.size(); ++j)
                        if (static_cast<int>(j) != padOf[pi] && padDistance(pads[j], q) < 3) return false;
                }
                // `a` is a copy, so it can move on and serve as the start of the next leg.
                a = c;
            }
            return true;
        };

        const DenseRoad* bestRoad = nullptr;
        size_t bestIndex = 0;
        float bestLength = 1e30f;
        std::vector<Vector2> bestWay, way;
        for (const DenseRoad& r : roads) {
            const std::vector<bool>& cut = r.junction;
            // The bounds leave two points on either side for the check below, so the ends of a
            // road are out of the question from the start.
            for (size_t i = 2; i + 2 < r.pts.size(); ++i) {
                // Lane points away from junctions and off bridges.
                bool near = false;
                for (size_t k = i - 2; k <= i + 2; ++k) near = near || cut[k] || r.bridge[k];
                if (near) continue;
                const Vector2 c = r.pts[i];
                if ((c - outside).magnitude() > 400 || !wayTo(c, way)) continue;
                float length = 0;
                Vector2 a = outside;
                for (const Vector2& v : way) length += (v - a).magnitude(), a = v;
                length += (c - a).magnitude();
                // The length is compared first, because passable samples the ground along the
                // whole way; a point that is no nearer is dropped without that cost.
                if (length >= bestLength || !passable(outside, way, c)) continue;
                bestLength = length, bestRoad = &r, bestIndex = i, bestWay = way;
            }
        }
        if (!bestRoad) continue;  // no road within reach: the place is left to the nearest road point
        GateWay w{p.name, {}, bestRoad, bestIndex};
        // `inner` runs from the gate inwards while the finished list starts at the innermost
        // point, so it goes in backwards.
        w.points.assign(inner.rbegin(), inner.rend());
        w.points.push_back(gate);
        w.points.push_back(outside);
        w.points.insert(w.points.end(), bestWay.begin(), bestWay.end());
        // The road's centre point closes the list for the clearance test around the way.
        // addGateWays leaves it out and ends on a lane point instead.
        w.points.push_back(bestRoad->pts[bestIndex]);
        ways.push_back(std::move(w));
    }
    return ways;
}

bool nearGateWay(const std::vector<GateWay>& ways, const Vector2& at, float distance) {
    // Measured in plan to the whole way, from the innermost point out to the road, so the corners
    // around a yard are kept clear too.
    for (const GateWay& w : ways)
        if (polylineDistance(at, w.points) < distance) return true;
    return false;
}

// The ways in as GPS roads: ground height plus the lanes' lift, ending on the nearer lane point, with a
// short link across to the other lane.
void addGateWays(const std::vector<GateWay>& ways, const Field& f, game::RoadNetwork& net) {
    for (const GateWay& w : ways) {
        const DenseRoad& r = *w.road;
        const size_t i = w.index;
        const Vector2 right = rightOf(r, i);
        const float offset = laneOffsetOf(r);
        // These have to be the very positions buildWorld computes for its lanes: the same offset
        // to either side and the same 0.2 m above the road. The network's junctionRadius is only
        // 0.5 m, so a way that ended elsewhere could miss the lane.
        const Vector3 ida{r.pts[i].x + right.x * offset, r.y[i] + 0.2f, r.pts[i].y + right.y * offset};
        const Vector3 volta{r.pts[i].x - right.x * offset, r.y[i] + 0.2f, r.pts[i].y - right.y * offset};
        // The last point before the road. Which lane is nearer is judged from here, so the way
        // does not cross one lane to reach the other.
        const Vector2 from = w.points[w.points.size() - 2];
        const bool idaNearer =
            (Vector2{ida.x, ida.z} - from).magnitude() <= (Vector2{volta.x, volta.z} - from).magnitude();
        game::RoadPolyline in;
        in.name = w.place + " (acesso)";
        // Stops before the last point, the road's centre, where a two-way road has no lane.
        for (size_t k = 0; k + 1 < w.points.size(); ++k)
            in.points.push_back(
                {w.points[k].x, f.height(w.points[k].x, w.points[k].y) + 0.2f, w.points[k].y});
        in.points.push_back(idaNearer || offset == 0 ? ida : volta);
        net.roads.push_back(std::move(in));
        // On a one-way road both lane points coincide, so there is nothing to link.
        if (offset > 0) {
            game::RoadPolyline across;
            across.name = w.place + " (acesso, outra faixa)";
            across.points = {ida, volta};
            net.roads.push_back(std::move(across));
        }
    }
}

json material(const std::string& name, const std::string& shader, const std::string& texture, float gloss,
              const Color& color = Color::white(), bool normal = true) {
    // Keys that would say nothing are left out: textures for an empty name, the colour for plain
    // white. The normal map is looked for under the texture's name with _n added, so `normal` has
    // to be false for a texture that has none.
    json m = {{"name", name}, {"shader", shader}, {"glossiness", gloss}};
    if (!texture.empty()) {
        m["mainTexture"] = std::string(kTex) + "/" + texture + ".png";
        if (normal) m["normalMap"] = std::string(kTex) + "/" + texture + "_n.png";
    }
    if (!(color == Color::white())) m["color"] = json::array({color.r, color.g, color.b, color.a});
    return {{"name", name}, {"components", json::array({{{"type", "MaterialAsset"}, {"material", m}}})}};
}

// Accident scenes: on the right-hand shoulder of the highways and dirt roads, about every 2 km, on level
// ground away from junctions, bridges, places and water.
std::vector<AccidentSite> accidentSites(const WorldDesc& d, const std::vector<DenseRoad>& roads,
                                        const std::vector<PlaceDesc>& places, const Field& f) {
    std::vector<AccidentSite> sites;
    for (const DenseRoad& r : roads) {
        // At least 40 points, about 160 m at the spacing used here, give the windows below room on
        // both sides.
        if (r.desc->kind == RoadKind::Street || r.pts.size() < 40) continue;
        const float edge = r.desc->halfWidth();
        // The first scene is sought from about 700 m on. If a spot fails a test, `next` stays as
        // it is and the following point is tried, so the scene slides along the road until a spot
        // fits. After a hit the search pauses for 2200 m.
        double along = 0, next = 700;
        for (size_t i = 12; i + 12 < r.pts.size(); ++i) {
            along += (r.pts[i] - r.pts[i - 1]).magnitude();
            if (along < next) continue;
            bool clear = true;
            // Twelve points either way, up to 48 m, have to be free of junctions and bridges.
            for (size_t k = i - 12; k <= i + 12 && clear; ++k) clear = !r.junction[k] && !r.bridge[k];
            const Vector2 dir = (r.pts[i + 1] - r.pts[i - 1]).normalized();
            const Vector2 right{dir.y, -dir.x};
            // 4 m beyond the road's edge on the right of its drawn direction. The same offset is
            // handed on with the site.
            const Vector2 at = r.pts[i] + right * (edge + 4.0f);
            for (const PlaceDesc& p : places)
                if (clear && (p.center - at).magnitude() < p.size.magnitude() * 0.5f + 120.0f) clear = false;
            if (clear && waterDistance(d, at) < 60.0f) clear = false;
            const float ground = f.height(at.x, at.y);
            // Compares the ground 25 m behind and ahead with that at the site, so a scene is not
            // laid on a slope of more than 1.2 m over that length.
            for (float s : {-25.0f, 0.0f, 25.0f}) {
                const Vector2 q = at + dir * s;
                if (clear && std::fabs(f.height(q.x, q.y) - ground) > 1.2f) clear = false;
            }
            // The shoulder also has to lie close to the road's own height, or the scene would sit
            // in a ditch or up on a bank.
            if (clear && std::fabs(ground - r.y[i]) > 0.8f) clear = false;
            if (!clear) continue;
            sites.push_back({r.desc->name, {at.x, ground, at.y}, yawOf(dir), edge + 4.0f});
            next = along + 2200;
        }
    }
    return sites;
}

}  // namespace

BuildReport buildWorld(const WorldDesc& desc, const BuildPaths& paths) {
    BuildReport report;
    Writer out{paths.contentDir};
    const fs::path worldDir = fs::path(paths.contentDir) / kMeshes;
    fs::create_directories(worldDir / "tex");
    fs::create_directories(fs::path(paths.contentDir) / "gps");
    Rng rng(desc.seed);

    // The dense roads point into this vector and the gate ways into the dense roads, so both lists
    // have to stay in place until the end of the build.
    const std::vector<RoadDesc> snapped = snapJunctions(desc.roads);
    std::vector<DenseRoad> roads = densify(snapped, 4.0f);
    for (const DenseRoad& r : roads) report.roadKilometres += r.length() / 1000.0;

    // Places on roads take the road's point and heading.
    std::vector<PlaceDesc> places = desc.places;
    // Works on a copy of the description, because road-anchored places get a new centre and yaw
    // here. This has to come before the pads, which take both values.
    for (PlaceDesc& p : places) {
        if (p.road.empty()) continue;
        Resolved at;
        if (!onRoad(roads, p, at)) {
            report.error = "place " + p.name + ": no road named \"" + p.road + "\"";
            return report;
        }
        p.center = at.center;
        p.yaw = at.yaw;
    }
    std::vector<Pad> pads;
    // Index into `pads`, or -1 for a place without one. Indices are used rather than pointers,
    // which would break as the list of pads grows.
    std::vector<int> padOf(places.size(), -1);
    for (size_t i = 0; i < places.size(); ++i) {
        const PlaceDesc& p = places[i];
        // hasPad turns tolls down, but the plaza needs level ground, so they are let in here.
        // Towns are left out next, because their houses stand on the natural ground one by one.
        if (!hasPad(p.kind) && p.kind != "toll") continue;
        if (p.kind == "town") continue;
        padOf[i] = static_cast<int>(pads.size());
        // The height of 0 is replaced in buildField. A landing blends over 60 m instead of 25,
        // which gives a gentler slope at the water.
        pads.push_back({p.center, p.size * 0.5f, p.yaw, 0, p.kind == "landing" ? 60.0f : 25.0f});
    }
    Field f;
    // From here on the heights of roads and pads are valid; nothing above may read them.
    buildField(desc, roads, pads, f);
    // Planned before any house is placed, since the town loop below keeps its houses clear of
    // these ways.
    const std::vector<GateWay> gateWays = planGateWays(places, padOf, pads, roads, f, desc.waterLevel);

    // Terrain.
    engine::TerrainFileData t;
    t.resolutionX = t.resolutionZ = f.res;
    t.size = {desc.size, desc.maxHeight, desc.size};
    t.heights.resize(f.h.size());
    // Stored as fractions of maxHeight: 50 m with a maximum of 200 becomes 0.25. Ground below 0 or
    // above the maximum is cut off at the limit.
    for (size_t k = 0; k < f.h.size(); ++k) t.heights[k] = std::clamp(f.h[k] / desc.maxHeight, 0.0f, 1.0f);
    t.alphamapWidth = t.alphamapHeight = f.res - 1;
    t.alphamapLayers = kLayers;
    t.alphamaps = layerWeights(desc, f);
    const std::vector<uint8_t> terrainBytes = engine::TerrainFile::encode(t);
    if (std::string e = writeFileAtomically((worldDir / "terreno.rvt").string(), terrainBytes.data(),
                                            terrainBytes.size());
        !e.empty()) {
        report.error = e;
        return report;
    }
    // Counted by hand, because this file does not go through the Writer.
    ++out.files;

    TextureSet tex = writeTextures((worldDir / "tex").string(), kTex, static_cast<unsigned>(desc.seed));
    if (!tex.error.empty()) {
        report.error = tex.error;
        return report;
    }
    out.files += static_cast<int>(tex.written.size());
    {
        // The three writers share one list, and each runs only if the one before it succeeded, so
        // `e` holds the first failure.
        std::vector<std::string> frames;
        std::string e = writeRainFrames((worldDir / "tex").string(), frames, kTex);
        if (e.empty()) e = writeBeamTexture((worldDir / "tex").string(), frames, kTex);
        if (e.empty()) e = writeSkyPanoramas((worldDir / "tex").string(), frames, kTex);
        if (!e.empty()) {
            report.error = e;
            return report;
        }
        out.files += static_cast<int>(frames.size());
    }

    // Sign boards: one quad (lettered face, metal back) and a pair of posts, shared by every sign.
    {
        MeshBuilder board(2);
        // A board of one by one metre that sign() scales to size. The metal back lies 1 cm behind
        // the face with its corners in the opposite order, so it shows from the other side.
        board.quad(0, {-0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}, 1, 1);
        board.quad(1, {0.5f, 0, 0.01f}, {0.5f, 1, 0.01f}, {-0.5f, 1, 0.01f}, {-0.5f, 0, 0.01f}, 1, 1);
        out.mesh("placa", board.toMesh());
        MeshBuilder posts(1);
        for (float x : {-0.35f, 0.35f}) posts.box(0, {x, 0.5f, 0.03f}, {0.03f, 1.0f, 0.03f}, 0, 1.0f);
        out.mesh("postes", posts.toMesh());
    }
    std::map<std::string, std::string> signImages;  // text → image file
    auto signImage = [&](const std::vector<std::string>& lines, bool limit) -> std::string {
        // The prefix keeps a speed limit apart from a plain board with the same text, and the bar
        // after each line keeps two short lines apart from one joined line.
        std::string key = (limit ? "L:" : "P:");
        for (const auto& l : lines) key += l + "|";
        auto it = signImages.find(key);
        if (it != signImages.end()) return it->second;
        // Numbered by the images made so far, so a name depends on the order in which signs are
        // first asked for, and a repeated sign adds no file.
        const std::string file = "placa_" + std::to_string(signImages.size()) + ".png";
        if (std::string e = writeSign((worldDir / "tex" / file).string(), lines, limit, paths.fontPath);
            !e.empty() && report.error.empty())
            report.error = e;
        ++out.files;
        signImages.emplace(key, file);
        return file;
    };
    // The whole scene hangs under this object and is written as one template at the end. The
    // materials are objects under Materiais, which is what paths such as Materiais/Metal in the
    // renderers refer to.
    json root = {{"name", "Mapa"}, {"children", json::array()}};
    json mats = {{"name", "Materiais"}, {"children", json::array()}};
    addChild(mats, material("Concreto", "Standard", "concreto", 0.15f));
    addChild(mats, material("Metal", "Standard", "metal", 0.5f));
    // Plaster and paint use the vertex-colour shader, because the colour given to each box is what
    // tells houses and containers apart while they share one material.
    addChild(mats, material("Reboco", "Standard (Vertex Color)", "reboco", 0.1f));
    addChild(mats, material("Tijolo", "Standard", "tijolo", 0.1f));
    addChild(mats, material("Madeira", "Standard", "madeira", 0.15f));
    addChild(mats, material("Telhado", "Standard", "telhado", 0.2f));
    addChild(mats, material("Casca", "Standard", "casca", 0.05f));
    addChild(mats, material("Folhas", "Legacy Shaders/Transparent/Cutout/Diffuse", "folhas", 0.1f,
                            Color::white(), false));
    addChild(mats, material("Pintura", "Standard (Vertex Color)", "", 0.35f));
    addChild(mats, material("Lavoura", "Standard", "folhas", 0.1f, {0.85f, 1.0f, 0.7f, 1}));
    addChild(mats, material("Rodovia", "Standard", "rodovia", 0.25f));
    addChild(mats, material("Rua", "Standard", "asfalto_gasto", 0.2f));
    addChild(mats, material("Terra", "Standard", "terra", 0.05f));
    addChild(mats, material("Agua", "Standard", "agua", 0.9f, {0.8f, 0.9f, 1.0f, 1}));
    addChild(mats, material("PistaMolhada", "Standard", "asfalto", 0.95f, {0.55f, 0.58f, 0.62f, 1}));
    // Water mirrors the sky; the weather's wet roads and lamps have materials of their own.
    for (json& m : mats["children"])
        if (m["name"] == "Agua") m["components"][0]["material"]["reflection"] = 0.6f;
    // Adds the wet partners of the road materials, which wetRoads refers to by name, along with
    // the muddy river water and the glowing lamp.
    for (json& m : weatherMaterials(kTex)) addChild(mats, m);
    // The player vehicles' tyres draw this one material, so dirt and washing zones change every wheel.
    addChild(mats, material("Roda", "Standard", "pneu", 0.1f));
    addChild(root, mats);

    // The ground: physics height field and its drawn chunks.
    {
        // Stands at the map's low corner, as sample 0 of the height field lies there and the
        // samples run towards +x and +z.
        json terrain = object("Terreno", {f.origin, 0, f.origin});
        // layerColors has to follow the order of the Layer enum, the same order in which
        // layerWeights stores its weights.
        json chunks = {{"type", "TerrainChunks"},
                       {"samplesPerChunk", 32},
                       {"uvTile", 6.0f},
                       {"layerColors",
                        json::array({json::array({0.42f, 0.58f, 0.24f}), json::array({0.66f, 0.33f, 0.2f}),
                                     json::array({0.48f, 0.46f, 0.42f}), json::array({0.86f, 0.78f, 0.58f}),
                                     json::array({0.52f, 0.5f, 0.46f})})},
                       {"material",
                        {{"shader", "Standard (Vertex Color)"},
                         {"mainTexture", std::string(kTex) + "/terreno.png"},
                         {"normalMap", std::string(kTex) + "/terreno_n.png"},
                         {"glossiness", 0.05f}}}};
        terrain["components"] = json::array(
            {{{"type", "Terrain"}, {"terrainFile", std::string(kMeshes) + "/terreno.rvt"}}, chunks});
        addChild(root, terrain);
    }

    // Roads: ribbons in pieces of about 250 m so each is culled on its own; bridges with their decks.
    json estradas = {{"name", "Estradas"}, {"children", json::array()}};
    // Dirt roads apart: the weather wets them with their own surface (mud rather than shining asphalt).
    json terra = {{"name", "EstradasDeTerra"}, {"children", json::array()}};
    json pontes = {{"name", "Pontes"}, {"children", json::array()}};
    int bridgeCount = 0;
    for (const DenseRoad& r : roads) {
        const RoadLook look = lookOf(r.desc->kind);
        double distance = 0;
        int piece = 0;
        // 64 steps of up to 4 m make a piece. Neighbouring pieces share their border point, so no
        // gap opens between them.
        for (size_t from = 0; from + 1 < r.pts.size(); from += 64, ++piece) {
            const size_t to = std::min(from + 64, r.pts.size() - 1);
            MeshBuilder m = ribbon(r, from, to, look.lift, look.vRepeat, f, distance);
            const std::string name = r.desc->name + " " + std::to_string(piece);
            // The road's place in the list goes into the file name instead of its own name, so two
            // roads with the same name do not overwrite each other's files.
            std::string file = "estrada_" + std::to_string(&r - roads.data()) + "_" + std::to_string(piece);
            addChild(r.desc->kind == RoadKind::Dirt ? terra : estradas,
                     meshObject(name, out.mesh(file, m.toMesh()), {look.material}, {0, 0, 0}, false));
        }
        for (size_t i = 0; i < r.pts.size(); ++i) {
            if (!r.bridge[i] || (i > 0 && r.bridge[i - 1])) continue;
            // The same run as in buildField: from the first point of the bridge to the first one
            // back on the ground, which exists because the last flag is false.
            size_t e = i;
            while (e < r.bridge.size() && r.bridge[e]) ++e;
            const Vector3 a{r.pts[i].x, r.y[i], r.pts[i].y}, b{r.pts[e].x, r.y[e], r.pts[e].y};
            const Vector3 mid = (a + b) * 0.5f;
            const float len = Vector2(b.x - a.x, b.z - a.z).magnitude();
            const float yaw = yawOf({b.x - a.x, b.z - a.z});
            // Negative because a positive turn about x tips +z downwards. A bridge that climbs 4 m
            // over 100 m gets about -2.3 degrees.
            const float pitch = -std::atan2(b.y - a.y, len) * 180.0f / 3.14159265f;
            const float hw = r.desc->halfWidth();
            MeshBuilder m(SlotCount);
            const Vector3 along = (b - a) * (1.0f / std::max(1.0f, (b - a).magnitude()));
            // Slab and walls are drawn segment by segment, yet all with the yaw of the whole
            // bridge, and the solid deck further down is one box from end to end. A bridge
            // therefore has to run straight in plan.
            for (size_t k = i; k < e; ++k) {
                const Vector3 p0{r.pts[k].x, r.y[k], r.pts[k].y},
                    p1{r.pts[k + 1].x, r.y[k + 1], r.pts[k + 1].y};
                // With its middle 0.45 m below the road line and a thickness of 0.8, the slab ends
                // 5 cm under that line, and the ribbon with its own lift covers it.
                const Vector3 c = (p0 + p1) * 0.5f - Vector3{0, 0.45f, 0};
                m.box(Concrete, c, {2 * hw + 1.2f, 0.8f, (p1 - p0).magnitude() + 0.05f}, yaw, 4.0f);
                for (float s : {-1.0f, 1.0f}) {
                    const Vector3 side = rotateY({s * (hw + 0.4f), 0, 0}, yaw);
                    m.box(Concrete, (p0 + p1) * 0.5f + side + Vector3{0, 0.5f, 0},
                          {0.35f, 1.0f, (p1 - p0).magnitude() + 0.05f}, yaw, 2.0f);
                }
                // Piers stand under the 4th, 10th and 16th segment and so on, up to 24 m apart. A
                // bridge of three segments or fewer gets none.
                if ((k - i) % 6 == 3) {
                    // Half a metre below the bed that buildField carves at 4.5 m under the water,
                    // so the foot of a pier does not hang free.
                    const float bed = desc.waterLevel - 5;
                    const float hgt = c.y - bed;
                    m.box(Concrete, {c.x, bed + hgt / 2, c.z}, {2 * hw, hgt, 1.6f}, yaw, 2.0f);
                }
            }
            (void)along;
            // The count runs over all roads, so the file names differ throughout, and only the
            // first bridge goes without a number in its name.
            const std::string name =
                "Ponte " + r.desc->name + (bridgeCount ? " " + std::to_string(bridgeCount) : "");
            json bridge = meshObject(name, out.mesh("ponte_" + std::to_string(bridgeCount), m.toMesh()),
                                     slotMaterials());
            // Lowered by half the thickness of the box, so that the solid top lies at the height
            // of the road.
            json deck = object("Tabuleiro", mid - rotateY({0, 0.4f, 0}, 0));
            deck["rotation"] = vec({pitch, yaw, 0});
            // The deck reaches 3 m past the bridge at each end and overlaps the ground there, so
            // wheels do not meet an edge. The side walls are as long as the bridge itself.
            deck["components"] = json::array({box({0, 0, 0}, {2 * hw + 1.2f, 0.8f, len + 6}, false),
                                              box({-(hw + 0.4f), 0.9f, 0}, {0.4f, 1.2f, len}, false),
                                              box({hw + 0.4f, 0.9f, 0}, {0.4f, 1.2f, len}, false)});
            addChild(bridge, deck);
            addChild(pontes, bridge);
            ++bridgeCount;
        }
    }
    addChild(root, estradas);
    addChild(root, terra);
    addChild(root, pontes);

    // Water surfaces.
    {
        json agua = {{"name", "Agua"}, {"children", json::array()}};
        int n = 0;
        for (const LakeDesc& l : desc.lakes) {
            MeshBuilder m(1);
            // A fan of triangles around one centre vertex. The disc reaches 30 m past the lake's
            // radius, where the ground rises above the water and hides the rim.
            const Vector3 c{l.center.x, desc.waterLevel, l.center.y};
            const uint32_t centre = m.vertex(c, {0, 1, 0}, {c.x / 20, c.z / 20});
            // Goes up to and including 64: the last rim vertex repeats the first, so the closing
            // triangle needs no special case.
            for (int i = 0; i <= 64; ++i) {
                const float a = 2 * 3.14159265f * i / 64;
                const Vector3 p =
                    c + Vector3{std::cos(a) * (l.radius + 30), 0, std::sin(a) * (l.radius + 30)};
                // Texture coordinates come from the world position, one repeat every 20 m, so the
                // pattern has the same size on each lake and river.
                m.vertex(p, {0, 1, 0}, {p.x / 20, p.z / 20});
                if (i > 0)
                    m.tri(0, centre, centre + static_cast<uint32_t>(i) + 1,
                          centre + static_cast<uint32_t>(i));
            }
            addChild(agua, meshObject(l.name.empty() ? "Lago" : l.name,
                                      out.mesh("agua_" + std::to_string(n++), m.toMesh()), {"Materiais/Agua"},
                                      {0, 0, 0}, false));
        }
        for (const RiverDesc& rv : desc.rivers) {
            RoadDesc fake;
            // densify takes roads, so the river lends its points to a bare RoadDesc. Below, only
            // the cut points of the result are read.
            fake.points = rv.points;
            std::vector<DenseRoad> dense = densify({fake}, 20.0f);
            MeshBuilder m(1);
            const DenseRoad& d = dense.front();
            // 40 m past each bank line. The channel is back at ground level after 30, so the edges
            // of the strip end up under the banks.
            const float hw = rv.width / 2 + 40;
            for (size_t i = 0; i < d.pts.size(); ++i) {
                const Vector2 right = rightOf(d, i);
                for (float s : {-1.0f, 1.0f}) {
                    const Vector2 p = d.pts[i] + right * (s * hw);
                    m.vertex({p.x, desc.waterLevel, p.y}, {0, 1, 0}, {p.x / 20, p.y / 20});
                }
                if (i > 0) {
                    const auto a = static_cast<uint32_t>((i - 1) * 2), b = a + 2;
                    m.tri(0, a, b, b + 1);
                    m.tri(0, a, b + 1, a + 1);
                }
            }
            // The river runs muddy, faster than the still water; its own mover slides its material.
            json river = meshObject(rv.name.empty() ? "Rio" : rv.name,
                                    out.mesh("agua_" + std::to_string(n++), m.toMesh()),
                                    {"Materiais/AguaAmarelada"}, {0, 0, 0}, false);
            // Only the first river carries the mover, because the rivers share one material; a
            // mover on each would slide it several times over.
            if (&rv == &desc.rivers.front())
                river["components"].push_back(
                    {{"type", "AguaMove1"}, {"uvAnimationRate", json::array({0.03f, 0.012f})}});
            addChild(agua, river);
        }
        // One mover slides the clear water's material every lake shares.
        if (!desc.lakes.empty())
            agua["children"][0]["components"].push_back(
                {{"type", "AguaMove"}, {"uvAnimationRate", json::array({0.012f, 0.006f})}});
        addChild(root, agua);
    }

    // Places.
    json lugares = {{"name", "Lugares"}, {"children", json::array()}};
    json spawns = {{"name", "PontosSpawn"}, {"children", json::array()}};
    json wet = {{"name", "PistasMolhadas"}, {"children", json::array()}};
    std::vector<LampPost> lampPosts;
    std::vector<std::pair<Vector2, Vector2>> keepClear;  // town rectangles and fields: no wild trees
    keepClear.push_back({{0, 0}, {12, 12}});             // the kiosk at the origin
    // Crop rows and plantation trees, batched in squares of kVegetationTile so that the renderer draws only
    // the squares in view and within its distances.
    std::map<std::pair<int, int>, MeshBuilder> crops;
    // The mesh is built only for a square that has none yet. The reference may be kept while
    // others are added, because a std::map does not move its entries.
    auto cropsAt = [&](float x, float z) -> MeshBuilder& {
        return crops.try_emplace(vegetationTile(f, x, z), SlotCount).first->second;
    };
    // Goes into the mesh file names. Wet patches and built places move it on, while spawns and
    // fields leave the loop before that.
    int placeIndex = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        const PlaceDesc& p = places[i];
        // Spawns, wet patches and fields are finished here and skip the rest of the loop, so they
        // get no object under Lugares.
        if (p.kind == "spawn") {
            // At a place's gate when it names one, else where it stands.
            Vector2 at = p.center;
            for (const PlaceDesc& q : places)
                if (q.name == nameOr(p, "place")) {
                    // 14 m inside the gate, turned with the place: in a yard 80 m deep that is z =
                    // -26 in its frame.
                    const Vector3 g = rotateY({0, 0, -q.size.y / 2 + 14}, q.yaw);
                    at = q.center + Vector2{g.x, g.z};
                }
            // Read from the ground at the final spot, after a named place has moved it.
            const float y = f.height(at.x, at.y) + 0.8f;
            json s = object(nameOr(p, "marker", "PontoSpawn" + p.name), {at.x, y, at.y},
                            p.names.value("yaw", 0.0f));
            addChild(spawns, s);
            continue;
        }
        if (p.kind == "wetroad") {
            for (const DenseRoad& r : roads) {
                if (r.desc->name != p.road) continue;
                // The point of the road nearest to the place's centre becomes the middle of the
                // wet patch.
                size_t best = 0;
                float bd = 1e30f;
                for (size_t k = 0; k < r.pts.size(); ++k)
                    if ((r.pts[k] - p.center).magnitude() < bd)
                        bd = (r.pts[k] - p.center).magnitude(), best = k;
                // 25 points to either side, up to 200 m in all, cut short at the road's ends. The
                // test on `best` keeps the unsigned subtraction from wrapping.
                const size_t from = best > 25 ? best - 25 : 0, to = std::min(r.pts.size() - 1, best + 25);
                double dist = 0;
                // 2 cm above the dry ribbon, so the two surfaces do not flicker against each
                // other.
                MeshBuilder m = ribbon(r, from, to, lookOf(r.desc->kind).lift + 0.02f, 8, f, dist);
                json o = meshObject(p.name, out.mesh("molhada_" + std::to_string(placeIndex), m.toMesh()),
                                    {"Materiais/PistaMolhada"}, {0, 0, 0}, false);
                o["active"] = false;
                addChild(wet, o);
            }
            ++placeIndex;
            continue;
        }
        if (p.kind == "field" || p.kind == "forest") {
            keepClear.push_back({p.center, p.size * 0.5f});
            const bool cane = p.names.value("crop", "soja") == "cana";
            const float spacing = p.kind == "forest" ? 4.0f : 2.6f;
            // Counts through the field in its own frame and turns each spot into the world, so the
            // rows follow the field's yaw.
            for (float x = -p.size.x / 2; x <= p.size.x / 2; x += spacing) {
                if (p.kind == "forest") {
                    for (float z = -p.size.y / 2; z <= p.size.y / 2; z += 3.5f) {
                        const Vector3 w = rotateY({x, 0, z}, p.yaw) + Vector3{p.center.x, 0, p.center.y};
                        // No tree within 6 m of a road's edge. The cell is looked up without
                        // clamping, so a forest has to lie fully on the map.
                        if (f.roadDist[f.at(static_cast<int>((w.x - f.origin) / f.cell),
                                            static_cast<int>((w.z - f.origin) / f.cell))] < 6)
                            continue;
                        treeInto(cropsAt(w.x, w.z), {w.x, f.height(w.x, w.z) - 0.3f, w.z}, rng.range(15, 22),
                                 2.2f, true);
                        ++report.trees;
                    }
                    continue;
                }
                // A row is made of boxes 20 m long laid end to end. Each takes the ground's height
                // at its middle and is sunk by 0.3 m to hide small dips.
                for (float z = -p.size.y / 2; z < p.size.y / 2; z += 20) {
                    const Vector3 w = rotateY({x, 0, z + 10}, p.yaw) + Vector3{p.center.x, 0, p.center.y};
                    const float h = cane ? 2.4f : 0.7f;
                    cropsAt(w.x, w.z).box(Crop, {w.x, f.height(w.x, w.z) + h / 2 - 0.3f, w.z},
                                          {cane ? 1.2f : 0.8f, h, 20}, p.yaw, 1.5f, Crop);
                }
            }
            continue;
        }
        PlaceBuild b{&p, {}, p.yaw, {}, MeshBuilder(SlotCount), 0};
        // A place without a pad of its own stands on the ground; a speed camera on the road it watches.
        const float y = padOf[i] >= 0       ? pads[static_cast<size_t>(padOf[i])].height
                        : p.kind == "radar" ? f.height(p.center.x, p.center.y)
                                            : 0.0f;
        // A town has no pad and gets y = 0, so heights inside it are world heights. Its houses and
        // lamps rely on that when they use f.height as their local y.
        b.origin = {p.center.x, y, p.center.y};
        b.root = object(p.name, b.origin, p.yaw);
        b.root["children"] = json::array();
        if (p.kind == "town") {
            keepClear.push_back({p.center, p.size * 0.5f});
            const Color paints[] = {{0.98f, 0.9f, 0.65f, 1},  {0.75f, 0.88f, 0.95f, 1},
                                    {0.98f, 0.75f, 0.7f, 1},  {0.8f, 0.95f, 0.75f, 1},
                                    {0.97f, 0.97f, 0.95f, 1}, {0.95f, 0.8f, 0.55f, 1}};
            std::vector<Vector2> placed;
            int houses = 0;
            for (const DenseRoad& r : roads) {
                if (r.desc->kind != RoadKind::Street) continue;
                // Every fourth point, at most 16 m apart, starting two points in from the end of
                // the street.
                for (size_t k = 2; k + 2 < r.pts.size(); k += 4) {
                    const Vector2 right = rightOf(r, k);
                    // k runs 2, 6, 10, 14 and so on, so this holds at every third step and puts a
                    // lamp up to 48 m from the next. The lamp stands on the right, and its yaw
                    // turns the arm back over the road.
                    if (k % 12 == 2) {
                        const Vector2 c = r.pts[k] + right * (r.desc->halfWidth() + 1.0f);
                        const Vector2 local = c - p.center;
                        if (std::fabs(local.x) < p.size.x / 2 && std::fabs(local.y) < p.size.y / 2)
                            lamp(b, {local.x, f.height(c.x, c.y) - 0.2f, local.y},
                                 yawOf(Vector2{right.y, -right.x}));
                    }
                    for (float s : {-1.0f, 1.0f}) {
                        // Puts the middle of the house 9 m from the street's edge, once on each
                        // side.
                        const Vector2 c = r.pts[k] + right * (s * (r.desc->halfWidth() + 9));
                        const Vector2 local = c - p.center;
                        if (std::fabs(local.x) > p.size.x / 2 || std::fabs(local.y) > p.size.y / 2) continue;
                        const size_t cell = f.at(static_cast<int>((c.x - f.origin) / f.cell),
                                                 static_cast<int>((c.y - f.origin) / f.cell));
                        // Drops a spot that is close to another road, on the ground of a pad or
                        // beside a way in. The roads' own test is needed because a house beside
                        // one street may stand on the next.
                        if (f.roadDist[cell] < 4.5f || f.wPad[cell] > 0.02f ||
                            nearGateWay(gateWays, c, kGateWayClearance))
                            continue;
                        bool near = false;
                        for (const Vector2& q : placed) near = near || (q - c).magnitude() < 13;
                        if (near) continue;
                        placed.push_back(c);
                        // The direction from the house back to the street, so its front faces the
                        // road on either side.
                        const float yaw = yawOf(right * -s);
                        // Sunk by 0.8 m, so on sloping ground the low side shows no gap. Walls of
                        // 3.6 to 4.4 m still leave 2.8 to 3.6 m above the ground.
                        const float hy = f.height(c.x, c.y) - 0.8f;
                        house(b, "Casa " + std::to_string(++houses), {local.x, hy, local.y}, yaw,
                              paints[rng.below(6)], rng.range(7, 10), rng.range(8, 11),
                              rng.range(3.6f, 4.4f));
                    }
                }
            }
            // A town does not go through buildPlace, so its named markers and volumes are added
            // here.
            partObjects(b);
        } else {
            buildPlace(b, rng);
        }
        zoneProps(b);
        if (p.kind == "landing") {
            if (auto ferry = nameOr(p, "ferry"); !ferry.empty()) {
                // Centred 44 m past the yard's edge. The boat is 32 m long, so its near end is at
                // 28 m and overlaps the ramp, which ends at 29 m, by one metre.
                json boat = object(ferry, {0, 0, p.size.y / 2 + 44});
                MeshBuilder m(SlotCount);
                // The top of the deck is at y = 0 of the landing, level with the top of the ramp,
                // so a truck rolls on without a step.
                m.box(Paint, {0, -0.6f, 0}, {14, 1.2f, 32}, 0, 2.0f, Paint, {0.85f, 0.3f, 0.15f, 1});
                for (float s : {-1.0f, 1.0f})
                    m.box(Paint, {s * 6.8f, 0.6f, 0}, {0.4f, 1.2f, 32}, 0, 2.0f, Paint,
                          {0.95f, 0.95f, 0.95f, 1});
                json deck = meshObject("Convés", out.mesh("balsa_" + ferry, m.toMesh()), slotMaterials());
                deck["components"].push_back(box({0, -0.6f, 0}, {14, 1.2f, 32}, false));
                deck["components"].push_back(box({-6.8f, 0.6f, 0}, {0.4f, 1.2f, 32}, false));
                deck["components"].push_back(box({6.8f, 0.6f, 0}, {0.4f, 1.2f, 32}, false));
                addChild(boat, deck);
                // The landing across the water, and where its ferry waits.
                for (size_t j = 0; j < places.size(); ++j) {
                    const PlaceDesc& q = places[j];
                    // The crossing is set up only if the landing named in crossTo exists and has a
                    // ferry itself, because the paths point to that ferry. Otherwise the boat is a
                    // solid platform that stays put.
                    if (q.name != nameOr(p, "crossTo") || nameOr(q, "ferry").empty()) continue;
                    const float qy = padOf[j] >= 0 ? pads[static_cast<size_t>(padOf[j])].height : 0.0f;
                    // The same spot as this landing's own boat, worked out for the other side and
                    // in world coordinates.
                    const Vector3 berth =
                        rotateY({0, 0, q.size.y / 2 + 44}, q.yaw) + Vector3{q.center.x, qy, q.center.y};
                    ferryCrossing(boat, b.root, p, ferry, q, berth);
                }
                addChild(b.root, boat);
            }
            if (auto dock = nameOr(p, "ferryPosition"); !dock.empty())
                addChild(b.root, object(dock, {0, 0.6f, p.size.y / 2 + 30}));
        }
        if (p.kind == "radar") {
            const float limit = p.names.value("limit", 60.0f);
            b.mesh.box(Metal, {8, 3, 0}, {0.25f, 6, 0.25f}, 0);
            b.mesh.box(Paint, {6.5f, 6, 0}, {3.2f, 0.6f, 0.5f}, 0, 2.0f, Paint, {0.2f, 0.2f, 0.22f, 1});
            // partObjects leaves this zone to the camera. Without a name in the description it is
            // called after the place with Zona added.
            json camera = trigger(nameOr(p, "zone", p.name + "Zona"), {0, 3, 0}, {16, 6, 8});
            camera["components"].push_back({{"type", "Radar2"},
                                            {"Tag", "Player"},
                                            {"Limite", limit},
                                            {"Multaa", "Lugares/" + p.name + "/Multado"}});
            addChild(b.root, camera);
            // What a fine shows, switched on by the camera for the notice's time: the notice, and the
            // flash lamp in the camera head with its alarm.
            json fined = object("Multado", {0, 0, 0});
            // The group as a whole is off, and the camera's component is given its path. For that
            // reason the notice inside drops its own `active` flag below.
            fined["active"] = false;
            json note = notice("Multa", "Multado por excesso de velocidade: R$ 2.000,00", 0.82f,
                               {0.6f, 0.08f, 0.06f, 0.9f});
            note.erase("active");
            addChild(fined, avisos(json::array({note})));
            json flash = object("Flash", {6.5f, 5.6f, -0.4f});
            // The light starts at intensity 0. Light and sound sit on one object, so CameraFlash
            // is given the same path twice.
            flash["components"] = json::array({{{"type", "Light"},
                                                {"lightType", "Point"},
                                                {"range", 40},
                                                {"intensity", 0},
                                                {"color", {0.9f, 0.95f, 1.0f, 1.0f}}},
                                               {{"type", "AudioSource"},
                                                {"clip", "siren"},
                                                {"playOnAwake", false},
                                                {"spatialBlend", 1},
                                                {"minDistance", 15},
                                                {"maxDistance", 200},
                                                {"volume", 0.8f}},
                                               {{"type", "CameraFlash"},
                                                {"lamp", "Lugares/" + p.name + "/Multado/Flash"},
                                                {"siren", "Lugares/" + p.name + "/Multado/Flash"}}});
            addChild(fined, flash);
            addChild(b.root, fined);
        }
        if (p.kind == "toll") {
            // The player's lane in the middle, the traffic lanes either side.
            const std::string base = p.name;
            const std::string booth = "Lugares/" + p.name;
            // The booth's component sits on the place itself, so the place's path is also what the
            // entry and exit volumes refer to.
            b.root["components"].push_back(
                {{"type", "MepPedagio"},
                 {"objBloqueio", booth + "/" + nameOr(p, "block", "Bloqueio")},
                 {"objetoPraRotacionar", booth + "/" + nameOr(p, "arm", "Cancela")}});
            // The entry is centred 9 m before the booth and the exit 9 m after it, with the arm
            // between them at 2.5 m.
            json entry = trigger(nameOr(p, "entry", "Entrada"), {0, 2, -9}, {8, 4, 4});
            entry["components"].push_back({{"type", "MepPedagioEntrada"},
                                           {"scriptPedagio", booth},
                                           {"CanvasPedPago", booth + "/Avisos/PedagioPago"},
                                           {"TempoCanvas", 3}});
            addChild(b.root, entry);
            json exit = trigger(nameOr(p, "exit", "Saida"), {0, 2, 9}, {8, 4, 4});
            exit["components"].push_back({{"type", "MepPedagioSaida"}, {"scriptPedagio", booth}});
            addChild(b.root, exit);
            addChild(b.root, avisos(json::array({notice("PedagioPago", "Pedágio pago: R$ 80,00", 0.82f,
                                                        {0.08f, 0.3f, 0.12f, 0.9f})})));
            json arm = object(nameOr(p, "arm", "Cancela"), {-4.2f, 1.1f, 2.5f});
            MeshBuilder am(SlotCount);
            // Starts at the object's origin and reaches 3.8 m along +x, so turning the object
            // swings the arm about its post and not about its middle.
            am.box(Paint, {1.9f, 0, 0}, {3.8f, 0.15f, 0.15f}, 0, 1.0f, Paint, {0.95f, 0.15f, 0.1f, 1});
            arm["components"] =
                json::array({{{"type", "MeshFilter"}, {"meshFile", out.mesh("cancela_" + base, am.toMesh())}},
                             {{"type", "MeshRenderer"}, {"sharedMaterials", slotMaterials()}}});
            addChild(b.root, arm);
            // The queue stop: while the booth lets a vehicle through, the next one waits well behind it,
            // clear of the longest truck and trailer standing at the entry.
            json block = object(nameOr(p, "block", "Bloqueio"), {0, 1, -40});
            block["components"] = json::array({box({0, 0, 0}, {8, 2, 0.5f}, false)});
            block["active"] = false;
            addChild(b.root, block);
            // The traffic lanes either side, each its own booth facing the traffic on the right of the
            // road there (Trozoba along the plaza, Slaporra the other way): an arm the traffic waits
            // for at its stop line, opened by the arrival volume and closed by the exit volume.
            for (const char* lane : {"Trozoba", "Slaporra"}) {
                // The second booth is turned by 180 degrees, so one set of local numbers serves
                // both directions: -9 is before the booth for whoever arrives there.
                const bool along = std::string(lane) == "Trozoba";
                const std::string path = booth + "/Faixa" + lane;
                json l = object(std::string("Faixa") + lane, {along ? 12.0f : -12.0f, 0, 0},
                                along ? 0.0f : 180.0f);
                l["components"] =
                    json::array({{{"type", "MepPedagio"}, {"objetoPraRotacionar", path + "/Cancela"}}});
                json enter = trigger("TrafficEnter", {0, 2, -9}, {8, 4, 4});
                enter["components"].push_back({{"type", "PedagioTrafficEnter"}, {"scriptPedagio", path}});
                json leave = trigger("TrafficExit", {0, 2, 9}, {8, 4, 4});
                leave["components"].push_back({{"type", "PedagioTrafficExit"}, {"scriptPedagio", path}});
                json laneArm = object("Cancela", {-4.2f, 1.1f, 2.5f});
                // Draws the same mesh file as the player's arm, on an object of its own so that
                // each lane's arm turns by itself.
                laneArm["components"] = arm["components"];
                json line = object("Linha", {0, 0, 2.5f});
                line["components"] =
                    json::array({{{"type", "TrafficBarrier"}, {"barrier", path + "/Cancela"}}});
                l["children"] = json::array({enter, leave, laneArm, line});
                addChild(b.root, l);
            }
        }
        if (auto title = nameOr(p, "title"); !title.empty()) {
            // The place's name board at its gate, facing the road.
            std::vector<std::string> lines{title};
            if (auto sub = nameOr(p, "subtitle"); !sub.empty()) lines.push_back(sub);
            addChild(b.root, sign("PlacaNome", {p.size.x / 2 - 6, 0, -p.size.y / 2 - 3}, 0,
                                  signImage(lines, false), 4.4f, 2.2f, 2.4f, false));
        }
        if (p.kind == "radar") {
            // Cut to a whole number for the sign; the camera itself keeps the limit as given.
            const int limit = static_cast<int>(p.names.value("limit", 60.0f));
            const std::string img = signImage({std::to_string(limit)}, true);
            // Announced 120 m before the camera on both sides of the road, facing the traffic.
            addChild(b.root, sign("PlacaVelocidade", {8, 0, -120}, 0, img, 1.2f, 1.2f, 2.2f, true));
            addChild(b.root, sign("PlacaVelocidade", {-8, 0, 120}, 180, img, 1.2f, 1.2f, 2.2f, true));
        }
        // The last step that draws into the place's mesh or adds notices; the mesh is turned into
        // files right after it.
        placeUtilities(b, [&](const std::vector<std::string>& lines) { return signImage(lines, false); });
        if (!b.mesh.empty()) {
            // A place as wide as the town is drawn in blocks, so that the blocks behind the camera or past
            // the draw distance are left out instead of the whole town drawing for one house in view.
            const std::vector<MeshBuilder> blocks = p.size.x > kPlaceBlock || p.size.y > kPlaceBlock
                                                        ? b.mesh.splitIntoTiles(kPlaceBlock)
                                                        : std::vector<MeshBuilder>{b.mesh};
            json models = json::array();
            for (size_t k = 0; k < blocks.size(); ++k) {
                // The first block keeps the plain name, so a place drawn in one piece has no
                // number in its file or object name.
                const std::string suffix = k == 0 ? "" : "_" + std::to_string(k + 1);
                models.push_back(
                    meshObject(k == 0 ? "Modelo" : "Modelo " + std::to_string(k + 1),
                               out.mesh("lugar_" + std::to_string(placeIndex) + suffix, blocks[k].toMesh()),
                               slotMaterials()));
            }
            json& children = b.root["children"];
            // The models go in ahead of the place's other children.
            children.insert(children.begin(), models.begin(), models.end());
        }
        // Has to come before the next line, which copies the place into the tree; a change made to
        // b.root after that would be lost.
        coverShelters(b.root);
        addChild(lugares, b.root);
        // From the place's frame to the world: the foot is turned and moved, and the two yaws add
        // up.
        for (const auto& [at, yaw] : b.lamps)
            lampPosts.push_back({p.name, b.origin + rotateY(at, b.yaw), b.yaw + yaw, p.kind != "town"});
        ++placeIndex;
        ++report.places;
    }

    // Wild trees on open grass, batched in squares like the crops.
    {
        std::map<std::pair<int, int>, MeshBuilder> batches;
        // A grid of 26 m with each tree shifted by up to 9 m. Starting 20 m from the edge leaves
        // the shifted spots at least 11 m inside the map, so the lookup of the cell needs no
        // clamping.
        for (float z = f.origin + 20; z < -f.origin - 20; z += 26)
            for (float x = f.origin + 20; x < -f.origin - 20; x += 26) {
                const float jx = x + rng.range(-9, 9), jz = z + rng.range(-9, 9);
                // Broad noise with features about 400 m wide decides where trees stand together;
                // below 0.22 the land stays open.
                const float mask = fbm(desc.seed + 300, jx / 400.0f, jz / 400.0f, 3);
                if (mask < 0.22f) continue;
                const size_t k = f.at(static_cast<int>((jx - f.origin) / f.cell),
                                      static_cast<int>((jz - f.origin) / f.cell));
                // Keeps trees 10 m from a road's edge, off pads with their blended rims, and out
                // of the water and its lowest shore.
                if (f.roadDist[k] < 10 || f.wPad[k] > 0.01f || f.h[k] < desc.waterLevel + 1.5f) continue;
                bool clear = true;
                // Each entry is a centre and half sizes along the world's axes, widened here by 10
                // m.
                for (const auto& [c, half] : keepClear)
                    clear =
                        clear && !(std::fabs(jx - c.x) < half.x + 10 && std::fabs(jz - c.y) < half.y + 10);
                if (!clear) continue;
                auto& m = batches.try_emplace(vegetationTile(f, jx, jz), SlotCount).first->second;
                treeInto(m, {jx, f.height(jx, jz) - 0.3f, jz}, rng.range(7, 12), rng.range(2.5f, 4.0f),
                         false);
                ++report.trees;
            }
        json veg = {{"name", "Vegetacao"}, {"children", json::array()}};
        const std::vector<std::string> treeMats = {"Materiais/Casca", "Materiais/Folhas"};
        for (auto& [cell, m] : batches) {
            // treeInto fills slots 0 and 1 alone. Dropping the empty ones makes the mesh match its
            // list of two materials.
            m.lists.resize(2);
            json o = meshObject(
                "Arvores " + std::to_string(cell.first) + " " + std::to_string(cell.second),
                out.mesh("arvores_" + std::to_string(cell.first) + "_" + std::to_string(cell.second),
                         m.toMesh()),
                treeMats);
            o["layer"] = kVegetationLayer;
            addChild(veg, o);
        }
        for (auto& [cell, m] : crops) {
            // Plantation trees went into slots 0 and 1 (bark, leaves) alongside the crop rows.
            const std::string at = std::to_string(cell.first) + "_" + std::to_string(cell.second);
            json o =
                meshObject("Lavouras " + std::to_string(cell.first) + " " + std::to_string(cell.second),
                           out.mesh("lavouras_" + at, m.toMesh()),
                           {"Materiais/Casca", "Materiais/Folhas", "Materiais/Reboco", "Materiais/Tijolo",
                            "Materiais/Madeira", "Materiais/Telhado", "Materiais/Casca", "Materiais/Folhas",
                            "Materiais/Pintura", "Materiais/Lavoura"});
            o["layer"] = kVegetationLayer;
            addChild(veg, o);
        }
        addChild(root, veg);
    }
    // Where a dirt road begins, whichever end the truck comes in by, the wheels get dirty.
    {
        json dirt = object("TerraNasRodas", {0, 0, 0});
        int n = 0;
        for (const DenseRoad& r : roads) {
            if (r.desc->kind != RoadKind::Dirt || r.pts.size() < 8) continue;
            // About 20 m in from either end. With 8 points or more, both indices have a neighbour
            // on each side, which the zone's yaw below needs.
            for (size_t end : {static_cast<size_t>(5), r.pts.size() - 6}) {
                const Vector2 at = r.pts[end];
                json zone = trigger("Terra" + std::to_string(++n), {at.x, r.y[end] + 2, at.y}, {12, 4, 12});
                zone["rotation"] = vec({0, yawOf(r.pts[end + 1] - r.pts[end - 1]), 0});
                zone["components"].push_back({{"type", "Sujeira_Roda"},
                                              {"RodaSuja", std::string(kTex) + "/pneu_sujo.png"},
                                              {"Roda", "Materiais/Roda"}});
                addChild(dirt, zone);
            }
        }
        addChild(root, dirt);
    }
    addChild(root, lugares);
    addChild(root, accidentScenes(accidentSites(desc, roads, places, f)));
    addChild(root, originKiosk(f.height(0, 0)));
    // Housekeeping: the memory freed on the way goes back to the system every few seconds.
    addChild(root, {{"name", "Manutencao"}, {"components", json::array({{{"type", "GarbageCollect"}}})}});
    // Uses the lamps gathered from all places, so it has to follow the loop over them.
    addChild(root, nightLights(lampPosts, kTex));
    // Made from the finished dry group. The copies refer to the same mesh files, so nothing more
    // is written to disk.
    addChild(root, wetRoads(estradas));
    addChild(root, wetRoads(terra, "EstradasDeTerraMolhadas"));
    addChild(root, spawns);
    addChild(root, wet);

    // The GPS graph: two offset one-way lanes per two-way road, joined at the junction points.
    {
        game::RoadNetwork net;
        // Roads that meet share their junction point exactly, so a small radius will do, and the
        // two lanes of a road stay apart.
        net.spacing = 12;
        net.junctionRadius = 0.5f;
        json lanes = json::array(), trafficLanes = json::array();
        for (const DenseRoad& r : roads) {
            // Each stretch between two junctions becomes a lane of its own. Both ends of a road
            // count as junctions, so no stretch is left over.
            std::vector<size_t> cuts;
            for (size_t i = 0; i < r.pts.size(); ++i)
                if (r.junction[i]) cuts.push_back(i);
            const float laneOffset = laneOffsetOf(r);
            for (size_t c = 0; c + 1 < cuts.size(); ++c) {
                // Direction 0 follows the road's points and direction 1 runs through them
                // backwards; a one-way road has the first alone.
                for (int dir = 0; dir < (r.desc->oneWay ? 1 : 2); ++dir) {
                    game::RoadPolyline lane;
                    lane.name = r.desc->name + (dir ? " (volta)" : " (ida)");
                    lane.oneWay = true;
                    const size_t a = cuts[c], b = cuts[c + 1];
                    for (size_t s = 0; s <= b - a; ++s) {
                        const size_t i = dir ? b - s : a + s;
                        Vector2 p = r.pts[i];
                        // Inner points move to the right of travel. rightOf answers for the
                        // forward direction, so the way back takes the negative offset. The two
                        // end points stay on the centre line, where the lanes of the roads that
                        // meet there come together.
                        if (i != a && i != b) p = p + rightOf(r, i) * (dir ? -laneOffset : laneOffset);
                        lane.points.push_back({p.x, r.y[i] + 0.2f, p.y});
                    }
                    json pts = json::array();
                    for (const Vector3& p : lane.points) pts.push_back(vec(p));
                    lanes.push_back({{"road", r.desc->name}, {"points", pts}});
                    // The traffic gets the same lane with a speed, led through the side booths of
                    // a toll. The GPS graph and the plain lanes keep the course through the
                    // middle.
                    trafficLanes.push_back({{"road", r.desc->name},
                                            {"speed", trafficSpeed(*r.desc)},
                                            {"points", throughTollLanes(lane.points, places)}});
                    net.roads.push_back(std::move(lane));
                }
            }
        }
        // Before the graph is built, and with roads that already have their heights, as the ways
        // in end on the lane points made above.
        addGateWays(gateWays, f, net);
        game::RoadGraphResult g = game::RoadGraphBuilder::build(net);
        if (!g.ok()) {
            report.error = "road graph: " + g.error;
            return report;
        }
        if (std::string e =
                game::GraphFile::save((fs::path(paths.contentDir) / "gps/mapa.json").string(), g.points);
            !e.empty()) {
            report.error = e;
            return report;
        }
        ++out.files;
        // Two files with the same lanes in the same order: the plain course here, and the one for
        // traffic with speeds and toll lanes next.
        out.text(std::string(kMeshes) + "/faixas.json", json{{"lanes", lanes}}.dump(1) + "\n");
        out.text(std::string(kMeshes) + "/trafego.json", json{{"lanes", trafficLanes}}.dump(1) + "\n");
    }

    // The minimap: the ground's colours with hill shading, water and the roads, north up.
    {
        const int n = 1024;
        std::vector<unsigned char> px(static_cast<size_t>(n) * n * 4);
        const Color layer[kLayers] = {{0.45f, 0.62f, 0.3f, 1},
                                      {0.7f, 0.4f, 0.25f, 1},
                                      {0.55f, 0.55f, 0.52f, 1},
                                      {0.88f, 0.8f, 0.6f, 1},
                                      {0.55f, 0.53f, 0.5f, 1}};
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Row 0 is the northern edge, so z falls as j grows. On a map of 4096 m a pixel
                // covers 4 m, and the middle of pixel (0, 0) is at (-2046, 2046).
                const float wx = f.origin + (i + 0.5f) * desc.size / n,
                            wz = -f.origin - (j + 0.5f) * desc.size / n;
                // Kept one sample away from the edge, because the shading below reads the
                // neighbours on both sides in x.
                const int sx = std::clamp(static_cast<int>((wx - f.origin) / f.cell), 1, f.res - 2);
                const int sz = std::clamp(static_cast<int>((wz - f.origin) / f.cell), 1, f.res - 2);
                const size_t k = f.at(sx, sz);
                Color c = layer[Grass];
                const size_t a =
                    (static_cast<size_t>(std::min(sz, f.res - 2)) * (f.res - 1) + std::min(sx, f.res - 2)) *
                    kLayers;
                c = {0, 0, 0, 1};
                // Mixes the layer colours with the ground's own weights, which add up to 1, so the
                // map matches what the terrain shows.
                for (int l = 0; l < kLayers; ++l) c = c + layer[l] * t.alphamaps[a + static_cast<size_t>(l)];
                // Ground that falls towards +x is lightened and ground that rises that way is
                // darkened. A drop of 1 m between the two neighbours gives 1.15; the limits are
                // 0.7 and 1.2.
                const float shade =
                    std::clamp(1.0f + (f.h[f.at(sx - 1, sz)] - f.h[f.at(sx + 1, sz)]) * 0.15f, 0.7f, 1.2f);
                c = c * shade;
                // Water, roads and pads are painted over the ground in this order, so at a ferry
                // landing or a crossing the last one that applies wins.
                if (f.h[k] < desc.waterLevel) c = {0.25f, 0.45f, 0.7f, 1};
                if (f.roadKind[k] >= 0 && f.roadDist[k] < 3) {
                    const auto kind = static_cast<RoadKind>(f.roadKind[k]);
                    c = kind == RoadKind::Highway  ? Color{0.98f, 0.85f, 0.35f, 1}
                        : kind == RoadKind::Street ? Color{0.95f, 0.95f, 0.95f, 1}
                                                   : Color{0.8f, 0.5f, 0.3f, 1};
                }
                if (f.wPad[k] > 0.9f) c = {0.75f, 0.75f, 0.72f, 1};
                unsigned char* p = &px[(static_cast<size_t>(j) * n + i) * 4];
                p[0] = static_cast<unsigned char>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
                p[1] = static_cast<unsigned char>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
                p[2] = static_cast<unsigned char>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
                p[3] = 255;
            }
        if (std::string e = writePng((worldDir / "minimapa.png").string(), n, n, px); !e.empty()) {
            report.error = e;
            return report;
        }
        ++out.files;
        MeshBuilder q(1);
        const float s = desc.size / 2;
        q.quad(0, {-s, 0, -s}, {-s, 0, s}, {s, 0, s}, {s, 0, -s}, 1, 1);
        // The image's top row is north (+z): flip v so the texture lies the right way up.
        for (auto& uv : q.uv) uv.y = uv.y;
        // A plane the size of the whole map, 20 m below height zero. No materials are passed
        // because the renderer is replaced as a whole two lines on.
        json mini = meshObject("MinimapaChao", out.mesh("minimapa", q.toMesh()), {}, {0, -20, 0}, false);
        mini["layer"] = 9;
        mini["components"][1] = {
            {"type", "MeshRenderer"},
            {"castShadows", false},
            {"receiveShadows", false},
            {"materials", json::array({{{"shader", "Unlit/Texture"},
                                        {"mainTexture", std::string(kMeshes) + "/minimapa.png"}}})}};
        addChild(root, mini);
    }

    // The scene is written after everything it refers to, so a run that returned early with an
    // error leaves the template as it was.
    out.text("templates/mapa.json", root.dump(1) + "\n");
    report.files = out.files;
    // A failed mesh or text write comes to light here. The cleaning of the folder is skipped in
    // that case, so a run with such a failure does not delete files.
    if (!out.error.empty())
        report.error = out.error;
    else
        removeFilesNotWritten(worldDir.string());
    return report;
}

}  // namespace worldgen
