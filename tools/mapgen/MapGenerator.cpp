/*
 * Generates two maps as OBJ text with a matching material library. The sample map is a small scene
 * laid out by hand: path functions supply centre lines, shape helpers turn them into faces through
 * an ObjWriter, and each object is named and given its material before its faces are added. The
 * large map skips ObjWriter and streams numbered terrain tiles through BufferedFile until a byte
 * count is reached, so it has to track OBJ vertex numbers itself. Object names carry markers such
 * as _gencol_ or _light_. Nothing is random, so the same input repeats the same layout.
 */
#include "tools/mapgen/MapGenerator.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "tools/mapgen/ObjWriter.h"

namespace mapgen {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// The ring road: a rounded rectangle around the origin.
constexpr float kRingHalfX = 180, kRingHalfZ = 120, kRingRadius = 50, kRoadWidth = 10;
constexpr float kFlatHalf = 420;  // the terrain is flat inside this square, hilly outside
// The terrain grid reaches this far from the origin on each side, 1600 m across.
constexpr float kGroundHalf = 800;

// Eases from 0 at e0 to 1 at e1 with no slope at either end; values outside are clamped. A quarter
// of the way gives 0.25 * 0.25 * 2.5 = 0.156. e0 and e1 must differ.
float smoothstep(float e0, float e1, float x) {
    float t = engine::Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// The larger of |x| and |z| makes the flat area a square rather than a circle. The hills term
// stays between 6 and 22 m and fades in over the 220 m beyond kFlatHalf, so the terrain does not
// dip below zero.
float terrainHeight(float x, float z) {
    float edge = std::max(std::fabs(x), std::fabs(z));
    float hills = 14.0f + 8.0f * std::sin(x * 0.011f) * std::cos(z * 0.013f);
    return smoothstep(kFlatHalf, kFlatHalf + 220, edge) * hills;
}

// Points along the ring, counter-clockwise seen from above, first point repeated at the end.
std::vector<Vector3> ringPath() {
    std::vector<Vector3> path;
    // Centres of the corner arcs sit at x = ±130 and z = ±70. Each arc adds nine points over a
    // quarter turn, and the straights are simply the gap between one arc's last point and the next
    // arc's first: the first arc ends at (180, -70) and the second starts at (180, 70).
    const float sx = kRingHalfX - kRingRadius, sz = kRingHalfZ - kRingRadius;
    const Vector2 centres[4] = {{sx, -sz}, {sx, sz}, {-sx, sz}, {-sx, -sz}};
    for (int c = 0; c < 4; ++c) {
        float start = -kPi / 2 + c * kPi / 2;
        for (int k = 0; k <= 8; ++k) {
            float a = start + (kPi / 2) * k / 8.0f;
            path.push_back(
                {centres[c].x + kRingRadius * std::cos(a), 0, centres[c].y + kRingRadius * std::sin(a)});
        }
    }
    // ribbon() does not close a path by itself, so the repeated point supplies the last straight.
    path.push_back(path.front());
    return path;
}

// The dirt track from the ring's east side to the farm yard, a gentle S.
std::vector<Vector3> dirtPath() {
    std::vector<Vector3> path;
    for (int k = 0; k <= 16; ++k) {
        float t = k / 16.0f;
        // Starts at the ring road's outer edge, x = 185, and ends at x = 305. The easing holds z
        // still for the first and last 15 percent, so the track leaves and arrives straight;
        // halfway it is at (245, 40).
        float x = kRingHalfX + kRoadWidth / 2 + t * 120.0f;
        float z = 80.0f * smoothstep(0.15f, 0.85f, t);
        path.push_back({x, 0, z});
    }
    return path;
}

// A flat strip of `width` along `path` at `height`, facing up, with texture coordinates in metres/uvScale.
void ribbon(ObjWriter& w, const std::vector<Vector3>& path, float width, float height, float uvScale) {
    // Distance travelled so far, carried across segments so the texture runs on without a jump.
    // With uvScale 10, a 30 m segment covers three repeats.
    float along = 0;
    std::vector<std::pair<Vector3, Vector3>> edges;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The direction at a point is taken from its two neighbours, or from the single one at
        // either end. Each point gets one pair of edge points, which both adjoining strips share,
        // so bends show no gaps.
        Vector3 prev = path[i > 0 ? i - 1 : i], next = path[i + 1 < path.size() ? i + 1 : i];
        Vector3 dir = (next - prev).normalized();
        Vector3 side = Vector3::Cross(Vector3::up(), dir) * (width / 2);  // to the right of travel
        Vector3 p{path[i].x, height, path[i].z};
        edges.push_back({p - side, p + side});
    }
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        // Measured on the centre line, so both edges get the same v even where the outer one is
        // longer in a bend.
        float len = Vector3::Distance(path[i], path[i + 1]);
        const Vector3 up = Vector3::up();
        float v0 = along / uvScale, v1 = (along + len) / uvScale;
        // Left edge, right edge, going forward: front faces up.
        w.face({{edges[i].first, up, {0, v0}},
                {edges[i + 1].first, up, {0, v1}},
                {edges[i + 1].second, up, {1, v1}},
                {edges[i].second, up, {1, v0}}});
        along += len;
    }
}

// The yaw turns the box about its own centre. `centre` is the middle of the volume, so a box
// standing on the ground needs y at half its height.
void box(ObjWriter& w, const Vector3& centre, const Vector3& size, float yawDegrees, float uvScale = 4) {
    engine::Quaternion r = engine::Quaternion::Euler(0, yawDegrees, 0);
    Vector3 h = size * 0.5f;
    // Arguments are corner signs: for a 24 x 8 x 16 box without yaw, at(1, 1, 1) is the centre
    // plus (12, 4, 8).
    auto at = [&](float x, float y, float z) { return centre + r * Vector3{x * h.x, y * h.y, z * h.z}; };
    // Each face seen from outside, corners clockwise in the left-handed world.
    w.quad(at(-1, 1, -1), at(-1, 1, 1), at(1, 1, 1), at(1, 1, -1), uvScale);      // top
    w.quad(at(-1, -1, 1), at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), uvScale);  // bottom
    w.quad(at(-1, -1, -1), at(-1, 1, -1), at(1, 1, -1), at(1, -1, -1), uvScale);  // back (-z)
    w.quad(at(1, -1, 1), at(1, 1, 1), at(-1, 1, 1), at(-1, -1, 1), uvScale);      // front (+z)
    w.quad(at(-1, -1, 1), at(-1, 1, 1), at(-1, 1, -1), at(-1, -1, -1), uvScale);  // left (-x)
    w.quad(at(1, -1, -1), at(1, 1, -1), at(1, 1, 1), at(1, -1, 1), uvScale);      // right (+x)
}

// An upright prism (poles, trunks) with smooth sides.
void cylinder(ObjWriter& w, const Vector3& base, float radius, float height, int sides) {
    // k = sides comes round to the first point again, which closes the last side.
    auto ring = [&](int k, float y) {
        float a = 2 * kPi * k / sides;
        return Vector3{base.x + radius * std::cos(a), base.y + y, base.z + radius * std::sin(a)};
    };
    for (int k = 0; k < sides; ++k) {
        Vector3 b0 = ring(k, 0), b1 = ring(k + 1, 0), t0 = ring(k, height), t1 = ring(k + 1, height);
        // Normals point straight out from the axis at each edge, so neighbouring sides share them
        // and the shading shows no facets.
        Vector3 n0 = Vector3{b0.x - base.x, 0, b0.z - base.z}.normalized();
        Vector3 n1 = Vector3{b1.x - base.x, 0, b1.z - base.z}.normalized();
        float u0 = float(k) / sides, u1 = float(k + 1) / sides;
        w.face({{b0, n0, {u0, 0}}, {t0, n0, {u0, 1}}, {t1, n1, {u1, 1}}, {b1, n1, {u1, 0}}});
    }
    std::vector<MeshVertex> cap;
    // Angles grow counter-clockwise seen from above, so the cap is walked backwards to face up.
    // There is no bottom cap.
    for (int k = sides - 1; k >= 0; --k) cap.push_back({ring(k, height), Vector3::up(), {0.5f, 0.5f}});
    w.face(cap);
}

// A gable roof over a box of `size` whose top is at `eaves`.
void roof(ObjWriter& w, const Vector3& centre, const Vector3& size, float eaves, float rise) {
    // The roof overhangs the walls by 0.6 m all round, and the ridge runs along x. There is no yaw
    // parameter, so a caller with a turned building must pass the turned size.
    float hx = size.x / 2 + 0.6f, hz = size.z / 2 + 0.6f;
    Vector3 a{centre.x - hx, eaves, centre.z - hz}, b{centre.x + hx, eaves, centre.z - hz};
    Vector3 c{centre.x + hx, eaves, centre.z + hz}, d{centre.x - hx, eaves, centre.z + hz};
    Vector3 rBack{centre.x - hx, eaves + rise, centre.z}, rFront{centre.x + hx, eaves + rise, centre.z};
    w.quad(a, rBack, rFront, b, 3);  // south slope
    w.quad(c, rFront, rBack, d, 3);  // north slope
    w.face({{a, {-1, 0, 0}, {0, 0}}, {d, {-1, 0, 0}, {1, 0}}, {rBack, {-1, 0, 0}, {0.5f, 1}}});
    w.face({{c, {1, 0, 0}, {0, 0}}, {b, {1, 0, 0}, {1, 0}}, {rFront, {1, 0, 0}, {0.5f, 1}}});
}

// A grid of 20 x 20 cells, each 80 m wide. Grid lines fall at multiples of 80, so the mesh starts
// to rise just past 400, before kFlatHalf. What stands at y = 0 has to stay inside that.
void ground(ObjWriter& w) {
    constexpr int kCells = 20;
    const float step = 2 * kGroundHalf / kCells;
    auto point = [&](int i, int j) {
        float x = -kGroundHalf + i * step, z = -kGroundHalf + j * step;
        return Vector3{x, terrainHeight(x, z), z};
    };
    // Slope by central differences over 2 m: a rise of 0.5 m along x gives (-0.5, 2, 0) before
    // normalizing. It samples the height function, not the triangles, so adjacent cells agree on
    // the normal at a shared corner.
    auto normal = [&](int i, int j) {
        Vector3 p = point(i, j);
        float e = 1.0f;
        float dx = terrainHeight(p.x + e, p.z) - terrainHeight(p.x - e, p.z);
        float dz = terrainHeight(p.x, p.z + e) - terrainHeight(p.x, p.z - e);
        return Vector3{-dx, 2 * e, -dz}.normalized();
    };
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            auto corner = [&](int ci, int cj) {
                // Four texture repeats per cell, one every 20 m. The coordinates go on from cell
                // to cell, so no seams appear.
                return MeshVertex{point(ci, cj), normal(ci, cj), {ci * 4.0f, cj * 4.0f}};
            };
            w.face({corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j)});
        }
    }
}

// Pads to two digits for object names: 7 gives "07", 12 stays "12".
std::string two(int n) {
    std::string s = std::to_string(n);
    if (n < 10) s.insert(s.begin(), '0');
    return s;
}

// The names after newmtl must match the useMaterial() calls in generateSampleMap().
const char* kSampleMtl =
    "# Materials of the Rodovia sample map, generated by rodovia-mapgen.\n"
    "newmtl grama\nKd 0.33 0.52 0.24\n\n"
    "newmtl asfalto\nKd 0.22 0.22 0.24\n\n"
    "newmtl faixa\nKd 0.95 0.95 0.9\n\n"
    "newmtl terra\nKd 0.55 0.4 0.25\n\n"
    "newmtl parede\nKd 0.85 0.8 0.7\n\n"
    "newmtl telhado\nKd 0.6 0.25 0.18\n\n"
    "newmtl metal\nKd 0.55 0.57 0.6\n\n"
    "newmtl madeira\nKd 0.42 0.3 0.18\n\n"
    "newmtl lampada\nKd 1 0.93 0.7\n\n"
    "newmtl folhas\nKd 0.2 0.45 0.18\nd 1\n\n"
    "newmtl concreto\nKd 0.65 0.65 0.63\n\n"
    "newmtl minimapa\nKd 1 0.85 0.1\n";

}  // namespace

GeneratedMap generateSampleMap() {
    ObjWriter w(kSampleMtlName);

    w.beginObject("Terreno_gencol_");
    w.useMaterial("grama");
    ground(w);

    const std::vector<Vector3> ring = ringPath();
    w.beginObject("Estrada_gencol_");
    w.useMaterial("asfalto");
    // Flat layers are stacked by height to keep them from flickering into each other: dirt at
    // 0.02, asphalt at 0.03, dashes at 0.045, minimap routes at 0.06. A new layer needs a height
    // of its own.
    ribbon(w, ring, kRoadWidth, 0.03f, 10);

    // Centre-line dashes: 3 m painted, 9 m gap, a visual part with no marker at all.
    w.beginObject("Faixa_central");
    w.useMaterial("faixa");
    {
        float carried = 0;
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            Vector3 a = ring[i], b = ring[i + 1];
            float len = Vector3::Distance(a, b);
            Vector3 dir = (b - a) / len;
            Vector3 side = Vector3::Cross(Vector3::up(), dir) * 0.08f;
            // A dash is drawn only if its full 3 m fits in the segment, so none is bent across a
            // corner.
            for (float s = carried; s + 3 <= len; s += 12) {
                Vector3 p0 = a + dir * s, p1 = a + dir * (s + 3);
                p0.y = p1.y = 0.045f;
                w.quad(p0 - side, p1 - side, p1 + side, p0 + side);
                // Offset of the next dash measured from the start of the following segment.
                // Starting from 0 on a 140 m segment, the last dash begins at 132, leaving 132 +
                // 12 - 140 = 4.
                carried = s + 12 - len;
            }
            // Negative when the next dash would have begun in this segment but did not fit: with
            // 14 m, 0 + 12 - 14 = -2. That dash moves to the start of the next segment.
            if (carried < 0) carried = 0;
        }
    }

    const std::vector<Vector3> dirt = dirtPath();
    w.beginObject("Estrada_de_terra_dirt__gencol_");
    w.useMaterial("terra");
    ribbon(w, dirt, 7, 0.02f, 7);

    // Centre of a 60 m square yard at (335, 80). Its west edge is x = 305, exactly where
    // dirtPath() ends, so changing the track's length means moving the farm too.
    const Vector3 farm{kRingHalfX + kRoadWidth / 2 + 150, 0, 80};
    w.beginObject("Patio_fazenda_dirt__gencol_");
    w.useMaterial("terra");
    w.quad({farm.x - 30, 0.02f, farm.z - 30}, {farm.x - 30, 0.02f, farm.z + 30},
           {farm.x + 30, 0.02f, farm.z + 30}, {farm.x + 30, 0.02f, farm.z - 30}, 7);

    // The arch over the farm entrance, tagged "open"; no collider, trucks drive under it.
    const Vector3 gate = dirt.back();
    w.beginObject("Porteira_posopen_");
    w.useMaterial("madeira");
    // The posts stand 5 m either side of the track's last point, clear of the 7 m wide track. They
    // are 5.5 m tall, and the beam starts at 5.45 m so that it overlaps their tops.
    box(w, {gate.x, 2.75f, gate.z - 5}, {0.4f, 5.5f, 0.4f}, 0);
    box(w, {gate.x, 2.75f, gate.z + 5}, {0.4f, 5.5f, 0.4f}, 0);
    box(w, {gate.x, 5.7f, gate.z}, {0.5f, 0.5f, 10.8f}, 0);

    w.beginObject("Galpao_gencol_");
    w.useMaterial("parede");
    // The centre height of 4 is half of the 8 m walls, which puts the floor at 0 and the wall tops
    // at the eaves height given to roof().
    const Vector3 barn{farm.x + 8, 4, farm.z + 12}, barnSize{24, 8, 16};
    box(w, barn, barnSize, 0);
    w.useMaterial("telhado");
    roof(w, barn, barnSize, 8, 4);

    struct House {
        Vector3 centre;
        float yaw;
    };
    const House houses[] = {{{-60, 3, -20}, 0}, {{-20, 3, 25}, 90}, {{40, 3, -30}, 0}, {{85, 3, 30}, 90}};
    for (int i = 0; i < 4; ++i) {
        w.beginObject("Casa_" + two(i + 1) + "_gencol_");
        w.useMaterial("parede");
        box(w, houses[i].centre, {10, 6, 8}, houses[i].yaw);
        w.useMaterial("telhado");
        // roof() cannot turn, so a house at 90 degrees gets its x and z sizes swapped. This holds
        // only for yaws of 0 and 90.
        Vector3 size = houses[i].yaw == 0 ? Vector3{10, 6, 8} : Vector3{8, 6, 10};
        roof(w, houses[i].centre, size, 6, 2.5f);
    }

    // A ramp inside the ring, rising 3 m over 20 m.
    w.beginObject("Rampa_gencol_");
    w.useMaterial("concreto");
    {
        // a and b are the low edge, just above the ground; c and d are the top edge at x = -80,
        // from which the back wall drops straight down.
        Vector3 a{-100, 0.03f, -10}, b{-100, 0.03f, 10}, c{-80, 3, 10}, d{-80, 3, -10};
        w.quad(a, b, c, d, 4);                         // slope
        w.quad({-80, 0, -10}, d, c, {-80, 0, 10}, 4);  // back wall
        // The two triangular sides are wound in opposite directions so that each faces outward.
        w.face({{a, {0, 0, -1}, {0, 0}}, {d, {0, 0, -1}, {1, 1}}, {{-80, 0, -10}, {0, 0, -1}, {1, 0}}});
        w.face({{b, {0, 0, 1}, {0, 0}}, {{-80, 0, 10}, {0, 0, 1}, {1, 0}}, {c, {0, 0, 1}, {1, 1}}});
    }

    // Street lamps along the long straights, outside the road: pole and lamp head are separate parts so
    // the lamp's light sits in its head.
    int lamp = 0;
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 4; ++k) {
            ++lamp;
            // Lamps stand at x = -90, -30, 30 and 90, within the straights that span -130 to 130.
            // Numbers 01 to 04 are on the -z side, 05 to 08 on the +z side.
            float x = -90 + k * 60.0f;
            float z = side * (kRingHalfZ + kRoadWidth / 2 + 1.5f);
            w.beginObject("Poste_" + two(lamp) + "_gencol_");
            w.useMaterial("metal");
            cylinder(w, {x, 0, z}, 0.15f, 8, 6);
            w.beginObject("Luminaria_" + two(lamp) + "_light_");
            w.useMaterial("lampada");
            // Subtracting side * 1.2 shifts the head towards the road on either side of the ring.
            // On the +z side the pole is at 126.5 and the head spans 124.0 to 126.6, reaching 1 m
            // over the road edge at 125.
            box(w, {x, 8.1f, z - side * 1.2f}, {0.6f, 0.25f, 2.6f}, 0);
        }
    }

    // Trees: a trunk to hit and a crown of crossed cut-out cards.
    const Vector2 trees[] = {{-140, 0},  {-120, 40}, {-110, -45}, {0, 0},     {60, 10},   {120, -10},
                             {-40, -60}, {10, 60},   {280, 0},    {320, 130}, {260, 150}, {350, 40}};
    for (int i = 0; i < 12; ++i) {
        // The Vector2 list holds ground positions, so its y is the world's z. All of them lie on
        // the flat part, which is why the base height can be 0.
        Vector3 base{trees[i].x, 0, trees[i].y};
        w.beginObject("Tronco_" + two(i + 1) + "_gencol_");
        w.useMaterial("madeira");
        cylinder(w, base, 0.25f, 3, 6);
        w.beginObject("Copa_" + two(i + 1) + "_transparent_");
        w.useMaterial("folhas");
        for (int card = 0; card < 2; ++card) {
            // The second card is a quarter turn from the first, and each tree is turned 0.4
            // radians further than the one before so the crowns do not line up.
            float a = card * kPi / 2 + i * 0.4f;
            Vector3 d{2.2f * std::cos(a), 0, 2.2f * std::sin(a)};
            // The crown starts at 2.2 m, below the 3 m top of the trunk, so no gap shows between
            // them.
            Vector3 lo = base + Vector3{0, 2.2f, 0}, hi = base + Vector3{0, 7, 0};
            w.quad(lo - d, hi - d, hi + d, lo + d, 4.4f);  // both sides: cut-out cards are seen from anywhere
            w.quad(lo + d, hi + d, hi - d, lo - d, 4.4f);
        }
    }

    // What the minimap camera draws (layer 8): the routes, slightly above the roads.
    w.beginObject("Rota_minimap_");
    w.useMaterial("minimapa");
    // Drawn wider than the roads themselves, 14 m against 10 for the ring and 9 against 7 for the
    // track.
    ribbon(w, ring, kRoadWidth + 4, 0.06f, 10);
    ribbon(w, dirt, 9, 0.06f, 10);

    return {w.text(), kSampleMtl};
}

namespace {

// Collects text in memory and writes it in blocks of about 1 MiB. A write error is remembered
// rather than returned by put(), so callers can write freely and check once at close(). Calling
// close() is required: the destructor closes the file but does not write out what is still
// buffered.
class BufferedFile {
  public:
    explicit BufferedFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb"), &std::fclose) {
        // The spare 4096 bytes let a short append pass the flush limit without reallocating.
        buffer_.reserve(kFlush + 4096);
    }
    bool ok() const { return file_ != nullptr; }
    // Includes text still in the buffer, so it is the size produced so far, not the size on disk.
    std::uint64_t written() const { return written_ + buffer_.size(); }
    void put(std::string_view s) {
        buffer_.append(s);
        if (buffer_.size() >= kFlush) flush();
    }
    // Only appends; the buffer is drained by the next put(). Four fixed decimals and no locale, so
    // the decimal sign is always a point, as OBJ needs. The array leaves room for 26 digits before
    // the point.
    void number(float v) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
        buffer_.append(buf, end);
    }
    void integer(std::uint64_t v) {
        char buf[24];
        // The largest 64-bit value has 20 digits, so 24 bytes are enough.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        buffer_.append(buf, end);
    }
    bool flush() {
        if (!file_) return false;
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size())
            failed_ = true;
        // Counted even after a failed write, so writeLargeMap()'s loop still reaches its target
        // and ends when the disk is full.
        written_ += buffer_.size();
        buffer_.clear();
        return !failed_;
    }
    bool close() {
        // flush() returns false without a file, which keeps fflush() from being called on null.
        // Flushing before the file is released brings out late errors that the deleter would drop.
        bool good = flush() && std::fflush(file_.get()) == 0;
        file_.reset();
        return good && !failed_;
    }

  private:
    static constexpr std::size_t kFlush = 1u << 20;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::string buffer_;
    std::uint64_t written_ = 0;
    bool failed_ = false;
};

}  // namespace

// The target is a minimum: size is checked between tiles, so the file ends after the tile that
// reaches it, and a target of 0 leaves just the header. On failure `error` is set and partly
// written files remain.
bool writeLargeMap(const std::string& objPath, std::uint64_t targetBytes, std::string& error) {
    namespace fs = std::filesystem;
    // For "maps/big.obj" this is "big.mtl" in the same folder. The OBJ refers to it by bare name,
    // so the two must stay together.
    const std::string mtlName = fs::path(objPath).stem().string() + ".mtl";
    const std::string mtlPath = (fs::path(objPath).parent_path() / mtlName).string();
    {
        BufferedFile mtl(mtlPath);
        if (!mtl.ok()) {
            error = "não foi possível criar " + mtlPath;
            return false;
        }
        mtl.put(
            "newmtl grama\nKd 0.33 0.52 0.24\nnewmtl terra\nKd 0.55 0.4 0.25\nnewmtl asfalto\nKd 0.2 0.2 "
            "0.2\n");
        if (!mtl.close()) {
            error = "não foi possível escrever " + mtlPath;
            return false;
        }
    }
    BufferedFile out(objPath);
    if (!out.ok()) {
        error = "não foi possível criar " + objPath;
        return false;
    }
    out.put("# Large synthetic map for reader benchmarks, generated by rodovia-mapgen.\nmtllib ");
    out.put(mtlName);
    out.put("\n");
    // Each tile has 25 x 25 = 625 vertices spaced 2 m apart. The cell count must be divisible by 3
    // for the material bands to come out equal.
    constexpr int kCells = 24;
    constexpr float kTile = 48.0f;
    constexpr int kTilesPerRow = 64;
    const char* markers[] = {"_gencol_", "_dirt__gencol_", "", "_gencol_", "_minimap_", "_light_"};
    const char* materials[] = {"grama", "terra", "asfalto"};
    std::uint64_t base = 0;  // vertices written before this tile
    for (int tile = 0; out.written() < targetBytes; ++tile) {
        // Tiles fill rows of 64: tile 65 is column 1 of row 1, with its origin at (48, 48).
        const float ox = (tile % kTilesPerRow) * kTile, oz = (tile / kTilesPerRow) * kTile;
        out.put("o Bloco_");
        out.integer(static_cast<std::uint64_t>(tile));
        out.put(markers[tile % 6]);
        out.put("\n");
        // Takes world coordinates, not tile ones, so neighbouring tiles have the same height along
        // their common edge.
        auto height = [&](float x, float z) { return 3.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f); };
        for (int j = 0; j <= kCells; ++j) {
            for (int i = 0; i <= kCells; ++i) {
                float x = ox + i * (kTile / kCells), z = oz + j * (kTile / kCells);
                out.put("v ");
                out.number(x);
                out.put(" ");
                out.number(height(x, z));
                out.put(" ");
                out.number(z);
                out.put("\n");
            }
        }
        for (int j = 0; j <= kCells; ++j) {
            for (int i = 0; i <= kCells; ++i) {
                out.put("vt ");
                out.number(float(i) / kCells);
                out.put(" ");
                out.number(float(j) / kCells);
                out.put("\n");
            }
        }
        for (int j = 0; j <= kCells; ++j) {
            for (int i = 0; i <= kCells; ++i) {
                float x = ox + i * (kTile / kCells), z = oz + j * (kTile / kCells);
                // Exact slopes of height(): 3 * 0.05 = 0.15 and 3 * 0.04 = 0.12. Changing the
                // height formula means changing these too.
                float dx = 0.15f * std::cos(x * 0.05f) * std::cos(z * 0.04f);
                float dz = -0.12f * std::sin(x * 0.05f) * std::sin(z * 0.04f);
                Vector3 n = Vector3{-dx, 1, -dz}.normalized();
                out.put("vn ");
                out.number(n.x);
                out.put(" ");
                out.number(n.y);
                out.put(" ");
                out.number(n.z);
                out.put("\n");
            }
        }
        const std::uint64_t row = kCells + 1;
        for (int band = 0; band < 3; ++band) {
            out.put("usemtl ");
            // The starting material shifts with the tile: tile 0 runs grama, terra, asfalto, and
            // tile 1 runs terra, asfalto, grama.
            out.put(materials[(tile + band) % 3]);
            out.put("\n");
            // The bands cover cell rows 0 to 7, 8 to 15 and 16 to 23.
            for (int j = band * kCells / 3; j < (band + 1) * kCells / 3; ++j) {
                for (int i = 0; i < kCells; ++i) {
                    // OBJ numbers vertices from 1 across the whole file, hence `base` and the + 1.
                    // In tile 0, the cell at j = 1, i = 0 starts at 0 + 25 + 0 + 1 = 26.
                    std::uint64_t a = base + j * row + i + 1;
                    std::uint64_t corners[4] = {a, a + 1, a + row + 1, a + row};
                    out.put("f");
                    for (std::uint64_t c : corners) {
                        out.put(" ");
                        // One number serves position, texture coordinate and normal, because the
                        // three lists are written in the same order with the same length. An extra
                        // entry in one of them would shift the rest.
                        out.integer(c);
                        out.put("/");
                        out.integer(c);
                        out.put("/");
                        out.integer(c);
                    }
                    out.put("\n");
                }
            }
        }
        // Moves past this tile's 625 vertices, so tile 1 begins at vertex 626.
        base += row * row;
    }
    // Write errors from the whole loop surface here.
    if (!out.close()) {
        error = "não foi possível escrever " + objPath;
        return false;
    }
    return true;
}

}  // namespace mapgen
