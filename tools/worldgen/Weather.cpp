/*
 * Builds the map's weather pieces in two forms: scene JSON handed back to the caller and PNG
 * pictures written to disk. nightLights, wetRoads and weatherMaterials return objects that refer
 * to one another by scene path and material name, so the strings here have to agree with those
 * used where the map is put together. The three picture writers fill an RGBA buffer pixel by
 * pixel, hand it to writePng, stop at the first error and add a path to `written` after each
 * success. Their randomness comes from fixed seeds, so repeated runs draw the same drops and
 * clouds.
 */
#include "Weather.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Geometry.h"
#include "Textures.h"

namespace worldgen {

using engine::Color;
using engine::Vector3;
using json = nlohmann::json;

namespace {

// The components go in as they are; unlike WorldBuilder's vec, nothing is rounded here.
json vec3(const Vector3& v) {
    return json::array({v.x, v.y, v.z});
}

// The material data carries the name as well as the object around it. The object's name is the one
// a path such as Materiais/Lampada refers to.
json materialObject(const std::string& name, json m) {
    m["name"] = name;
    return {{"name", name}, {"components", json::array({{{"type", "MaterialAsset"}, {"material", m}}})}};
}

// Small deterministic random numbers for the drop pictures.
struct Lcg {
    uint32_t s;
    float unit() {
        // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus. Dropping
        // the low 8 bits leaves a 24-bit number, which a float holds exactly, so the result starts
        // at 0 and stays below 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

}  // namespace

// Each post is named after its place plus a running number, and the components are given their
// light and beam as paths spelled from that name. Renaming the group, Luz or Feixe means changing
// those strings too.
json nightLights(const std::vector<LampPost>& lamps, const std::string& tex) {
    json group = {{"name", "LuzesNoite"}, {"active", false}, {"children", json::array()}};
    json shafts = json::array();
    int k = 0;
    for (const LampPost& l : lamps) {
        const std::string name = "Poste_" + l.place + "_" + std::to_string(k++);
        // The lamp head in the post's frame: 1.3 m out along the arm and 7.75 m up. The post
        // object carries no rotation, so the yaw is applied here; at yaw 90 the arm reaches along
        // -z.
        const Vector3 head = rotateY({1.3f, 7.75f, 0}, l.yaw);
        // Inactive, at intensity 0 and turned to shine straight down; the LuzesMapa component on
        // the post is handed its path.
        json light = {{"name", "Luz"},
                      {"active", false},
                      {"position", vec3(head)},
                      {"rotation", json::array({90, 0, 0})},
                      {"components", json::array({{{"type", "Light"},
                                                   {"lightType", "Spot"},
                                                   {"intensity", 0},
                                                   {"range", 40},
                                                   {"spotAngle", 135},
                                                   {"color", json::array({1.0, 0.8, 0.52, 1})}}})}};
        json bulb = {
            {"name", "Lampada"},
            {"position", vec3(head + Vector3{0, 0.05f, 0})},
            {"rotation", json::array({0, l.yaw, 0})},
            {"scale", json::array({1.1, 0.08, 0.3})},
            {"components", json::array({{{"type", "MeshFilter"}, {"primitive", "Cube"}},
                                        {{"type", "MeshRenderer"},
                                         {"castShadows", false},
                                         {"sharedMaterials", json::array({"Materiais/Lampada"})}}})}};
        json children = json::array({light, bulb});
        // The yards' and stations' lamps throw a beam down through the night air, seen from afar and
        // fading as the camera comes close; the town's street lamps do without.
        if (l.beam) {
            const std::string path = "LuzesNoite/" + name + "/Feixe";
            children.push_back(
                {{"name", "Feixe"},
                 {"position", vec3(head - Vector3{0, 3.9f, 0})},
                 {"scale", json::array({3.2, 3.9, 3.2})},
                 {"components",
                  json::array({{{"type", "MeshFilter"}, {"primitive", "Cylinder"}},
                               {{"type", "MeshRenderer"},
                                {"castShadows", false},
                                {"receiveShadows", false},
                                {"materials", json::array({{{"shader", "Particles/Additive"},
                                                            {"mainTexture", tex + "/feixe.png"},
                                                            {"color", json::array({1, 1, 1, 0})}}})}},
                               {{"type", "LightShaft"}, {"startDistance", 30}, {"fadeSpeed", 1.5}}})}});
            // Collected along the way so that the one LightManager on the group can list the
            // beams; a post without a beam leaves no entry.
            shafts.push_back(path);
        }
        // The zone the player's light sensor meets: about a hundred metres each way with the sensor.
        json post = {
            {"name", name},
            {"position", vec3(l.base)},
            {"components", json::array({{{"type", "BoxCollider"},
                                         {"isTrigger", true},
                                         {"center", json::array({0, 5, 0})},
                                         {"size", json::array({60, 20, 60})}},
                                        {{"type", "LuzesMapa"}, {"Luz", "LuzesNoite/" + name + "/Luz"}}})},
            {"children", children}};
        group["children"].push_back(post);
    }
    group["components"] = json::array({{{"type", "LightManager"}, {"lighShaft", shafts}}});
    return group;
}

// Looks at the place's direct children alone and goes by the exact name, so a shelter volume has
// to hang right under the place.
void coverShelters(json& place) {
    for (json& c : place["children"])
        if (c.value("name", "") == "AbrigoChuva") c["components"].push_back({{"type", "DesativaChuva"}});
}

// Copies every road piece by value, so the dry group stays as it was, and the copies keep pointing
// at the same mesh files. A group without children gives an empty wet group.
json wetRoads(const json& estradas, const std::string& name) {
    json wet = {{"name", name}, {"active", false}, {"children", json::array()}};
    for (json piece : estradas.value("children", json::array())) {
        // Materials are switched by name: Materiais/Rodovia becomes Materiais/RodoviaMolhada. Each
        // material used on a road therefore needs a partner with that ending in weatherMaterials.
        for (json& c : piece["components"])
            if (c.value("type", "") == "MeshRenderer")
                for (json& m : c["sharedMaterials"]) m = m.get<std::string>() + "Molhada";
        wet["children"].push_back(piece);
    }
    return wet;
}

std::vector<json> weatherMaterials(const std::string& tex) {
    // The normal map is found by adding _n to the texture's name, so a texture used here has to
    // come with one.
    auto wet = [&](const std::string& name, const std::string& texture, const Color& c, float gloss,
                   float reflection) {
        return materialObject(name, {{"shader", "Standard"},
                                     {"mainTexture", tex + "/" + texture + ".png"},
                                     {"normalMap", tex + "/" + texture + "_n.png"},
                                     {"color", json::array({c.r, c.g, c.b, c.a})},
                                     {"glossiness", gloss},
                                     {"reflection", reflection}});
    };
    return {
        wet("RodoviaMolhada", "rodovia", {0.62f, 0.64f, 0.68f, 1}, 0.8f, 0.55f),
        wet("RuaMolhada", "asfalto_gasto", {0.62f, 0.64f, 0.68f, 1}, 0.78f, 0.5f),
        wet("TerraMolhada", "terra", {0.62f, 0.52f, 0.47f, 1}, 0.55f, 0.18f),
        // The river runs muddy: the red earth it carries.
        materialObject("AguaAmarelada", {{"shader", "Standard"},
                                         {"mainTexture", tex + "/agua.png"},
                                         {"color", json::array({0.78f, 0.66f, 0.42f, 1})},
                                         {"glossiness", 0.85f},
                                         {"reflection", 0.35f}}),
        materialObject("Lampada", {{"shader", "Standard"},
                                   {"color", json::array({1.0, 0.95, 0.8, 1})},
                                   {"emission", json::array({1.6, 1.3, 0.8, 1})}}),
    };
}

// Paints one picture for all beams. Nothing is added to `written` unless the file was saved.
std::string writeBeamTexture(const std::string& dir, std::vector<std::string>& written,
                             const std::string& prefix) {
    // Bright under the lamp, thinning towards the ground and towards the beam's edges (u runs around it).
    const int w = 64, h = 64;
    std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float v = static_cast<float>(y) / (h - 1);  // 0 top row
            // Dividing by w - 1 gives the first and last column u = 0 and u = 1, where the cosine
            // is the same, so the picture closes around the beam without a seam.
            const float u = static_cast<float>(x) / (w - 1);
            // Two full waves around the beam, swinging between 0.1 and 1.
            const float around = 0.55f + 0.45f * std::cos(u * 4 * 3.14159265f);
            // The top row peaks at 0.16 and the bottom row is black. At the brightest spot the
            // bytes come out as 41, 35 and 24, a faint warm tint.
            const float b = 0.16f * std::pow(1 - v, 1.6f) * around;
            unsigned char* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
            p[0] = static_cast<unsigned char>(std::lround(std::min(1.0f, b * 1.0f) * 255));
            p[1] = static_cast<unsigned char>(std::lround(std::min(1.0f, b * 0.85f) * 255));
            p[2] = static_cast<unsigned char>(std::lround(std::min(1.0f, b * 0.6f) * 255));
            p[3] = 255;
        }
    if (std::string e = writePng(dir + "/feixe.png", w, h, rgba); !e.empty()) return e;
    written.push_back(prefix + "/feixe.png");
    return "";
}

std::string writeRainFrames(const std::string& dir, std::vector<std::string>& written,
                            const std::string& prefix) {
    // The drops are laid out once before the frame loop and repeated in each frame; the runners
    // alone change place, so the sequence reads as water running over still drops.
    const int w = 256, h = 128;
    // Drops sit still on the glass; now and then one runs down a lane, a few lanes at a time.
    struct Drop {
        float x, y, r;
    };
    Lcg rng{20261226u};
    std::vector<Drop> drops;
    // A braced list is evaluated from left to right, so the draws fall in the order x, y, r. A
    // plain function call would not promise that order and could change the picture.
    for (int i = 0; i < 260; ++i) drops.push_back({rng.unit() * w, rng.unit() * h, 0.8f + 2.4f * rng.unit()});
    struct Runner {
        // Speed is in pixels per frame, between 10 and 18.
        float x, y0, speed, r;
    };
    std::vector<Runner> runners;
    for (int i = 0; i < 14; ++i)
        runners.push_back({rng.unit() * w, rng.unit() * h, 10 + 8 * rng.unit(), 1.8f + 1.4f * rng.unit()});
    for (int f = 0; f < kRainFrames; ++f) {
        // `a` holds how opaque the water is and `lit` how bright its highlight, one value per
        // pixel, both starting at zero for each frame.
        std::vector<float> a(static_cast<size_t>(w * h), 0.0f), lit(static_cast<size_t>(w * h), 0.0f);
        auto splat = [&](float cx, float cy, float r) {
            for (int y = std::max(0, static_cast<int>(cy - r - 1));
                 y <= std::min(h - 1, static_cast<int>(cy + r + 1)); ++y)
                for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                    // Columns wrap around, so a drop on the left edge continues on the right: x =
                    // -3 becomes 253. The distance still uses the unwrapped x. Rows are clipped
                    // instead.
                    const int wx = (x % w + w) % w;
                    const float dx = (static_cast<float>(x) - cx) / r, dy = (static_cast<float>(y) - cy) / r;
                    const float d2 = dx * dx + dy * dy;
                    if (d2 > 1) continue;
                    const size_t k = static_cast<size_t>(y * w + wx);
                    // The larger value wins rather than the sum, so overlapping drops do not build
                    // up. A drop is 0.55 opaque in the middle and half that at its rim.
                    a[k] = std::max(a[k], 0.55f * (1 - d2 * 0.5f));
                    // A highlight at the top left of each drop, as the sky catches it.
                    const float hx = dx + 0.35f, hy = dy + 0.35f;
                    // Brightest at 0.35 of the radius up and left of the middle, and gone half a
                    // radius away from there.
                    lit[k] = std::max(lit[k], std::max(0.0f, 1 - (hx * hx + hy * hy) * 4));
                }
        };
        for (const Drop& d : drops) splat(d.x, d.y, d.r);
        for (const Runner& r : runners) {
            // Wraps from the bottom to the top: a runner at 120 with speed 12 stands at 132 - 128
            // = 4 in the next frame.
            const float y = std::fmod(r.y0 + r.speed * static_cast<float>(f), static_cast<float>(h));
            // The trail is a string of drops reaching up to 14 pixels upwards, shrinking towards
            // 0.45 of the runner's radius. Parts above the picture are clipped by splat.
            for (float t = 0; t < 14; t += 0.7f) splat(r.x, y - t, r.r * (0.45f + 0.55f * (1 - t / 14)));
        }
        std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4));
        for (size_t k = 0; k < a.size(); ++k) {
            const float v = 0.78f + 0.22f * lit[k];
            rgba[k * 4 + 0] = static_cast<unsigned char>(std::lround(v * 235));
            rgba[k * 4 + 1] = static_cast<unsigned char>(std::lround(v * 242));
            rgba[k * 4 + 2] = static_cast<unsigned char>(std::lround(v * 250));
            // The highlight adds opacity only where there is water. At its centre 0.483 + 0.4
            // gives 0.883, stored as 225.
            rgba[k * 4 + 3] = static_cast<unsigned char>(
                std::lround(std::clamp(a[k] + 0.4f * lit[k] * (a[k] > 0), 0.0f, 1.0f) * 255));
        }
        const std::string file = "chuva_vidro_" + std::to_string(f) + ".png";
        if (std::string e = writePng(dir + "/" + file, w, h, rgba); !e.empty()) return e;
        written.push_back(prefix + "/" + file);
    }
    return "";
}

namespace {

// Value noise on an unbounded plane, for clouds seen in perspective.
float hashNoise(int x, int y, uint32_t seed) {
    // Casting negative coordinates to unsigned wraps in a defined way, so points on either side of
    // zero hash alike well. The low 16 bits give a value from 0 to 1, both included.
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Five layers of noise, each half as strong and about twice as fine as the one before. The
// strengths add up to 1.9375, and dividing by that sum brings the result back to 0 to 1.
float planeNoise(float x, float y, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < 5; ++o) {
        // floor and not a plain cast, because a cast would round -0.3 to 0 and mirror the pattern
        // around the axes.
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float tx = x - x0, ty = y - y0;
        // Eases the blend so that its slope is zero at the lattice points and no creases show
        // between cells.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        const uint32_t s = seed + static_cast<uint32_t>(o) * 7919u;
        const float a = hashNoise(x0, y0, s), b = hashNoise(x0 + 1, y0, s), c = hashNoise(x0, y0 + 1, s),
                    d = hashNoise(x0 + 1, y0 + 1, s);
        sum += amp * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty);
        norm += amp;
        amp *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / norm;  // 0…1
}

struct SkyLookPicture {
    const char* file;
    Color top, horizon, ground, cloudLit, cloudShade;
    float cover;  // share of the sky under cloud, 0…1
    uint32_t seed;
};

}  // namespace

// Each pixel is turned into a viewing direction, coloured by height above the horizon, and above
// it covered with cloud. Clouds are looked up from the sine and cosine of the azimuth, so the left
// and right edges of the picture meet.
std::string writeSkyPanoramas(const std::string& dir, std::vector<std::string>& written,
                              const std::string& prefix) {
    const SkyLookPicture looks[] = {
        {"ceu_sol_1.png",
         {0.26f, 0.46f, 0.80f, 1},
         {0.72f, 0.80f, 0.88f, 1},
         {0.37f, 0.35f, 0.33f, 1},
         {0.98f, 0.98f, 0.97f, 1},
         {0.70f, 0.74f, 0.80f, 1},
         0.3f,
         11},
        {"ceu_sol_2.png",
         {0.30f, 0.50f, 0.82f, 1},
         {0.76f, 0.82f, 0.88f, 1},
         {0.37f, 0.35f, 0.33f, 1},
         {0.96f, 0.96f, 0.95f, 1},
         {0.62f, 0.66f, 0.72f, 1},
         0.52f,
         23},
        {"ceu_chuva.png",
         {0.42f, 0.45f, 0.50f, 1},
         {0.60f, 0.62f, 0.65f, 1},
         {0.30f, 0.30f, 0.30f, 1},
         {0.58f, 0.60f, 0.63f, 1},
         {0.32f, 0.34f, 0.38f, 1},
         0.92f,
         37},
        // A rainy night: low cloud lit faintly from below, no stars.
        {"ceu_noite_chuva.png",
         {0.015f, 0.018f, 0.026f, 1},
         {0.05f, 0.055f, 0.07f, 1},
         {0.02f, 0.02f, 0.025f, 1},
         {0.07f, 0.075f, 0.09f, 1},
         {0.025f, 0.028f, 0.036f, 1},
         0.95f,
         41},
    };
    const int w = 1024, h = 512;
    const float pi = 3.14159265f;
    for (const SkyLookPicture& k : looks) {
        std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; ++y) {
            // Row 0 is the zenith (the loader turns the picture so its top is v = 1).
            const float elevation = (0.5f - (static_cast<float>(y) + 0.5f) / h) * pi;
            const float up = std::sin(elevation);
            for (int x = 0; x < w; ++x) {
                const float azimuth = ((static_cast<float>(x) + 0.5f) / w - 0.5f) * 2 * pi;
                Color c;
                if (up >= 0) {
                    const float t = std::pow(std::clamp(up, 0.0f, 1.0f), 0.6f);
                    c = Color::Lerp(k.horizon, k.top, t);
                    // Close to the horizon the distance along the cloud plane grows without limit,
                    // so the lowest strip is left without cloud.
                    if (up > 0.015f) {
                        // The cloud deck seen in perspective: a plane above, thinning into haze far off.
                        const float along = std::cos(elevation) / up;
                        const float px = std::sin(azimuth) * along * 1.6f,
                                    pz = std::cos(azimuth) * along * 1.6f;
                        const float n = planeNoise(px + 100, pz + 100, k.seed);
                        // `cover` sets the threshold: at 0.3 the noise has to exceed 0.7 before
                        // any cloud shows, at 0.92 anything above 0.08 counts and the deck is
                        // closed from about 0.39.
                        const float density = std::clamp((n - (1 - k.cover)) * 3.2f, 0.0f, 1.0f);
                        // A finer pattern with its own seed, so light and dark patches do not
                        // follow the clouds' outlines.
                        const float shade = planeNoise(px * 2 + 40, pz * 2 + 40, k.seed + 5);
                        const Color cloud = Color::Lerp(k.cloudShade, k.cloudLit,
                                                        std::clamp(shade * 1.4f - 0.1f, 0.0f, 1.0f));
                        // Fades the deck in from the horizon and reaches full strength at up =
                        // 1/6, a little under 10 degrees.
                        const float haze = std::clamp(up * 6, 0.0f, 1.0f);
                        c = Color::Lerp(c, cloud, density * haze);
                    }
                } else {
                    c = Color::Lerp(k.horizon, k.ground, std::clamp(-up * 6, 0.0f, 1.0f));
                }
                unsigned char* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
                p[0] = static_cast<unsigned char>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
                p[1] = static_cast<unsigned char>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
                p[2] = static_cast<unsigned char>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
                p[3] = 255;
            }
        }
        if (std::string e = writePng(dir + "/" + k.file, w, h, rgba); !e.empty()) return e;
        written.push_back(prefix + "/" + k.file);
    }
    return "";
}

}  // namespace worldgen
