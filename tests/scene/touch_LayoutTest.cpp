// The driving screens at the window sizes the game is played at and in each control scheme: no two
// controls, and no control and a panel (gauges, the HUD's blocks, the minimap's picture), cover the same
// pixels, and every one lies on the screen. TestTrack at 1280×720, 1920×1080 and 800×600; the career map,
// whose HUD is fuller, at 1280×720 and 1920×1080 with each of the truck's cameras (the orbit cameras bring
// their look stick and zoom buttons), in free look, with the HUD hidden and on foot.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Address.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Image.h"
#include "engine/input/Input.h"
#include "engine/input/RectTransform.h"
#include "engine/render/Camera.h"
#include "game/registry/Registry.h"
#include "game/scene/TipoInput.h"
#include "game/vehicle/RodoVehicleController.h"

namespace {

using engine::GameObject;
using engine::Rect;

struct Widget {
    std::string path;
    Rect r;
    bool takesTouches = true;
    bool view = false;  // a camera's picture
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
        out.push_back({o->path(), rect->screenRect(), o->GetComponent<engine::Image>()->raycastTarget});
    }
    (void)rt;
    return out;
}

// Cameras that draw into part of the screen (the minimap) are panels too.
void addViewportPanels(int w, int h, std::vector<Widget>& out) {
    for (engine::Camera* c : engine::Camera::allCameras()) {
        const Rect& v = c->rect;
        if (!c->targetTexture.empty() || (v.width >= 1 && v.height >= 1)) continue;
        out.push_back({c->gameObject()->path() + " (view)",
                       {v.x * w, v.y * h, v.width * w, v.height * h},
                       false,
                       true});
    }
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(const Rect& in, const Rect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.width <= out.x + out.width + 0.5f &&
           in.y + in.height <= out.y + out.height + 0.5f;
}

// A readout laid over a camera's picture (the minimap's strip) belongs to it, as long as it takes no touches.
bool clash(const Widget& a, const Widget& b) {
    if (!overlap(a.r, b.r)) return false;
    if (a.view && !b.takesTouches && inside(b.r, a.r)) return false;
    if (b.view && !a.takesTouches && inside(a.r, b.r)) return false;
    return true;
}

std::string describe(const Widget& w) {
    std::ostringstream s;
    s << w.path << " [" << w.r.x << ", " << w.r.y << ", " << w.r.width << "×" << w.r.height << "]";
    return s.str();
}

void expectApart(const std::vector<Widget>& ws, int w, int h) {
    ASSERT_GT(ws.size(), 5u);
    for (size_t i = 0; i < ws.size(); ++i) {
        const Rect& r = ws[i].r;
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f && r.y + r.height <= h + 0.5f)
            << describe(ws[i]) << " is off the screen";
        for (size_t j = i + 1; j < ws.size(); ++j)
            EXPECT_FALSE(clash(ws[i], ws[j])) << describe(ws[i]) << " overlaps " << describe(ws[j]);
    }
}

void call(engine::Runtime& rt, const std::string& address) {
    engine::Address a;
    std::string why;
    ASSERT_TRUE(engine::Address::parse(address, a, why)) << why;
    engine::LoadContext ctx;
    ASSERT_TRUE(a.call(rt, engine::Json::array(), ctx)) << address;
}

void chooseScheme(engine::Runtime& rt, const std::string& scheme) {
    if (scheme != "keyboard") call(rt, "SchemeChooser:TipoInput." + scheme);
}

const char* const kSchemes[] = {"keyboard", "Setas", "Joystick", "SteeringWheel", "Acelerometro"};

TEST(TouchLayout, NothingOverlapsAtTheThreeWindowSizesInAnyScheme) {
    const std::pair<int, int> sizes[] = {{1280, 720}, {1920, 1080}, {800, 600}};
    for (auto [w, h] : sizes) {
        engine::Runtime::Options o;
        o.contentDir = std::string(RODOVIA_SOURCE_DIR) + "/content";
        o.seed = 1;
        engine::Runtime rt(o);
        game::registerGame(rt, w, h, false);
        auto errors = rt.loadSceneNow("TestTrack");
        ASSERT_TRUE(errors.empty()) << errors[0];
        for (const char* scheme : kSchemes) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + scheme);
            chooseScheme(rt, scheme);
            for (int i = 0; i < 30; ++i) rt.frame(1.0f / 60.0f);
            expectApart(drawnWidgets(rt), w, h);
        }
    }
}

TEST(TouchLayout, NothingOverlapsOnTheCareerMapInAnySchemeWithAnyCamera) {
    const std::pair<int, int> sizes[] = {{1280, 720}, {1920, 1080}};
    for (auto [w, h] : sizes) {
        engine::Runtime::Options o;
        o.contentDir = std::string(RODOVIA_SOURCE_DIR) + "/content";
        o.seed = 1;
        engine::Runtime rt(o);
        rt.log().echo = false;
        game::registerGame(rt, w, h, false);
        auto errors = rt.loadSceneNow("Mapa");
        ASSERT_TRUE(errors.empty()) << errors[0];
        for (int i = 0; i < 10; ++i) rt.frame(1.0f / 60.0f);
        GameObject* truck = rt.findByPath("Truck");
        ASSERT_NE(truck, nullptr);
        auto* vehicle = truck->GetComponent<game::RodoVehicleController>();
        ASSERT_NE(vehicle, nullptr);
        ASSERT_GT(vehicle->cameraCount(), 1);
        bool sawOrbit = false;
        for (const char* scheme : kSchemes) {
            chooseScheme(rt, scheme);
            for (int cam = 0; cam < vehicle->cameraCount(); ++cam) {
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + scheme + ", camera " +
                             std::to_string(cam));
                vehicle->EnableCameras(cam);
                for (int i = 0; i < 4; ++i) rt.frame(1.0f / 60.0f);
                sawOrbit = sawOrbit || vehicle->cameraTypeIndice == 1;
                std::vector<Widget> ws = drawnWidgets(rt);
                addViewportPanels(w, h, ws);
                expectApart(ws, w, h);
            }
            // The HUD's other states: the free-look arrows in the functions panel's place, the HUD hidden
            // behind its one button, and the player on foot with the walking sticks.
            vehicle->EnableCameras(0);
            const std::pair<const char*, const char*> states[] = {
                {"Truck:Vehicle_Funcoes.AtivaCameraLivre", "Truck:Vehicle_Funcoes.DesativaCameraLivre"},
                {"Truck:Vehicle_Funcoes.OcultaCena", "Truck:Vehicle_Funcoes.AtivaCena"},
                {"MainControl:RodoSceneController.Mobile_EnterAndExitButton",
                 "MainControl:RodoSceneController.Mobile_EnterAndExitButton"}};
            for (auto [on, off] : states) {
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + scheme + ", " + on);
                call(rt, on);
                for (int i = 0; i < 10; ++i) rt.frame(1.0f / 60.0f);
                std::vector<Widget> ws = drawnWidgets(rt);
                addViewportPanels(w, h, ws);
                expectApart(ws, w, h);
                call(rt, off);
                for (int i = 0; i < 10; ++i) rt.frame(1.0f / 60.0f);
            }
        }
        EXPECT_TRUE(sawOrbit) << "no camera brought the zoom buttons";
    }
}

}  // namespace
