// The interface drawn by the window on the offscreen driver: SDL pointer events reach the widgets through
// the input backend, drawn widgets cover the pixels their rectangles say, and the window keeps its own keys.
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "WindowTestSupport.h"
#include "engine/input/Button.h"
#include "engine/input/Image.h"

using namespace engine;
using window_test::near;
using window_test::Rgba;
using window_test::WindowFixture;

namespace {

// A 320×240 canvas (one canvas unit per pixel) with a red button in the middle, a green strip at the
// bottom-left filled half way, and a blue square turned 45° at the top-right.
const char* kScreen = R"({"objects":[
  {"name":"Canvas","components":[{"type":"Canvas","referenceResolution":[320,240]}],"children":[
    {"name":"Ok","components":[{"type":"RectTransform","sizeDelta":[100,50]},
                               {"type":"Image","color":[1,0,0,1]},{"type":"Button"}]},
    {"name":"Barra","position":[-110,-100,0],"components":[
      {"type":"RectTransform","sizeDelta":[80,20]},
      {"type":"Image","color":[0,1,0,1],"imageType":"Filled","fillMethod":"Horizontal","fillAmount":0.5}]},
    {"name":"Losango","position":[110,70,0],"rotation":[0,0,45],"components":[
      {"type":"RectTransform","sizeDelta":[40,40]},{"type":"Image","color":[0,0,1,1]}]}
  ]}]})";

class WindowDrawing : public WindowFixture {};

TEST_F(WindowDrawing, AButtonDrawnByTheInterfaceIsClickedByAnSdlPointer) {
    load(kScreen);
    auto* ok = rt->findByPath("Canvas/Ok", true)->GetComponent<Button>();
    int clicks = 0;
    ok->onClick.AddListener([&] { ++clicks; });

    frame();
    EXPECT_TRUE(near(pixel(160, 120), {255, 0, 0})) << "the button is drawn where the pointer will press";
    pushMouseButton(160, 120, true);
    frame();
    EXPECT_EQ(clicks, 0) << "a click completes on release";
    EXPECT_EQ(ok->currentSelectionState(), SelectionState::Pressed);
    EXPECT_TRUE(near(pixel(160, 120), {199, 0, 0})) << "a pressed button is drawn darker";
    pushMouseButton(160, 120, false);
    frame();
    EXPECT_EQ(clicks, 1);

    // Pressed on the button and released off it: no click.
    pushMouseButton(160, 120, true);
    frame();
    pushMouseButton(20, 220, false);
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowDrawing, PixelsUnderDrawnImagesHaveTheirColour) {
    load(kScreen);
    frame();
    // The strip spans x 10…90, y 10…30; filled half way from the left.
    EXPECT_TRUE(near(pixel(20, 20), {0, 255, 0}));
    EXPECT_TRUE(near(pixel(45, 20), {0, 255, 0}));
    EXPECT_TRUE(near(pixel(60, 20), {0, 0, 0})) << "past the fill";
    // The turned square's centre is at (270, 190); its corners point along the axes, so a point 18 px
    // right of the centre (inside the diamond's 28 px reach) is blue while the square's own corner
    // (+18, +18) is not.
    EXPECT_TRUE(near(pixel(270, 190), {0, 0, 255}));
    EXPECT_TRUE(near(pixel(288, 190), {0, 0, 255}));
    EXPECT_TRUE(near(pixel(287, 207), {0, 0, 0}));
    // Outside every widget the screen is untouched.
    EXPECT_TRUE(near(pixel(160, 20), {0, 0, 0}));
}

TEST_F(WindowDrawing, HiddenWidgetsAreNotDrawn) {
    load(kScreen);
    rt->findByPath("Canvas/Ok", true)->SetActive(false);
    frame();
    EXPECT_TRUE(near(pixel(160, 120), {0, 0, 0}));
}

TEST_F(WindowDrawing, WindowKeysStayWithTheWindow) {
    load(kScreen);
    bool before = window_->overlayShown();
    pushKey(SDL_SCANCODE_F3, true);
    pushKey(SDL_SCANCODE_T, true);
    frame();
    EXPECT_NE(window_->overlayShown(), before);
    EXPECT_FALSE(Input::GetKey(KeyCode::F3)) << "F3 toggles the overlay and is not a game key";
    EXPECT_TRUE(Input::GetKey(KeyCode::T));
    pushKey(SDL_SCANCODE_F3, false);
    pushKey(SDL_SCANCODE_T, false);
    frame();
    window_->setOverlayShown(before);
}

TEST_F(WindowDrawing, TheInterfaceFontHasEveryPortugueseLetter) {
    frame();  // the atlas is baked on the first drawn frame
    ImFont* font = ImGui::GetIO().FontDefault;
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(window_->fontWarning().empty()) << window_->fontWarning();
    for (ImWchar c : {u'ç', u'ã', u'õ', u'é', u'ê', u'á', u'à', u'í', u'ó', u'ô', u'ú', u'Ç', u'Ã', u'É'})
        EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << "U+" << std::hex << static_cast<int>(c);
}

// Every character beyond ASCII in the scene and template files (button arrows, the minus of a manual gear,
// curly quotes, accents) has a glyph of its own: a missing one is drawn as "?".
TEST_F(WindowDrawing, TheInterfaceFontDrawsEveryCharacterTheContentWrites) {
    frame();
    ImFont* font = ImGui::GetIO().FontDefault;
    std::set<unsigned> used = {0x2026, 0x2212};  // "…" and "−", written by the code
    for (auto& e :
         std::filesystem::recursive_directory_iterator(std::string(RODOVIA_SOURCE_DIR) + "/content")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string s = ss.str();
        for (size_t i = 0; i < s.size(); ++i) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (b < 0xC0) continue;
            const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
            unsigned c = b & (0x3F >> extra);
            for (int k = 1; k <= extra && i + k < s.size(); ++k) c = (c << 6) | (s[i + k] & 0x3F);
            used.insert(c);
        }
    }
    for (unsigned c : used)
        EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr) << "U+" << std::hex << c;
}

TEST(UiFont, AMissingFontFileFallsBackToTheBuiltInFontWithAWarning) {
    ImFontAtlas atlas;
    std::string warning;
    ImFont* f = UiRenderer::loadFont(atlas, "/nonexistent/Fonte.ttf", warning);
    EXPECT_NE(f, nullptr);
    EXPECT_NE(warning.find("/nonexistent/Fonte.ttf"), std::string::npos) << warning;
}

}  // namespace
