// The driving screens of TestTrack at the window sizes the game is played at (1280×720, 1920×1080,
// 800×600) and in each control scheme: no two controls, and no control and the gauge panel, cover the same
// pixels, and every one lies on the screen.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Address.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Image.h"
#include "engine/input/Input.h"
#include "engine/input/RectTransform.h"
#include "game/registry/Registry.h"
#include "game/scene/TipoInput.h"

namespace {

using engine::GameObject;
using engine::Rect;

struct Widget {
    std::string path;
    Rect r;
};

// Every drawn image that is a control or a panel of its own: an image whose parent is not itself an image
// (labels, needles and knobs belong to the widget they sit on).
std::vector<Widget> drawnWidgets(engine::Runtime& rt) {
    std::vector<Widget> out;
    for (GameObject* o : engine::Input::instance()->eventSystem().drawOrder()) {
        if (!o || !o->activeInHierarchy() || !o->GetComponent<engine::Image>()) continue;
        engine::Transform* parent = o->transform().parent();
        if (parent && parent->gameObject()->GetComponent<engine::Image>()) continue;
        auto* rect = o->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        out.push_back({o->path(), rect->screenRect()});
    }
    (void)rt;
    return out;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string describe(const Widget& w) {
    std::ostringstream s;
    s << w.path << " [" << w.r.x << ", " << w.r.y << ", " << w.r.width << "×" << w.r.height << "]";
    return s.str();
}

TEST(TouchLayout, NothingOverlapsAtTheThreeWindowSizesInAnyScheme) {
    const std::pair<int, int> sizes[] = {{1280, 720}, {1920, 1080}, {800, 600}};
    const char* schemes[] = {"keyboard", "Setas", "Joystick", "SteeringWheel", "Acelerometro"};
    for (auto [w, h] : sizes) {
        engine::Runtime::Options o;
        o.contentDir = std::string(RODOVIA_SOURCE_DIR) + "/content";
        o.seed = 1;
        engine::Runtime rt(o);
        game::registerGame(rt, w, h, false);
        auto errors = rt.loadSceneNow("TestTrack");
        ASSERT_TRUE(errors.empty()) << errors[0];
        for (const char* scheme : schemes) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + scheme);
            if (std::string(scheme) != "keyboard") {
                engine::Address a;
                std::string why;
                ASSERT_TRUE(engine::Address::parse(std::string("SchemeChooser:TipoInput.") + scheme, a, why))
                    << why;
                engine::LoadContext ctx;
                ASSERT_TRUE(a.call(rt, engine::Json::array(), ctx));
            }
            for (int i = 0; i < 30; ++i) rt.frame(1.0f / 60.0f);
            std::vector<Widget> ws = drawnWidgets(rt);
            ASSERT_GT(ws.size(), 5u);
            for (size_t i = 0; i < ws.size(); ++i) {
                const Rect& r = ws[i].r;
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f &&
                            r.y + r.height <= h + 0.5f)
                    << describe(ws[i]) << " is off the screen";
                for (size_t j = i + 1; j < ws.size(); ++j)
                    EXPECT_FALSE(overlap(r, ws[j].r)) << describe(ws[i]) << " overlaps " << describe(ws[j]);
            }
        }
    }
}

}  // namespace
