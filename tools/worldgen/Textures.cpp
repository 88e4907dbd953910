/*
 * Paints the world's surface textures from noise and formulas, and draws road signs with text from
 * a font file. In writeTextures, each painter function returns colour, alpha and height for a
 * point; paint samples it over the image, derives a normal map from the heights and saves both
 * pictures. The first failure stops the remaining textures and is handed back in the result. Signs
 * are drawn straight into an Image instead, but all pictures end in savePng, which encodes in
 * memory and leaves the disk to writeFileAtomically.
 */
#include "Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "FileOut.h"
#include "Geometry.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace worldgen {

namespace {

constexpr int kSize = 256;

struct Texel {
    float r, g, b, a, h;  // colour 0…1, alpha, height for the normal map
};

// Eight-bit RGBA pixels, row after row without padding, starting out fully transparent. set clamps
// colours but not coordinates, so x and y must lie inside the image.
struct Image {
    int w, h;
    std::vector<uint8_t> rgba;
    Image(int width, int height) : w(width), h(height), rgba(static_cast<size_t>(width) * height * 4, 0) {}
    void set(int x, int y, float r, float g, float b, float a = 1) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>(std::lround(std::clamp(r, 0.0f, 1.0f) * 255));
        p[1] = static_cast<uint8_t>(std::lround(std::clamp(g, 0.0f, 1.0f) * 255));
        p[2] = static_cast<uint8_t>(std::lround(std::clamp(b, 0.0f, 1.0f) * 255));
        p[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
};

// The encoder's output callback; context is the byte vector that savePng passes in.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Encoding to memory first lets the file writer compare the finished bytes with those on disk.
// Returns an error text, empty on success.
std::string savePng(const std::string& path, const Image& img) {
    std::vector<uint8_t> bytes;
    if (!stbi_write_png_to_func(appendBytes, &bytes, img.w, img.h, 4, img.rgba.data(), img.w * 4))
        return "cannot encode " + path;
    return writeFileAtomically(path, bytes.data(), bytes.size());
}

// Tileable noise: the lattice wraps every `period` cells.
float tileNoise(unsigned seed, float u, float v, int period, int octaves) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // The cell count doubles with each octave, for example 4, 8, 16, and stays a whole number,
        // so each octave closes on itself at u or v = 1.
        const int p = period << o;
        const float x = u * p, y = v * p;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float tx = x - x0, ty = y - y0;
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        auto L = [&](int ix, int iy) {
            // The second modulo handles negative indices: with p = 4, −1 becomes 3, and 4 becomes
            // 0, which joins the opposite edges.
            ix = ((ix % p) + p) % p;
            iy = ((iy % p) + p) % p;
            // Sampling halfway between lattice points averages four of them, so values gather
            // nearer zero than those of valueNoise at whole coordinates.
            return valueNoise(seed + o * 7919u, static_cast<float>(ix) + 0.5f, static_cast<float>(iy) + 0.5f);
        };
        const float a = L(x0, y0), b = L(x0 + 1, y0), c = L(x0, y0 + 1), d = L(x0 + 1, y0 + 1);
        sum += amp * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;  // −1…1
}

using Painter = std::function<Texel(float u, float v)>;

// Writes name.png and name_n.png. A path is added to the written list only after its file was
// saved, so after an error the list holds just what succeeded. A larger bump steepens the normals
// without touching the colours.
std::string paint(const std::string& dir, const std::string& prefix, const std::string& name,
                  const Painter& f, float bump, std::vector<std::string>& written) {
    Image colour(kSize, kSize), normal(kSize, kSize);
    std::vector<float> heights(static_cast<size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres, so u and v never reach exactly 0 or 1.
            const Texel t = f((x + 0.5f) / kSize, (y + 0.5f) / kSize);
            colour.set(x, y, t.r, t.g, t.b, t.a);
            heights[static_cast<size_t>(y) * kSize + x] = t.h;
        }
    // Neighbours wrap round (−1 reads 255, 256 reads 0), so the normal map has no seam where the
    // heights tile.
    auto H = [&](int x, int y) {
        x = (x + kSize) % kSize;
        y = (y + kSize) % kSize;
        return heights[static_cast<size_t>(y) * kSize + x];
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Image rows run top to bottom while v runs up: the y slope is taken with that in mind.
            const float dx = (H(x + 1, y) - H(x - 1, y)) * bump, dy = (H(x, y - 1) - H(x, y + 1)) * bump;
            // The normal leans away from rising ground. Flat ground stores 128, 128, 255; a height
            // difference of 0.1 across x at bump 3 gives dx = 0.3 and a red value of 91.
            Vector3 n = Vector3{-dx, -dy, 1.0f}.normalized();
            normal.set(x, y, n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f);
        }
    for (const auto& [img, suffix] : {std::pair<const Image*, const char*>{&colour, ""}, {&normal, "_n"}}) {
        const std::string file = name + suffix + ".png";
        if (std::string e = savePng((std::filesystem::path(dir) / file).string(), *img); !e.empty()) return e;
        written.push_back(prefix + "/" + file);
    }
    return "";
}

// Blends alpha and height along with colour, so a painted line also changes the relief. t is not
// clamped here.
Texel mix(const Texel& a, const Texel& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t,
            a.h + (b.h - a.h) * t};
}

// worn scales only the broad patches and only in the colour; the relief comes from the finer
// noises. It uses seed to seed + 2, which callers must keep free for it.
Texel asphalt(unsigned seed, float u, float v, float worn) {
    const float n = tileNoise(seed, u, v, 32, 3), grain = tileNoise(seed + 1, u, v, 128, 1);
    const float patch = tileNoise(seed + 2, u, v, 4, 2) * worn;
    const float g = 0.24f + 0.05f * n + 0.05f * grain + 0.06f * patch;
    return {g, g, g * 1.03f, 1, 0.5f + 0.3f * grain + 0.2f * n};
}

}  // namespace

// rgba must hold width × height × 4 bytes, because it replaces the image's buffer and is read with
// that row length.
std::string writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    Image img(width, height);
    img.rgba = rgba;
    return savePng(path, img);
}

TextureSet writeTextures(const std::string& dir, const std::string& prefix, unsigned seed) {
    TextureSet out;
    // This overload throws when the folder cannot be made, so that failure does not arrive through
    // out.error.
    std::filesystem::create_directories(dir);
    // Once an error is set, later calls do nothing, which preserves the first message.
    auto run = [&](const std::string& name, const Painter& f, float bump) {
        if (out.error.empty()) out.error = paint(dir, prefix, name, f, bump, out.written);
    };
    // Ground detail: near white so the terrain's layer colours tint it.
    run(
        "terreno",
        [&](float u, float v) {
            const float n = tileNoise(seed + 10, u, v, 16, 4), s = tileNoise(seed + 11, u, v, 64, 2);
            // The weights keep the grey between 0.64 and 1, so it only darkens a tint a little.
            const float g = 0.82f + 0.12f * n + 0.06f * s;
            return Texel{g, g, g, 1, 0.5f + 0.5f * n};
        },
        3.0f);
    run(
        "asfalto", [&](float u, float v) { return asphalt(seed + 20, u, v, 0.2f); }, 2.0f);
    run(
        "asfalto_gasto", [&](float u, float v) { return asphalt(seed + 30, u, v, 1.0f); }, 2.0f);
    // The highway ribbon: u across the whole width (shoulder, edge line, two lanes with the yellow
    // centre dashes, edge line, shoulder), v along 12 m.
    run(
        "rodovia",
        [&](float u, float v) {
            Texel t = asphalt(seed + 40, u, v, 0.3f);
            // Distance from the centre line, 0 to 0.5, so one test covers both sides of the road.
            const float d = std::fabs(u - 0.5f);
            if (d > 0.39f) t = mix(t, Texel{0.36f, 0.35f, 0.33f, 1, 0.6f}, 0.8f);  // shoulder
            const bool edge = d > 0.372f && d < 0.386f;
            // A dash fills the first 0.34 of the length, about 4.1 of the 12 m, and the rest is
            // the gap.
            const bool centre = d < 0.008f && std::fmod(v, 1.0f) < 0.34f;
            if (edge) t = mix(t, Texel{0.92f, 0.92f, 0.9f, 1, 0.7f}, 0.9f);
            if (centre) t = mix(t, Texel{0.95f, 0.75f, 0.1f, 1, 0.7f}, 0.9f);
            return t;
        },
        2.0f);
    run(
        "rua",
        [&](float u, float v) {
            Texel t = asphalt(seed + 50, u, v, 0.8f);
            if (std::fabs(u - 0.5f) < 0.008f && std::fmod(v, 1.0f) < 0.3f)
                t = mix(t, Texel{0.9f, 0.9f, 0.88f, 1, 0.7f}, 0.8f);
            const float kerb = std::fabs(u - 0.5f);
            // The kerb replaces the asphalt outright in the outer 3 % on either side, and its
            // height of 0.9 makes it stand up in the normal map.
            if (kerb > 0.47f) t = Texel{0.62f, 0.6f, 0.56f, 1, 0.9f};
            return t;
        },
        2.0f);
    run(
        "terra",
        [&](float u, float v) {
            const float n = tileNoise(seed + 60, u, v, 16, 4), s = tileNoise(seed + 61, u, v, 96, 1);
            // Wheel tracks: darker, packed lines a lane apart.
            const float track = std::exp(-std::pow((std::fabs(u - 0.5f) - 0.22f) / 0.06f, 2.0f));
            const float r = 0.62f + 0.08f * n - 0.1f * track, g = 0.3f + 0.05f * n - 0.06f * track;
            return Texel{r, g, 0.18f + 0.03f * s, 1, 0.5f + 0.3f * n + 0.2f * s - 0.3f * track};
        },
        4.0f);
    run(
        "areia",
        [&](float u, float v) {
            const float n = tileNoise(seed + 70, u, v, 32, 3),
                        ripple = std::sin((u + 0.1f * n) * 6.2831f * 8);
            return Texel{0.86f + 0.05f * n, 0.78f + 0.05f * n, 0.58f + 0.04f * n, 1,
                         0.5f + 0.2f * ripple + 0.3f * n};
        },
        2.0f);
    run(
        "concreto",
        [&](float u, float v) {
            const float n = tileNoise(seed + 80, u, v, 32, 3);
            // Four slabs each way, 64 pixels wide. The first pixel centre of a slab is at 0.008
            // and the second at 0.023, so the joint is one pixel wide.
            const bool joint = std::fmod(u * 4, 1.0f) < 0.02f || std::fmod(v * 4, 1.0f) < 0.02f;
            const float g = (joint ? 0.5f : 0.68f) + 0.05f * n;
            return Texel{g, g * 0.99f, g * 0.96f, 1, joint ? 0.0f : 0.6f + 0.3f * n};
        },
        3.0f);
    run(
        "metal",
        [&](float u, float v) {
            const float wave = std::sin(u * 6.2831f * 16), n = tileNoise(seed + 90, u, v, 16, 2);
            // Only noise above 0.35 turns to rust, which leaves separate spots: 0.55 gives 0.3.
            const float rust = std::max(0.0f, tileNoise(seed + 91, u, v, 8, 3) - 0.35f) * 1.5f;
            Texel t{0.66f + 0.05f * wave, 0.68f + 0.05f * wave, 0.7f + 0.05f * wave, 1, 0.5f + 0.5f * wave};
            // The rust takes over t.h, so it changes the colour and keeps the corrugation.
            return mix(t, Texel{0.5f, 0.3f, 0.18f, 1, t.h}, std::clamp(rust + 0.1f * n, 0.0f, 1.0f));
        },
        4.0f);
    run(
        "reboco",
        [&](float u, float v) {
            const float n = tileNoise(seed + 100, u, v, 16, 4);
            const float g = 0.9f + 0.06f * n;
            return Texel{g, g * 0.97f, g * 0.9f, 1, 0.5f + 0.5f * n};
        },
        2.0f);
    run(
        "tijolo",
        [&](float u, float v) {
            const float rows = v * 16, row = std::floor(rows);
            // Odd rows shift by half a brick. With an even number of rows, the pattern carries on
            // correctly from the top edge to the bottom one.
            const float cols = u * 8 + (static_cast<int>(row) % 2 ? 0.5f : 0.0f);
            // Rows are 16 pixels high and bricks 32 long, so 0.12 and 0.06 both come to about 1.9
            // pixels and the joints match.
            const bool mortar = rows - row < 0.12f || cols - std::floor(cols) < 0.06f;
            const float n = tileNoise(seed + 110, u, v, 64, 1);
            // Depends on the brick's column and row only, so one brick has one shade throughout.
            const float shade = valueNoise(seed + 111, std::floor(cols) + 0.5f, row + 0.5f) * 0.08f;
            if (mortar) return Texel{0.75f, 0.72f, 0.66f, 1, 0.0f};
            return Texel{0.62f + shade + 0.04f * n, 0.28f + shade, 0.2f, 1, 0.8f + 0.2f * n};
        },
        4.0f);
    run(
        "madeira",
        [&](float u, float v) {
            const float plank = std::floor(u * 6),
                        grain = tileNoise(seed + 120 + static_cast<unsigned>(plank), u * 0.2f, v, 16, 3);
            const bool gap = u * 6 - plank < 0.04f;
            const float g = gap ? 0.2f : 0.5f + 0.1f * grain;
            return Texel{g * 1.1f, g * 0.78f, g * 0.5f, 1, gap ? 0.0f : 0.6f + 0.4f * grain};
        },
        3.0f);
    run(
        "casca",
        [&](float u, float v) {
            // Reading v at a quarter of its rate draws the streaks out to four times their length.
            const float streak = tileNoise(seed + 130, u, v * 0.25f, 16, 3);
            return Texel{0.62f + 0.1f * streak, 0.56f + 0.08f * streak, 0.48f + 0.06f * streak, 1,
                         0.5f + 0.5f * streak};
        },
        4.0f);
    run(
        "folhas",
        [&](float u, float v) {
            const float n = tileNoise(seed + 140, u, v, 8, 4), fine = tileNoise(seed + 141, u, v, 64, 1);
            // Alpha is either 1 or 0, which gives hard leaf edges. The fine noise frays them: n =
            // −0.1 with fine = 0.4 is leaf, n = −0.2 with the same fine is a hole.
            const float a = n + 0.25f * fine > -0.05f ? 1.0f : 0.0f;
            return Texel{0.22f + 0.1f * n, 0.42f + 0.12f * n + 0.05f * fine, 0.16f, a, 0.5f + 0.5f * n};
        },
        3.0f);
    run(
        "agua",
        [&](float u, float v) {
            const float n = tileNoise(seed + 150, u, v, 8, 3);
            return Texel{0.16f + 0.04f * n, 0.34f + 0.05f * n, 0.42f + 0.05f * n, 0.85f, 0.5f + 0.5f * n};
        },
        2.0f);
    run(
        "telhado",
        [&](float u, float v) {
            const float w = std::sin(u * 6.2831f * 12), row = std::fmod(v * 10, 1.0f);
            const float n = tileNoise(seed + 160, u, v, 32, 2);
            // row climbs from 0 to 1 and drops back ten times along v, which puts a step at the
            // end of each tile course.
            return Texel{0.66f + 0.05f * n, 0.3f + 0.04f * n, 0.2f, 1, 0.5f + 0.3f * w + 0.2f * row};
        },
        3.0f);
    // Tyres: clean rubber with its tread blocks, and the same caked with red earth from the dirt roads
    // (the washing spot puts the clean one back).
    auto rubber = [&](float u, float v) {
        const float n = tileNoise(seed + 170, u, v, 32, 2);
        const bool groove =
            std::fmod(u * 24, 1.0f) < 0.18f || std::fabs(std::fmod(v * 6, 1.0f) - 0.5f) < 0.04f;
        const float g = (groove ? 0.05f : 0.13f) + 0.03f * n;
        return Texel{g, g, g * 1.05f, 1, groove ? 0.1f : 0.7f + 0.2f * n};
    };
    run("pneu", rubber, 3.0f);
    run(
        "pneu_sujo",
        [&](float u, float v) {
            Texel t = rubber(u, v);
            const float mud = tileNoise(seed + 171, u, v, 8, 4), fleck = tileNoise(seed + 172, u, v, 64, 1);
            // Capped at 0.92 so some tread always shows. Height is blended too, so mud fills the
            // grooves: at mud and fleck 0, cover is 0.56 and a step from 0.1 to 0.7 shrinks to one
            // from 0.49 to 0.76.
            const float cover = std::clamp((mud + 0.35f) * 1.6f + 0.3f * fleck, 0.0f, 0.92f);
            return mix(t, Texel{0.55f + 0.06f * fleck, 0.27f + 0.03f * fleck, 0.15f, 1, 0.8f + 0.2f * mud},
                       cover);
        },
        4.0f);
    return out;
}

// Draws a round speed-limit sign or a wide green board with the lines centred on it. Returns an
// error text, empty on success.
std::string writeSign(const std::string& path, const std::vector<std::string>& lines, bool speedLimit,
                      const std::string& fontPath) {
    std::ifstream in(fontPath, std::ios::binary);
    if (!in) return "cannot open the font " + fontPath;
    // info keeps pointing into these bytes, so the vector must live until the last glyph is drawn.
    std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)))
        return "cannot read the font " + fontPath;
    const int w = speedLimit ? 256 : 512, h = 256;
    Image img(w, h);
    const Color board = speedLimit ? Color{0.97f, 0.97f, 0.97f, 1} : Color{0.05f, 0.42f, 0.2f, 1};
    const Color ink = speedLimit ? Color{0.05f, 0.05f, 0.05f, 1} : Color{0.97f, 0.97f, 0.97f, 1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = board;
            if (speedLimit) {
                // The half pixel puts the centre between pixels 127 and 128, which makes the disc
                // symmetrical. Beyond radius 127 it is transparent, and from there in to 100 it is
                // the red ring.
                const float dx = x - w / 2.0f + 0.5f, dy = y - h / 2.0f + 0.5f,
                            r = std::sqrt(dx * dx + dy * dy);
                if (r > 127)
                    c = {0, 0, 0, 0};
                else if (r > 100)
                    c = {0.82f, 0.08f, 0.08f, 1};
            } else if (x < 8 || y < 8 || x >= w - 8 || y >= h - 8) {
                c = ink;  // white border
            }
            img.set(x, y, c.r, c.g, c.b, c.a);
        }
    const float pixels = speedLimit ? 120.0f : (lines.size() > 1 ? 80.0f : 96.0f);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixels);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // descent is negative below the baseline, so subtracting it gives the full height, which
    // equals pixels. Two lines of 80 leave 48 above and below.
    const float lineHeight = (ascent - descent) * scale;
    const float inkc[3] = {ink.r, ink.g, ink.b};
    float y0 = (h - lineHeight * lines.size()) / 2.0f;
    for (const std::string& text : lines) {
        // Decode UTF-8 (names carry accents) into code points.
        std::vector<int> cps;
        for (size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            int cp = c, extra = 0;
            // The lead byte tells how many continuation bytes follow, each adding six bits: C3 A3
            // gives 3, then 3 × 64 + 35 = 227, which is ã. The bound on i stops a sequence cut off
            // at the end of the text.
            if (c >= 0xF0)
                cp = c & 0x07, extra = 3;
            else if (c >= 0xE0)
                cp = c & 0x0F, extra = 2;
            else if (c >= 0xC0)
                cp = c & 0x1F, extra = 1;
            ++i;
            for (int k = 0; k < extra && i < text.size(); ++k, ++i) cp = (cp << 6) | (text[i] & 0x3F);
            cps.push_back(cp);
        }
        // Measures the line with the same advances and kerning as the drawing loop below; the two
        // must agree or the text is off centre.
        float width = 0;
        for (size_t i = 0; i < cps.size(); ++i) {
            int adv, lsb;
            stbtt_GetCodepointHMetrics(&info, cps[i], &adv, &lsb);
            width += adv * scale;
            if (i + 1 < cps.size()) width += stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1]) * scale;
        }
        // A line too wide to centre starts 12 pixels in and is cut at the right edge by the bounds
        // check below.
        float x = std::max(12.0f, (w - width) / 2.0f);
        const int baseline = static_cast<int>(y0 + ascent * scale);
        for (size_t i = 0; i < cps.size(); ++i) {
            int gw, gh, xoff, yoff;
            unsigned char* bmp = stbtt_GetCodepointBitmap(&info, 0, scale, cps[i], &gw, &gh, &xoff, &yoff);
            for (int gy = 0; gy < gh; ++gy)
                for (int gx = 0; gx < gw; ++gx) {
                    // Only the drawing position is rounded down; x keeps its fraction, so rounding
                    // does not add up along the line.
                    const int px = static_cast<int>(x) + xoff + gx, py = baseline + yoff + gy;
                    if (px < 0 || py < 0 || px >= w || py >= h) continue;
                    const float a = bmp[gy * gw + gx] / 255.0f;
                    uint8_t* p = &img.rgba[(static_cast<size_t>(py) * w + px) * 4];
                    // Blends colour by the glyph's coverage and leaves alpha as the board set it.
                    for (int k = 0; k < 3; ++k)
                        p[k] = static_cast<uint8_t>(std::lround(p[k] * (1 - a) + 255 * inkc[k] * a));
                }
            stbtt_FreeBitmap(bmp, nullptr);
            int adv, lsb;
            stbtt_GetCodepointHMetrics(&info, cps[i], &adv, &lsb);
            x += adv * scale;
            if (i + 1 < cps.size()) x += stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1]) * scale;
        }
        y0 += lineHeight;
    }
    return savePng(path, img);
}

}  // namespace worldgen
