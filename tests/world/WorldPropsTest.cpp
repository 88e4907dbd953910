// The world's trigger zones and props and the scene utilities, each on a small scene: zones are driven
// by calling their trigger hooks with a vehicle's own colliders (a truck is several colliders, all tagged
// "Player"), the rest by frames of the real loop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/Image.h"
#include "engine/input/Input.h"
#include "engine/input/Slider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshFilter.h"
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

using engine::Json;
using engine::Vector3;

// Base of every test here. A test appends its own objects to the JSON list, calls load() once to
// build the scene from it, then looks up components by path and drives them. Anything appended
// after load() never reaches the scene, and find(), get(), truck() and stray() have nothing to
// find before it.
class WorldProps : public ::testing::Test {
  protected:
    std::unique_ptr<engine::Runtime> rt;
    Json objects = Json::array();

    void SetUp() override {
        rt = test_support::makeContentRuntime(3);
        // A vehicle of three colliders, all tagged like the player's truck, and a stray untagged one.
        Json boxes = Json::array();
        // The box centres lie at z 0, 2 and 4 in the truck's space, so with the truck at z -100
        // they stand at -100, -98 and -96. That keeps them far from the props placed near the
        // origin, and zones are entered only when a test calls the hook itself.
        for (int i = 0; i < 3; ++i) boxes.push_back({{"type", "BoxCollider"}, {"center", {0, 1, i * 2.0}}});
        objects.push_back(
            {{"name", "Truck"}, {"tag", "Player"}, {"position", {0, 0, -100}}, {"components", boxes}});
        objects.push_back({{"name", "Stray"},
                           {"position", {0, 0, -200}},
                           {"components", Json::array({{{"type", "BoxCollider"}}})}});
    }
    void load() {
        // A failed assertion returns from load() alone and not from the calling test, because it
        // sits in a helper. The first error is read only on failure, when the list is known not to
        // be empty.
        const auto errors = rt->loadSceneFromJson(Json{{"objects", objects}}, "Props", "Props.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        // One frame runs before the test looks at anything, so work done at scene start is already
        // visible. Tests that count time have to include this frame.
        frames(1);
    }
    void frames(int n) {
        // The step is fixed at a sixtieth of a second, which turns frame counts into times: 60
        // frames are one second, 240 are four.
        for (int i = 0; i < n; ++i) rt->frame(1.0f / 60.0f);
    }
    engine::GameObject* find(const std::string& path) const { return rt->findByPath(path); }
    template <class T>
    T* get(const std::string& path) const {
        // A missing object is recorded as a failure with its path, and null is returned. ASSERT
        // cannot be used here because it needs a function returning void.
        auto* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }
    // All three colliders sit on the one Truck object, so they share its tag. The order within the
    // returned vector is what lets tests speak of the first or second collider.
    std::vector<engine::Collider*> truck() const { return find("Truck")->GetComponents<engine::Collider>(); }
    engine::Collider* stray() const { return find("Stray")->GetComponent<engine::Collider>(); }
    // The trigger box and the component under test go on the same object, in that order. Callers
    // pass only the component's JSON and may use the given name as a root path.
    static Json zone(const std::string& name, Json component) {
        return {{"name", name},
                {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}, component})}};
    }
};

// ---------------------------------------------------------------------------------------------------------
// Player zones

TEST_F(WorldProps, PlayerZonesFollowTheWholeVehicleInAndOut) {
    objects.push_back({{"name", "Painel"}});
    objects.push_back({{"name", "Icone"}});
    // The exit image and the sound below start disabled, so that seeing them enabled later can
    // only come from a zone.
    objects.push_back(
        {{"name", "Sair"}, {"components", Json::array({{{"type", "Image"}, {"enabled", false}}})}});
    objects.push_back(
        {{"name", "Ar"}, {"components", Json::array({{{"type", "AudioSource"}, {"enabled", false}}})}});
    Json pumps = Json::array();
    for (int i = 1; i <= 3; ++i)
        pumps.push_back({{"name", "Bomba" + std::to_string(i)},
                         {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}})}});
    objects.push_back({{"name", "Posto"}, {"children", pumps}});
    objects.push_back(zone("ZonaOff", {{"type", "OffTrigger"},
                                       {"Canvas1", "Painel"},
                                       {"Posto1", "Posto/Bomba1"},
                                       {"Posto2", "Posto/Bomba2"},
                                       {"Posto3", "Posto/Bomba3"}}));
    objects.push_back(zone("ZonaIcone", {{"type", "DesactiveIcon"}, {"Icone", "Icone"}}));
    objects.push_back(zone("ZonaSair", {{"type", "AtivarImagemEntrar"}, {"BotaoSair", "Sair"}}));
    objects.push_back(zone("Casa", {{"type", "House_Sounds"}, {"ArCondicionado", "Ar"}}));
    load();
    // The four zones have different component types with no common base used here, which is why
    // the hooks below are generic lambdas.
    auto* off = get<game::OffTrigger>("ZonaOff");
    auto* icon = get<game::DesactiveIcon>("ZonaIcone");
    auto* exitZone = get<game::AtivarImagemEntrar>("ZonaSair");
    auto* house = get<game::House_Sounds>("Casa");
    // Adds up the enabled flags, giving 0 to 3, so a zone that switches only some of the pumps
    // shows up as 1 or 2.
    auto pumpsOn = [&] {
        int on = 0;
        for (int i = 1; i <= 3; ++i)
            on += get<engine::BoxCollider>("Posto/Bomba" + std::to_string(i))->enabled();
        return on;
    };
    // Collects everything the four zones control into one comparable value, in the order panel,
    // pumps, icon, exit image, sound. Outside reads (false, 3, true, false, false) and inside
    // reads (true, 0, false, true, true), so each part flips.
    auto state = [&] {
        return std::tuple{find("Painel")->activeSelf(), pumpsOn(), find("Icone")->activeSelf(),
                          get<engine::Image>("Sair")->enabled(), get<engine::AudioSource>("Ar")->enabled()};
    };
    // Sends one hook to all four zones for each truck collider, so a zone gets three entries or
    // three exits in a row, as when a whole vehicle crosses its edge.
    auto all = [&](auto hook) {
        for (engine::Collider* c : truck()) {
            hook(*off, c), hook(*icon, c), hook(*exitZone, c), hook(*house, c);
        }
    };
    auto enter = [](auto& z, engine::Collider* c) { z.onTriggerEnter(c); };
    auto leave = [](auto& z, engine::Collider* c) { z.onTriggerExit(c); };
    frames(1);
    EXPECT_EQ(state(), std::tuple(false, 3, true, false, false));
    // The untagged collider is given to the off, icon and house zones. The state after a frame
    // must equal the one before, which shows that these three filter by tag.
    off->onTriggerEnter(stray()), icon->onTriggerEnter(stray()), house->onTriggerEnter(stray());
    frames(1);
    EXPECT_EQ(state(), std::tuple(false, 3, true, false, false));  // not the player
    // Three entries per zone must lead to the same inside state as one would. The result is read
    // after a frame, so a zone may apply it in its update instead of in the hook.
    all(enter);
    frames(1);
    EXPECT_EQ(state(), std::tuple(true, 0, false, true, true));
    EXPECT_TRUE(off->ToDentro && icon->ToDentro && house->ToDentro);
    // The cab is out, the rest of the truck still in: still inside.
    const auto colliders = truck();
    // One of three colliders leaves, so two remain. A zone that cleared its state on the first
    // exit would already show the outside values here.
    off->onTriggerExit(colliders[0]), icon->onTriggerExit(colliders[0]),
        exitZone->onTriggerExit(colliders[0]);
    house->onTriggerExit(colliders[0]);
    frames(1);
    EXPECT_EQ(state(), std::tuple(true, 0, false, true, true));
    // This sends colliders[0] out a second time along with the other two. The repeated exit must
    // do no harm: once the last collider has left, every zone is back to its outside state.
    all(leave);
    frames(1);
    EXPECT_EQ(state(), std::tuple(false, 3, true, false, false));
}

TEST_F(WorldProps, ThePanelHiderHidesAtStartOnEntryAndAgainASecondLater) {
    objects.push_back({{"name", "Painel"}});
    objects.push_back(zone("Zona", {{"type", "Imagem"}, {"Canvas", "Painel"}}));
    load();
    // The panel was active in the scene data, so finding it hidden after load() shows that the
    // component hid it at start.
    EXPECT_FALSE(find("Painel")->activeSelf());
    find("Painel")->SetActive(true);
    // The check follows with no frame in between, so this hide has to happen inside the hook. The
    // same entry also starts the one-second delay for the second hide.
    get<game::Imagem>("Zona")->onTriggerEnter(stray());  // anything at all
    EXPECT_FALSE(find("Painel")->activeSelf());
    // Switching the panel on again by hand makes the delayed hide visible; otherwise it would act
    // on a panel that is already off.
    find("Painel")->SetActive(true);
    // Fifty frames are about 0.83 seconds, short of the delay, so the panel must still be showing.
    // The next fifteen bring the total to 65 frames, about 1.08 seconds, and it must be gone.
    frames(50);
    EXPECT_TRUE(find("Painel")->activeSelf());
    frames(15);
    EXPECT_FALSE(find("Painel")->activeSelf());
}

TEST_F(WorldProps, WheelsLookLikeTheLastDirtOrWashingZoneEntered) {
    objects.push_back({{"name", "Roda"}, {"components", Json::array({{{"type", "MaterialAsset"}}})}});
    objects.push_back(
        zone("Terra",
             {{"type", "Sujeira_Roda"}, {"RodaSuja", "generated/world/tex/areia.png"}, {"Roda", "Roda"}}));
    objects.push_back(
        zone("Lavagem",
             {{"type", "Limpa_Roda"}, {"RodaLimpa", "generated/world/tex/concreto.png"}, {"Roda", "Roda"}}));
    // This zone names an image that does not exist. load() still expects no scene errors, so the
    // bad path has to show up in the log and not as a load failure.
    objects.push_back(
        zone("Quebrada", {{"type", "Limpa_Roda"}, {"RodaLimpa", "nao/existe.png"}, {"Roda", "Roda"}}));
    load();
    // Reads the wheel's material afresh on each call, so it sees a change whether a zone edits the
    // material or puts another in its place.
    auto texture = [&] { return get<engine::MaterialAsset>("Roda")->sharedMaterial()->mainTexture; };
    auto* dirt = get<game::Sujeira_Roda>("Terra");
    auto* wash = get<game::Limpa_Roda>("Lavagem");
    // The stray has no player tag, so the wheel keeps its initial null texture.
    dirt->onTriggerEnter(stray());
    EXPECT_EQ(texture(), nullptr);
    dirt->onTriggerEnter(truck()[0]);
    const auto dirty = texture();
    ASSERT_NE(dirty, nullptr);
    // The truck never left the dirt zone, yet washing wins, because the latest entry decides the
    // look and not which zones are occupied.
    wash->onTriggerEnter(truck()[0]);
    const auto clean = texture();
    ASSERT_NE(clean, nullptr);
    EXPECT_NE(clean, dirty);
    // Neither zone has received an exit, so both report the truck inside at the same time.
    EXPECT_TRUE(dirt->ToDentro && wash->ToDentro);
    // A second collider enters a zone that already holds the first, and the dirt is applied again.
    // Each tagged entry acts, not just the one that first fills the zone.
    dirt->onTriggerEnter(truck()[1]);
    EXPECT_EQ(texture(), dirty);
    // A missing image is reported and leaves the wheels as they were.
    get<game::Limpa_Roda>("Quebrada")->onTriggerEnter(truck()[0]);
    EXPECT_EQ(texture(), dirty);
    EXPECT_TRUE(rt->log().contains("Quebrada: Limpa_Roda.RodaLimpa", engine::Log::Level::Error));
}

TEST_F(WorldProps, AnAutomaticDoorStaysOpenWhileAnythingIsInsideAndItsCountNeverGoesNegative) {
    // The leaf rests at x 0 and the open marker stands at x 4, with the same height and depth, so
    // the door's progress can be read from the leaf's local x alone.
    objects.push_back({{"name", "Portao"},
                       {"position", {0, 0, 0}},
                       {"children", Json::array({{{"name", "Folha"}, {"position", {0, 1, 0}}},
                                                 {{"name", "Aberta"}, {"position", {4, 1, 0}}}})}});
    objects.push_back(
        zone("Porta", {{"type", "PortaAuto"}, {"porta1", "Portao/Folha"}, {"posAberto1", "Portao/Aberta"}}));
    load();
    auto* door = get<game::PortaAuto>("Porta");
    const engine::Transform& leaf = find("Portao/Folha")->transform();
    // The closed position is taken from the leaf at start. It is where the door must return to, so
    // it has to be captured before the leaf moves.
    EXPECT_EQ(door->posicInicP1, Vector3(0, 1, 0));
    // Two entries and one exit leave a count of 1. The stray counts like the truck, so this door
    // does not filter by tag.
    door->onTriggerEnter(truck()[0]);
    door->onTriggerEnter(stray());
    door->onTriggerExit(stray());
    // Four seconds are enough for the leaf to come within 0.01 of its target, in either direction.
    frames(240);
    EXPECT_EQ(door->numObjDentro, 1);
    EXPECT_NEAR(leaf.localPosition().x, 4.0f, 0.01f);  // one left, one still inside: open
    door->onTriggerExit(truck()[0]);
    // The same collider leaves twice, but the count stops at 0. If it fell to -1, the next entry
    // would only bring it back to 0 and the door would stay shut.
    door->onTriggerExit(truck()[0]);
    EXPECT_EQ(door->numObjDentro, 0);
    frames(240);
    EXPECT_NEAR(leaf.localPosition().x, 0.0f, 0.01f);
    door->onTriggerEnter(stray());
    // Ten frames are about 0.17 seconds, so the test asks only that the leaf has clearly started
    // to move, not that it has arrived.
    frames(10);
    EXPECT_GT(leaf.localPosition().x, 0.5f);  // the next entry opens it again
}

TEST_F(WorldProps, HudPropsFollowTheSliderAndTheEnterKey) {
    // The glass starts at (5, 5, 5) so that the test can see all three coordinates being
    // overwritten, not just the height.
    objects.push_back({{"name", "Vidro"}, {"position", {5, 5, 5}}});
    objects.push_back({{"name", "Controle"},
                       {"components", Json::array({{{"type", "Slider"}, {"minValue", 0}, {"maxValue", 2}},
                                                   {{"type", "DeslizarVidro"}, {"Target", "Vidro"}}})}});
    for (const char* n : {"Aberta", "Fechada"})
        objects.push_back({{"name", n}, {"components", Json::array({{{"type", "Image"}}})}});
    objects.push_back({{"name", "Icones"},
                       {"components", Json::array({{{"type", "DesativarPorta"},
                                                    {"PortaAberta", "Aberta"},
                                                    {"PortaFechada", "Fechada"}}})}});
    load();
    // The value 1.3 lies inside the slider's range of 0 to 2. It becomes the glass's height
    // directly after one frame: x and z go to 0, and the speed of 10 checked below does not scale
    // it.
    get<engine::Slider>("Controle")->SetValue(1.3f);
    frames(1);
    EXPECT_EQ(find("Vidro")->transform().position(), Vector3(0, 1.3f, 0));
    EXPECT_FLOAT_EQ(get<game::DeslizarVidro>("Controle")->m_Speed, 10.0f);
    // Both icons on: one release of T flips each, so both are off.
    auto* input = engine::Input::instance();
    // Holding the key for two frames must change nothing. The icons flip on release, so a long
    // press still counts once.
    input->queueKey(engine::KeyCode::T, true);
    frames(2);
    EXPECT_TRUE(get<engine::Image>("Aberta")->enabled());
    input->queueKey(engine::KeyCode::T, false);
    frames(1);
    EXPECT_FALSE(get<engine::Image>("Aberta")->enabled());
    EXPECT_FALSE(get<engine::Image>("Fechada")->enabled());
}

TEST_F(WorldProps, HousekeepingRunsEveryFiveSeconds) {
    objects.push_back({{"name", "Limpeza"}, {"components", Json::array({{{"type", "GarbageCollect"}}})}});
    load();
    auto* gc = get<game::GarbageCollect>("Limpeza");
    // With the frame run by load() this makes 291 frames, about 4.85 seconds, so nothing has run
    // yet. Twenty more reach 311, about 5.18 seconds, and give the first run.
    frames(60 * 5 - 10);
    EXPECT_EQ(gc->limpezas, 0);
    frames(20);
    EXPECT_EQ(gc->limpezas, 1);
    // Another 300 frames bring the total to 611, about 10.18 seconds, which is past the second
    // interval and short of the third.
    frames(60 * 5);
    EXPECT_EQ(gc->limpezas, 2);
}

// ---------------------------------------------------------------------------------------------------------
// Scene utilities

TEST_F(WorldProps, TheTruckIsPlacedAtStartAndAtTheMarkerOnlyWhenThereIsOne) {
    // The template is inactive, so the original takes no part in the scene and only its copies
    // matter.
    objects.push_back({{"name", "Modelo"}, {"active", false}});
    // Both components sit on one object and share the template, so the test can tell which of them
    // made a copy only by where the copy stands.
    objects.push_back({{"name", "Inicio"},
                       {"components", Json::array({{{"type", "Instanciador"},
                                                    {"PosicaoParaInstanciar", {10, 2, 30}},
                                                    {"RotacaoEmY", 90},
                                                    {"Caminhao", "Modelo"}},
                                                   {{"type", "Spawn"}, {"Caminhao", "Modelo"}}})}});
    load();
    std::vector<engine::GameObject*> copies;
    // Copies are recognised by a name that begins with the template's, and the template itself is
    // left out. Only root objects are searched, so a copy placed under a parent would not be
    // counted.
    for (engine::GameObject* o : rt->rootObjects())
        if (o->name.starts_with("Modelo") && o != find("Modelo")) copies.push_back(o);
    // Exactly one copy exists after loading. Its position and its turn of 90 degrees match the
    // Instanciador settings, so Spawn made none at the root.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->transform().parent(), nullptr);
    EXPECT_LT((copies[0]->transform().position() - Vector3(10, 2, 30)).magnitude(), 1e-4f);
    EXPECT_NEAR(copies[0]->transform().eulerAngles().y, 90.0f, 1e-3f);

    // Without the marker object the call must do nothing, and an unchanged number of root objects
    // shows that no copy was left loose in the scene.
    const size_t before = rt->rootObjects().size();
    get<game::Spawn>("Inicio")->Instanciar();  // no marker in this scene
    frames(1);
    EXPECT_EQ(rt->rootObjects().size(), before);
    // Spawn looks the marker up by this exact name, and finds it although it was created after the
    // scene had loaded. The name must stay in step with the one the component uses.
    engine::GameObject* marker = rt->CreateGameObject("_instantiate__Cube.025");
    marker->transform().setPosition({-5, 0, 7});
    get<game::Spawn>("Inicio")->Instanciar();
    // The copy becomes a child of the marker, not a root object, and takes the marker's world
    // position.
    ASSERT_EQ(marker->transform().children().size(), 1u);
    EXPECT_LT((marker->transform().children()[0]->position() - Vector3(-5, 0, 7)).magnitude(), 1e-4f);
}

TEST_F(WorldProps, VisibilityTouchAndTimedRemoval) {
    objects.push_back({{"name", "Pai"}, {"children", Json::array({{{"name", "Um"}}})}});
    objects.push_back({{"name", "Dois"}});
    objects.push_back(
        {{"name", "Troca"},
         {"components",
          Json::array({{{"type", "DesativarObject"}, {"Objeto1", "Pai/Um"}, {"Objeto2", "Dois"}}})}});
    objects.push_back({{"name", "Escondido"}, {"active", false}});
    objects.push_back(
        {{"name", "Botao"},
         {"position", {0, 0, 10}},
         {"components", Json::array({{{"type", "BoxCollider"}, {"size", {4, 4, 1}}},
                                     {{"type", "AtivarObjeto"}, {"otherObject", "Escondido"}}})}});
    objects.push_back(
        {{"name", "Olho"}, {"tag", "MainCamera"}, {"components", Json::array({{{"type", "Camera"}}})}});
    objects.push_back({{"name", "Efemero"}, {"components", Json::array({{{"type", "destroyAfter"}}})}});
    objects.push_back({{"name", "Placa"},
                       {"components", Json::array({{{"type", "MeshFilter"}, {"primitive", "Quad"}},
                                                   {{"type", "MeshRenderer"}},
                                                   {{"type", "dontCache"}}})}});
    objects.push_back({{"name", "Alvo"}, {"position", {3, 4, 5}}});
    objects.push_back({{"name", "Virado"},
                       {"position", {1, 1, 1}},
                       {"components", Json::array({{{"type", "SimpleLookAt"}, {"target", "Alvo"}}})}});
    load();
    // Mutual visibility, with the parent counted.
    EXPECT_FALSE(find("Dois")->activeSelf());
    // Um keeps its own active flag and only its parent is switched off. Dois appearing therefore
    // shows that activity through the whole hierarchy is what counts.
    find("Pai")->SetActive(false);
    frames(1);
    EXPECT_TRUE(find("Dois")->activeSelf());
    find("Pai")->SetActive(true);
    frames(1);
    EXPECT_FALSE(find("Dois")->activeSelf());

    // A click released on the button's collider (pressed on it too) switches the hidden object on.
    auto* input = engine::Input::instance();
    // The pointer is moved before the button goes down, so the press already lands on the Botao
    // box as seen from the camera. The press alone must not switch anything.
    input->queueMouseMove({640, 360});
    input->queueMouseButton(0, true);
    frames(1);
    EXPECT_FALSE(find("Escondido")->activeSelf());
    input->queueMouseButton(0, false);
    frames(1);
    EXPECT_TRUE(find("Escondido")->activeSelf());
    find("Escondido")->SetActive(false);
    // Entering the trigger is a second way to switch the object on. It works at once, with no
    // frame between, and for an untagged collider.
    get<game::AtivarObjeto>("Botao")->onTriggerEnter(stray());
    EXPECT_TRUE(find("Escondido")->activeSelf());

    get<game::dontCache>("Placa")->DontDoThis();
    EXPECT_FALSE(get<engine::MeshRenderer>("Placa")->enabled());

    frames(1);
    // The direction from (1, 1, 1) to (3, 4, 5) is (2, 3, 4) with length about 5.385, so the
    // forward vector should be close to (0.371, 0.557, 0.743).
    const Vector3 f = find("Virado")->transform().forward();
    EXPECT_LT((f - (Vector3(3, 4, 5) - Vector3(1, 1, 1)).normalized()).magnitude(), 1e-4f);

    // The default five seconds: gone in the frame the accumulated time reaches them.
    auto* timed = get<game::destroyAfter>("Efemero");
    // The pointer is taken while the object exists and afterwards serves only as a key for
    // isAlive(). Neither it nor the component may be dereferenced once the last frame has run.
    engine::GameObject* efemero = find("Efemero");
    while (timed->timer + 1.0f / 60.0f < 5.0f - 1e-4f) frames(1);
    EXPECT_TRUE(rt->isAlive(efemero));
    frames(1);
    EXPECT_FALSE(rt->isAlive(efemero));
}

TEST_F(WorldProps, TheWorldShiftsBackPastItsThresholdWithBodiesStillMoving) {
    // Checks the default on a fresh component, since the scene below lowers the threshold to 5 to
    // keep the numbers small.
    EXPECT_GE(game::FloatingOrigin().threshold, 500.0f);  // not every step
    objects.push_back({{"name", "Mundo"}, {"position", {0, 0, 0}}});
    objects.push_back({{"name", "Bola"},
                       {"position", {0, 10, 0}},
                       {"components", Json::array({{{"type", "Rigidbody"}, {"useGravity", false}},
                                                   {{"type", "SphereCollider"}}})}});
    // On the ground plane (3, 7, 4) is exactly 5 from the origin, while with height it would be
    // about 8.6. No shift at this spot shows both that height is ignored and that the distance
    // must exceed the threshold. The player is in its own list, so it moves back with the rest.
    objects.push_back({{"name", "Jogador"},
                       {"position", {3, 7, 4}},
                       {"components", Json::array({{{"type", "FloatingOrigin"},
                                                    {"threshold", 5},
                                                    {"objects", {"Mundo", "Bola", "Jogador"}}}})}});
    load();
    auto* origin = get<game::FloatingOrigin>("Jogador");
    get<engine::Rigidbody>("Bola")->setVelocity({2, 0, 0});
    frames(2);
    EXPECT_EQ(origin->shifts, 0);                                   // exactly 5 on the ground plane
    find("Jogador")->transform().setPosition({3.006f, 7, 4.008f});  // 5.01
    // Taken just before the shifting frame, as the reference for how far the ball is carried.
    const Vector3 ball = find("Bola")->transform().position();
    frames(1);
    EXPECT_EQ(origin->shifts, 1);
    // Only x and z are taken away, so the player returns to the axis at its old height of 7. The
    // world object moves by the same (-3.006, 0, -4.008), which keeps distances between them
    // unchanged.
    EXPECT_LT((find("Jogador")->transform().position() - Vector3(0, 7, 0)).magnitude(), 1e-3f);
    EXPECT_LT((find("Mundo")->transform().position() - Vector3(-3.006f, 0, -4.008f)).magnitude(), 1e-3f);
    // The ball moved back with the world and went on at its speed.
    const Vector3 b = find("Bola")->transform().position();
    // The z coordinate shows the shift alone, because the ball's velocity lies along x. Its
    // progress is covered by the velocity check, which would fail if moving the body had stopped
    // it.
    EXPECT_NEAR(b.z, ball.z - 4.008f, 1e-3f);
    EXPECT_NEAR(b.y, 10.0f, 1e-3f);
    EXPECT_NEAR(get<engine::Rigidbody>("Bola")->velocity().x, 2.0f, 1e-3f);
    // The player now stands at ground distance 0, so a further frame must not shift again.
    frames(1);
    EXPECT_EQ(origin->shifts, 1);
}

TEST_F(WorldProps, MergedMeshesLandInTheObjectsOwnSpaceAndUseWideIndicesWhenLarge) {
    Json parts = Json::array();
    for (int i = 0; i < 3; ++i)
        parts.push_back({{"name", "Peca" + std::to_string(i)},
                         {"position", {i * 2.0, 0, 0}},
                         {"components", Json::array({{{"type", "MeshFilter"}, {"primitive", "Cube"}},
                                                     {{"type", "MeshRenderer"}}})}});
    // A turn of 90 degrees sends local x to world -z, so the parts at local x 0, 2 and 4 stand at
    // world z 50, 48 and 46. A merge that ignored the parent's transform, or applied it twice,
    // would land elsewhere.
    objects.push_back(
        {{"name", "Predio"},
         {"position", {100, 0, 50}},
         {"rotation", {0, 90, 0}},
         {"components",
          Json::array({{{"type", "MeshFilter"}}, {{"type", "MeshRenderer"}}, {{"type", "MeshCombine"}}})},
         {"children", parts}});
    // Three finely divided cubes: each within 16-bit indices, together more than they reach.
    Json big = Json::array();
    for (int i = 0; i < 3; ++i)
        big.push_back({{"name", "Grade" + std::to_string(i)},
                       {"components",
                        Json::array({{{"type", "MeshFilter"}, {"primitive", "Cube"}, {"subdivisions", 64}},
                                     {{"type", "MeshRenderer"}}})}});
    objects.push_back(
        {{"name", "Campo"},
         {"components",
          Json::array({{{"type", "MeshFilter"}}, {{"type", "MeshRenderer"}}, {{"type", "MeshCombine"}}})},
         {"children", big}});
    load();
    // The source parts are switched off so that they are not drawn on top of the merged mesh,
    // while the parent has to stay active to draw it.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(find("Predio/Peca" + std::to_string(i))->activeSelf());
    EXPECT_TRUE(find("Predio")->activeInHierarchy());
    const engine::Mesh* merged = get<engine::MeshFilter>("Predio")->sharedMesh();
    ASSERT_NE(merged, nullptr);
    // A cube has 24 vertices, four for each of its six faces, so three of them merge into 72 with
    // none shared or dropped.
    EXPECT_EQ(merged->vertexCount(), 3 * 24);
    // Drawn through the object's own transform, the merge stands where the parts stood.
    const engine::Bounds world = get<engine::MeshRenderer>("Predio")->bounds();
    // The centre lies midway between z 50 and 46. The parts are one unit deep, so the merge
    // reaches from 45.5 to 50.5, which gives the size of 5 checked next.
    EXPECT_LT((world.center - Vector3(100, 0, 48)).magnitude(), 1e-3f);
    EXPECT_NEAR(world.size().z, 5.0f, 1e-3f);

    const engine::Mesh* wide = get<engine::MeshFilter>("Campo")->sharedMesh();
    ASSERT_NE(wide, nullptr);
    // A 16-bit index reaches no further than 65535. Past that the merge has to switch to 32-bit
    // indices, or triangles would wrap round to the wrong vertices.
    EXPECT_GT(wide->vertexCount(), 65535);
    EXPECT_EQ(wide->indexFormat(), engine::IndexFormat::UInt32);
    // Three equal parts must give three times the indices of one. The part's mesh can still be
    // read here although its object is now inactive.
    EXPECT_EQ(wide->indexCount(), 3 * get<engine::MeshFilter>("Campo/Grade0")->sharedMesh()->indexCount());
}

TEST_F(WorldProps, LayerDistancesTakeTheLaterOfTwoEqualIdsAndRefuseIdsThatAreNoLayer) {
    // Slots 1 and 2 both name layer 9, with 300 and then 200. Slot 3 names 40, which is refused,
    // and slot 4 follows it to show that a bad slot does not stop the later ones.
    objects.push_back({{"name", "Cam"},
                       {"components", Json::array({{{"type", "Camera"}},
                                                   {{"type", "CameraCulling"},
                                                    {"defaultDistance", 800},
                                                    {"LayerID1", 9},
                                                    {"LayerDistance1", 300},
                                                    {"LayerID2", 9},
                                                    {"LayerDistance2", 200},
                                                    {"LayerID3", 40},
                                                    {"LayerDistance3", 50},
                                                    {"LayerID4", 12},
                                                    {"LayerDistance4", 150}}})}});
    load();
    auto* cam = get<engine::Camera>("Cam");
    EXPECT_FLOAT_EQ(cam->farClipPlane, 800.0f);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[9], 200.0f);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[12], 150.0f);
    // No slot names layer 0, so it gets the default distance, the same 800 that sets the far
    // plane.
    EXPECT_FLOAT_EQ(cam->layerCullDistances[0], 800.0f);
    // The component keeps the same table it gave the camera, compared entry by entry, so the two
    // must not drift apart.
    EXPECT_EQ(get<game::CameraCulling>("Cam")->LayerIndex, cam->layerCullDistances);
    // The refused id is reported with the object, component and field, so whoever edits the scene
    // can find the slot.
    EXPECT_TRUE(
        rt->log().contains("Cam: CameraCulling.LayerID3: 40 is not a layer", engine::Log::Level::Error));
}

}  // namespace
