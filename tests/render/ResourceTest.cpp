/*
 * Checks the objects a draw refers to: textures, shaders, materials, quality levels and render
 * textures. Bad input is expected to be clamped, refused or replaced by a fallback, so several
 * tests install a warning collector before making their calls and then look at the resulting
 * state, the collected warnings or both. Version counters stand in for the GPU, since a higher
 * number is what tells of changed content.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <fstream>

#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderResult.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {
// Collects render warnings for as long as it lives. The sink holds a pointer to this object, so
// the destructor must clear it, and the object must stay where it was built. Clearing sets the
// sink to null rather than restoring an earlier one, so these should not be nested.
struct CaptureWarnings {
    std::vector<std::string> seen;
    CaptureWarnings() {
        setRenderWarningSink([this](const std::string& m) { seen.push_back(m); });
    }
    ~CaptureWarnings() { setRenderWarningSink(nullptr); }
};
}  // namespace

TEST(Texture2D, PixelWritesAppearAtOnceAndReachTheGpuOnApply) {
    Texture2D t(32, 32, false);
    uint64_t v = t.version();
    t.setPixel(3, 4, Color{1, 0, 0, 1});
    EXPECT_EQ(t.getPixel(3, 4), (Color{1, 0, 0, 1}));
    // A pixel write changes only the stored pixels; the version waits for apply(), so many writes
    // can share one upload.
    EXPECT_EQ(t.version(), v);
    t.apply();
    EXPECT_GT(t.version(), v);
    // Outside coordinates follow the wrap mode.
    EXPECT_EQ(t.getPixel(35, 4), (Color{1, 0, 0, 1}));
    t.wrapMode = TextureWrapMode::Clamp;
    // Clamping applies to writes as well: -5 becomes 0 and 40 becomes 31.
    t.setPixel(-5, 40, Color::blue());
    EXPECT_EQ(t.getPixel(0, 31), Color::blue());
}

TEST(Texture2D, BadSizesAndBytesAreReportedNotFatal) {
    CaptureWarnings w;
    Texture2D t(0, 100000);
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.height(), Texture2D::kMaxSize);
    Texture2D small(2, 2);
    small.name = "skin";
    // A 2 by 2 texture needs exactly 4 colours.
    EXPECT_FALSE(small.setPixels(std::vector<Color>(3)));
    RenderResult r = small.loadImage({1, 2, 3, 4});
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("skin"), std::string::npos);
    EXPECT_EQ(small.width(), 2);
    EXPECT_FALSE(small.loadImageFile("/nonexistent/skin.png"));
    // A lower bound: the bad size, the short pixel list, the undecodable bytes and the unreadable
    // file each have to warn.
    EXPECT_GE(w.seen.size(), 4u);
}

TEST(Texture2D, DecodesPngBottomRowFirst) {
    // 1×2 PNG: top pixel red, bottom pixel blue.
    const uint8_t rows[] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::vector<uint8_t> png;
    auto sink = [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        // The writer may deliver the image in several pieces, so each one is appended.
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    ASSERT_TRUE(stbi_write_png_to_func(sink, &png, 1, 2, 4, rows, 4));
    Texture2D t(4, 4);
    RenderResult r = t.loadImage(png);
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.height(), 2);
    // The PNG stores its top row first while y = 0 is the bottom row here, so the blue second row
    // comes out at y = 0.
    EXPECT_EQ(t.getPixel32(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(t.getPixel32(0, 1), (Color32{255, 0, 0, 255}));
}

TEST(Shader, NamesUsedByTheGameResolveAndUnknownOnesFallBackWithAWarning) {
    struct Case {
        const char* name;
        ShadingModel shading;
        BlendMode blend;
    };
    for (const Case& c :
         {Case{"Diffuse", ShadingModel::LitDiffuse, BlendMode::Opaque},
          Case{"Standard", ShadingModel::Lit, BlendMode::Opaque},
          Case{"Mobile/Diffuse", ShadingModel::LitDiffuse, BlendMode::Opaque},
          Case{"Unlit/Color", ShadingModel::Unlit, BlendMode::Opaque},
          Case{"Unlit/Texture", ShadingModel::Unlit, BlendMode::Opaque},
          Case{"Sprites/Default", ShadingModel::Unlit, BlendMode::AlphaBlend},
          Case{"Legacy Shaders/Transparent/Cutout/Diffuse", ShadingModel::LitDiffuse, BlendMode::Cutout},
          Case{"Legacy Shaders/Transparent/Diffuse", ShadingModel::LitDiffuse, BlendMode::AlphaBlend},
          Case{"Particles/Standard Unlit", ShadingModel::Unlit, BlendMode::AlphaBlend}}) {
        // TryFind gives null for an unknown name, whereas Find would hide a missing entry behind
        // the standard shader.
        const Shader* s = Shader::TryFind(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->shading(), c.shading) << c.name;
        EXPECT_EQ(s->blend(), c.blend) << c.name;
    }
    // Created after the loop, so the single warning counted below can only come from Find.
    CaptureWarnings w;
    const Shader* s = Shader::Find("Custom/Holograma");
    EXPECT_EQ(s, Shader::standard());
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_NE(w.seen[0].find("Custom/Holograma"), std::string::npos);
}

TEST(Material, NamedPropertiesReadAndWriteTheSameValues) {
    Material m("Standard");
    auto tex = std::make_shared<Texture2D>(4, 4);
    m.setColor("_Color", Color::red());
    m.setTexture("_MainTex", tex);
    m.setFloat("_Glossiness", 0.9f);
    m.setFloat("_Metallic", 0.3f);
    m.setColor("_Emission", Color::green());
    m.setTextureOffset("_MainTex", {0.25f, 0.5f});
    m.setFloat("_NormFactor", 2.0f);
    // No field backs this name, yet the value is stored under it and must also survive copying.
    m.setColor("_Custom", Color::blue());
    EXPECT_EQ(m.color, Color::red());
    EXPECT_EQ(m.mainTexture, tex);
    EXPECT_FLOAT_EQ(m.glossiness, 0.9f);
    EXPECT_FLOAT_EQ(m.getFloat("_Metallic"), 0.3f);
    EXPECT_EQ(m.emissionColor, Color::green());
    EXPECT_EQ(m.mainTextureOffset, (Vector2{0.25f, 0.5f}));
    EXPECT_FLOAT_EQ(m.normalScale, 2.0f);
    // "_TintColor" was never set; it reads the same value as "_Color".
    EXPECT_EQ(m.getColor("_TintColor"), Color::red());
    EXPECT_EQ(m.getColor("_Custom"), Color::blue());
    EXPECT_FLOAT_EQ(m.getFloat("_Missing"), 0.0f);
    Material copy(m);
    EXPECT_NE(copy.id(), m.id());
    EXPECT_EQ(copy.getColor("_Custom"), Color::blue());
    EXPECT_TRUE(Material("Legacy Shaders/Transparent/Diffuse").isTransparent());
    // Cutout either keeps or drops a pixel, so only the blended shader counts as transparent.
    EXPECT_FALSE(Material("Legacy Shaders/Transparent/Cutout/Diffuse").isTransparent());
}

TEST(QualitySettings, LevelsBringTheirOwnValuesAndSingleChangesStick) {
    CaptureWarnings w;
    QualitySettings q;
    EXPECT_EQ(q.levelCount(), 7);
    EXPECT_EQ(q.getQualityLevel(), 2);
    for (int level : {0, 1, 2, 3, 5, 6}) {
        ASSERT_TRUE(q.setQualityLevel(level));
        EXPECT_EQ(q.shadows(), q.levels()[static_cast<size_t>(level)].shadows);
        EXPECT_EQ(q.antiAliasing(), q.levels()[static_cast<size_t>(level)].antiAliasing);
        EXPECT_FALSE(q.levels()[static_cast<size_t>(level)].name.empty());
    }
    q.setShadows(ShadowQuality::HardOnly);
    q.setAntiAliasing(3);
    EXPECT_EQ(q.shadows(), ShadowQuality::HardOnly);
    // 3 is not a usable sample count and is lowered to 2.
    EXPECT_EQ(q.antiAliasing(), 2);
    // Valid levels run from 0 to 6. A refused one leaves both the current level and the shadows
    // set by hand.
    EXPECT_FALSE(q.setQualityLevel(7));
    EXPECT_EQ(q.getQualityLevel(), 6);
    EXPECT_EQ(q.shadows(), ShadowQuality::HardOnly);
    EXPECT_EQ(w.seen.size(), 1u);
    // Fewer cores start lighter: a two-core machine gets no shadows and a smaller render scale.
    EXPECT_EQ(QualitySettings::levelForCores(1), 1);
    EXPECT_EQ(QualitySettings::levelForCores(2), 1);
    EXPECT_EQ(q.levels()[1].shadows, ShadowQuality::Disable);
    EXPECT_LT(q.levels()[1].resolutionScale, 1.0f);
    EXPECT_EQ(QualitySettings::levelForCores(4), 2);
    EXPECT_EQ(QualitySettings::levelForCores(16), 2);
}

TEST(RenderTexture, ClampsSizeAndSampleCount) {
    CaptureWarnings w;
    RenderTexture rt(-4, 256, 16);
    EXPECT_EQ(rt.width(), 1);
    EXPECT_EQ(rt.depth(), 16);
    rt.setAntiAliasing(5);
    // As with the quality setting, a count in between goes down to the next power of two: 5
    // becomes 4.
    EXPECT_EQ(rt.antiAliasing(), 4);
    uint64_t v = rt.version();
    rt.resize(128, 128);
    EXPECT_GT(rt.version(), v);
}
