// The zones, props and scene utilities as the player meets them on the career map: each one is on the map
// with its references bound, and the ones a player sees do their job there — a shop's glass door slides open
// as the truck drives up, the fuel station's shop panel shows while its pumps stop listening, the island
// welcomes the first arrival and its parking bay calls a truck once, the ferry signal lights while the ferry
// is away.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/input/Image.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/registry/Registry.h"
#include "game/world/AtivarImagemEntrar.h"
#include "game/world/AtivarObjeto.h"
#include "game/world/CameraCulling.h"
#include "game/world/DesactiveIcon.h"
#include "game/world/DesativarObject.h"
#include "game/world/DesativarPorta.h"
#include "game/world/DeslizarVidro.h"
#include "game/world/FloatingOrigin.h"
#include "game/world/GarbageCollect.h"
#include "game/world/House_Sounds.h"
#include "game/world/Imagem.h"
#include "game/world/Instanciador.h"
#include "game/world/Limpa_Roda.h"
#include "game/world/MeshCombine.h"
#include "game/world/OffTrigger.h"
#include "game/world/PortaAuto.h"
#include "game/world/SimpleLookAt.h"
#include "game/world/Spawn.h"
#include "game/world/Sujeira_Roda.h"
#include "game/world/destroyAfter.h"
#include "game/world/dontCache.h"
#include "support/GameRuntime.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class MapProps : public ::testing::Test {
  protected:
    static inline engine::Runtime* rt = nullptr;

    static void SetUpTestSuite() {
        rt = test_support::makeContentRuntime(3).release();
        const auto errors = rt->loadSceneNow("Mapa");
        ASSERT_TRUE(errors.empty()) << errors.front();
        rt->frame(1.0f / 30);
    }
    static void TearDownTestSuite() {
        delete rt;
        rt = nullptr;
    }
    static void run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 30) rt->frame(1.0f / 30);
    }
    // Puts the truck, standing still, at a point given in a place's own frame.
    static void parkTruckAt(const std::string& place, const Vector3& local) {
        GameObject* at = rt->findByPath("//" + place);
        ASSERT_NE(at, nullptr) << place;
        GameObject* truck = rt->findByPath("Truck");
        truck->transform().setPosition(at->transform().TransformPoint(local) + Vector3{0, 0.6f, 0});
        truck->transform().setRotation(at->transform().rotation());
    }
};

// How many of a component the map has, and whether every one has its references.
template <class T>
std::pair<size_t, bool> check(const std::function<bool(const T&)>& bound) {
    const std::vector<T*> list = engine::Runtime::current().FindObjectsOfType<T>(true);
    bool ok = true;
    for (const T* c : list) ok = ok && bound(*c);
    return {list.size(), ok};
}
// The same for components on objects not yet switched on (a panel's widgets), which no search lists.
template <class T>
std::pair<size_t, bool> checkAt(const std::vector<std::string>& paths,
                                const std::function<bool(const T&)>& bound) {
    size_t n = 0;
    bool ok = true;
    for (const std::string& p : paths) {
        GameObject* o = engine::Runtime::current().findByPath(p);
        const T* c = o ? o->GetComponent<T>() : nullptr;
        n += c != nullptr;
        ok = ok && c && bound(*c);
    }
    return {n, ok};
}

TEST_F(MapProps, EveryZonePropAndUtilityIsOnTheMapWithItsReferencesBound) {
    struct Row {
        const char* component;
        size_t atLeast;
        std::pair<size_t, bool> found;
    };
    auto any = [](const auto&) { return true; };
    const Row rows[] = {
        {"OffTrigger", 4, check<game::OffTrigger>([](const game::OffTrigger& c) {
             return c.Canvas1 && c.Posto1 && c.Posto2 && c.Posto3;
         })},
        {"DesactiveIcon", 7,
         check<game::DesactiveIcon>([](const game::DesactiveIcon& c) { return c.Icone != nullptr; })},
        {"AtivarImagemEntrar", 1, check<game::AtivarImagemEntrar>([](const game::AtivarImagemEntrar& c) {
             return c.BotaoSair != nullptr;
         })},
        {"Imagem", 2, check<game::Imagem>([](const game::Imagem& c) { return c.Canvas != nullptr; })},
        {"House_Sounds", 6,
         check<game::House_Sounds>([](const game::House_Sounds& c) { return c.ArCondicionado != nullptr; })},
        {"Sujeira_Roda", 4,
         check<game::Sujeira_Roda>([](const game::Sujeira_Roda& c) { return c.Roda != nullptr; })},
        {"Limpa_Roda", 4,
         check<game::Limpa_Roda>([](const game::Limpa_Roda& c) { return c.Roda != nullptr; })},
        {"PortaAuto", 11,
         check<game::PortaAuto>([](const game::PortaAuto& c) { return c.porta1 && c.posAberto1; })},
        {"DeslizarVidro", 1,
         checkAt<game::DeslizarVidro>({"//Quiosque/Avisos/PainelJanela/Janela"},
                                      [](const game::DeslizarVidro& c) { return c.Target && c.SliderDis; })},
        {"DesativarPorta", 1, check<game::DesativarPorta>([](const game::DesativarPorta& c) {
             return c.PortaAberta && c.PortaFechada;
         })},
        {"GarbageCollect", 1, check<game::GarbageCollect>(any)},
        {"Instanciador", 1,
         check<game::Instanciador>([](const game::Instanciador& c) { return c.Caminhao != nullptr; })},
        {"Spawn", 1, check<game::Spawn>([](const game::Spawn& c) { return c.Caminhao != nullptr; })},
        {"DesativarObject", 2,
         check<game::DesativarObject>([](const game::DesativarObject& c) { return c.Objeto1 && c.Objeto2; })},
        {"AtivarObjeto", 1,
         check<game::AtivarObjeto>([](const game::AtivarObjeto& c) { return c.otherObject != nullptr; })},
        {"destroyAfter", 1, checkAt<game::destroyAfter>({"//AvisosIlha/BoasVindas/Aviso"}, any)},
        {"dontCache", 1, check<game::dontCache>(any)},
        {"SimpleLookAt", 7,
         check<game::SimpleLookAt>([](const game::SimpleLookAt& c) { return c.target != nullptr; })},
        {"FloatingOrigin", 1,
         check<game::FloatingOrigin>([](const game::FloatingOrigin& c) { return !c.objects.empty(); })},
        {"MeshCombine", 1, check<game::MeshCombine>(any)},
        {"CameraCulling", 9,
         checkAt<game::CameraCulling>(
             {"Main Camera", "CameraLivre", "//ChaseCamera", "Truck/Presentation/Cameras/CabCamera",
              "Truck/Presentation/Cameras/DriverCamera", "Truck/Presentation/Cameras/OrbitCamera",
              "Truck/Presentation/Cameras/WheelCamera", "DefaultsCar/Presentation/Cameras/ChaseCamera",
              "DefaultsCar/Presentation/Cameras/CabCamera"},
             [](const game::CameraCulling& c) { return c.LayerID1 == 10; })},
    };
    for (const Row& r : rows) {
        EXPECT_GE(r.found.first, r.atLeast) << r.component;
        EXPECT_TRUE(r.found.second) << r.component << ": a reference is not bound";
    }
}

TEST_F(MapProps, WhatThePlayerMeetsAtTheShopsTheFuelStationAndTheIsland) {
    // A shop's glass door slides aside as the truck drives up to it and closes once it has gone.
    GameObject* glass = rt->findByPath("//MercadoTia/PortaVidro/Vidro");
    ASSERT_NE(glass, nullptr);
    const float shut = glass->transform().localPosition().x;
    parkTruckAt("MercadoTia", {0, 0, -1});
    run(2);
    EXPECT_GT(glass->transform().localPosition().x, shut + 1.5f) << "the door did not open";
    parkTruckAt("MercadoTia", {0, 0, -60});
    run(3);
    EXPECT_LT(glass->transform().localPosition().x, shut + 0.2f) << "the door did not close";

    // At a fuel station's shop door the shop's panel shows and the pump area stops listening.
    GameObject* shopPanel = rt->findByPath("//PostoBR/Avisos/PainelLoja");
    auto* pumps = rt->findByPath("//GasStationPostoBR")->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(shopPanel && pumps);
    parkTruckAt("PostoBR", {0, 0, 15});
    run(0.5f);
    EXPECT_TRUE(shopPanel->activeSelf());
    EXPECT_FALSE(pumps->enabled());
    parkTruckAt("PostoBR", {0, 0, -60});
    run(0.5f);
    EXPECT_FALSE(shopPanel->activeSelf());
    EXPECT_TRUE(pumps->enabled());

    // The island: a truck already waits for the ferry; the first arrival is welcomed for a few seconds.
    GameObject* welcome = rt->findByPath("//AtracadouroIlha/AvisosIlha/BoasVindas");
    GameObject* note = rt->findByPath("//AtracadouroIlha/AvisosIlha/BoasVindas/Aviso");
    ASSERT_TRUE(welcome && note);
    EXPECT_NE(rt->findByPath("CaminhaoParado(Clone)", false), nullptr) << "no truck placed at the start";
    parkTruckAt("AtracadouroIlha", {0, 0, 0});
    run(0.5f);
    EXPECT_TRUE(welcome->activeSelf());
    run(7);
    EXPECT_FALSE(rt->isAlive(note)) << "the welcome stays";

    // Its parking bay's button is usable only from the bay, and calls one truck there.
    auto* call =
        rt->findByPath("//AtracadouroIlha/AvisosIlha/PainelIlha/Chamar")->GetComponent<engine::Button>();
    GameObject* bay = rt->findByPath("//_instantiate__Cube.025");
    ASSERT_TRUE(call && bay);
    call->Press();
    EXPECT_EQ(bay->transform().childCount(), 1) << "called from outside the bay";
    parkTruckAt("AtracadouroIlha", {-6, 0, -6});
    run(0.5f);
    ASSERT_TRUE(call->gameObject()->activeInHierarchy());
    call->Press();
    run(0.1f);
    EXPECT_EQ(bay->transform().childCount(), 2);
    EXPECT_FALSE(bay->transform().GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>()->enabled())
        << "the free bay's marking still shows";
    EXPECT_FALSE(call->gameObject()->activeSelf());

    // Each landing's signal shows while its ferry is not there.
    for (const char* landing : {"AtracadouroCidade", "AtracadouroIlha"}) {
        GameObject* sign = rt->findByPath(std::string("//") + landing + "/SinalBalsa/Aguarde");
        GameObject* ferry =
            rt->findByPath(std::string("//") + (landing[11] == 'C' ? "BalsaCidade" : "BalsaIlha"));
        ASSERT_TRUE(sign && ferry) << landing;
        EXPECT_NE(sign->activeSelf(), ferry->activeInHierarchy()) << landing;
    }

    // The player's cameras do not draw the trees beyond their vegetation distance.
    auto* chase = rt->findByPath("//ChaseCamera")->GetComponent<engine::Camera>();
    EXPECT_LT(chase->layerCullDistances[10], chase->farClipPlane);
}

}  // namespace
