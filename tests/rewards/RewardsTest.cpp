/*
 * Runs the prize wheel and the ad placements in an engine runtime of their own and checks what the
 * player would see and be paid. A test loads a scene from JSON text, calls a component or presses
 * a button, and lets a set time pass frame by frame before it looks again. Money is read from the
 * static DataGame::Result, which outlives a runtime, so the fixture zeroes it before and after.
 * Types and services are set up before a scene that names them is loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/input/Text.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/economy/DataGame.h"
#include "game/rewards/AdService.h"
#include "game/rewards/ConfigureADS.h"
#include "game/rewards/HouseAdView.h"
#include "game/rewards/RewardTypes.h"
#include "game/rewards/Roleta.h"
#include "game/rewards/VitrineAds.h"
#include "game/rewards/VitrineAds2.h"
#include "game/services/Reachability.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct RewardsFixture : ::testing::Test {
    engine::Runtime rt{engine::Runtime::Options{}};
    RewardsFixture() {
        rt.log().echo = false;
        engine::installInput(rt);
        engine::registerPhysicsTypes(rt.types());
        engine::PhysicsSystem::of(rt);
        engine::registerAudioTypes(rt.types());
        game::registerRewardTypes(rt.types());
        game::installRewardServices(rt);
        // Forced online, so ad loads do not depend on the network of the machine running the test.
        // The offline test overrides this before it loads its scene, because the placements start
        // loading with it.
        game::Reachability::install(rt).settings.force = game::ReachabilityMode::Online;
        game::DataGame::Result = 0;
    }
    ~RewardsFixture() override { game::DataGame::Result = 0; }
    void load(const std::string& json) {
        auto errors = rt.loadSceneFromJson(engine::Json::parse(json), "Roleta", "roleta.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        rt.frame(kDt);
    }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame, so 0.5 s gives 30 frames and 5.1 s gives
        // 306, even when the quotient lands just under a whole number.
        for (int i = 0, n = static_cast<int>(s / kDt + 0.5f); i < n; ++i) rt.frame(kDt);
    }
    engine::GameObject* at(const char* path) { return rt.findByPath(path); }
    game::AdService& ads() { return *game::AdService::instance(); }
};

const char* kWheel = R"({"objects":[
  {"name":"Roda","components":[{"type":"RectTransform","sizeDelta":[400,400]},{"type":"Rigidbody2D","inertia":0.6},
    {"type":"Roleta","premios":[500,1000,200,2500,300,5000,100,1500],"textoResultado":"Resultado",
     "girarRoletaBtn":"Girar","VaiproMenu":"Voltar"}]},
  {"name":"Resultado","components":[{"type":"Text"}]},{"name":"Girar"},{"name":"Voltar","active":false}]})";

TEST_F(RewardsFixture, SectorUnderThePointerFollowsTheAngle) {
    load(kWheel);
    auto* r = at("Roda")->GetComponent<game::Roleta>();
    EXPECT_FLOAT_EQ(r->angulomax, 45.0f);
    // Sectors are 45 degrees wide and centred on multiples of 45, so sector 0 runs from 337.5,
    // inclusive, through 0 to 22.5. Hence 30 falls in sector 1, 337.4 in sector 7, and -20 counts
    // as 340.
    const std::pair<float, int> eight[] = {{10, 0},     {30, 1},  {340, 0}, {337.5f, 0},
                                           {337.4f, 7}, {-20, 0}, {90, 2}};
    for (auto [deg, sector] : eight) EXPECT_EQ(r->sectorAt(deg), sector) << deg;
    r->numeroItensRoleta = 7;
    r->angulomax = 51;  // 360 / 7 in whole degrees
    // Seven sectors of 51 degrees cover only 357, so sector 0 takes the 3 left over: sector 6 ends
    // at 6 * 51 + 25.5 = 331.5, and from there on it is sector 0 again.
    EXPECT_EQ(r->sectorAt(331.5f), 0);
    EXPECT_EQ(r->sectorAt(331.4f), 6);
}

TEST_F(RewardsFixture, ASpinTurnsThePhysicalWheelAndPaysOnceWhenItStops) {
    load(kWheel);
    auto* r = at("Roda")->GetComponent<game::Roleta>();
    auto* rb = at("Roda")->GetComponent<engine::Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb->angularDrag, 0.5f);
    r->GirarRoleta();
    EXPECT_FALSE(at("Girar")->activeSelf());
    seconds(0.5f);
    EXPECT_GT(rb->angularVelocity(), 100.0f);
    EXPECT_FALSE(r->resultadoObtido);
    EXPECT_EQ(game::DataGame::Result, 0.0f);  // nothing is paid while it turns
    seconds(25.0f);
    // The speed must be exactly 0: drag that takes a share of the speed each step only comes close
    // to it, so the wheel needs a cut-off to count as stopped.
    EXPECT_EQ(rb->angularVelocity(), 0.0f);
    EXPECT_TRUE(r->resultadoObtido);
    // The sector is worked out from the angle at rest, so the checks hold wherever the wheel
    // stops.
    const int sector = r->sectorAt(at("Roda")->transform().localEulerAngles().z);
    EXPECT_EQ(r->resultadoFinal, sector);
    EXPECT_EQ(game::DataGame::Result, static_cast<float>(r->premios[static_cast<size_t>(sector)]));
    EXPECT_EQ(at("Resultado")->GetComponent<engine::Text>()->text,
              "Você Ganhou: " + std::to_string(r->premios[static_cast<size_t>(sector)]) + "R$");
    EXPECT_TRUE(at("Voltar")->activeSelf());
    seconds(1.0f);
    EXPECT_EQ(game::DataGame::Result, static_cast<float>(r->premios[static_cast<size_t>(sector)]));
}

TEST_F(RewardsFixture, ASectorWithoutAPrizePaysNothing) {
    load(kWheel);
    auto* r = at("Roda")->GetComponent<game::Roleta>();
    // Two prizes leave only indexes 0 and 1, so result 5 points past the end. Paying and showing
    // must each cope with that, as they are called here without a spin.
    r->premios.resize(2);
    r->resultadoFinal = 5;
    r->PagarPremio();
    r->MostrarResultado();
    EXPECT_EQ(game::DataGame::Result, 0.0f);
    EXPECT_EQ(at("Resultado")->GetComponent<engine::Text>()->text, "Você Ganhou: 0R$");
}

// Premio starts inactive and is switched on only by the onRewarded call, which makes it the sign
// that a reward was given.
const char* kAds = R"({"objects":[
  {"name":"Anuncios","components":[{"type":"VitrineAds","bannerID":"b","InterestitialID":"i","rewardedID":"r","appId":"app",
     "onRewarded":[{"target":"Premio","call":"GameObject.SetActive","args":[true]}]},
    {"type":"ConfigureADS","Anuncio":"Anuncios","Botao1":"Ocultar"},
    {"type":"HouseAdView","banner":"Faixa","panel":"Tela","closeButton":"Tela/Fechar","closeLabel":"Tela/Fechar/Rotulo"}]},
  {"name":"Faixa","active":false},{"name":"Ocultar","components":[{"type":"Button"}]},{"name":"Premio","active":false},
  {"name":"Tela","active":false,"children":[{"name":"Fechar","components":[{"type":"Button"}],
    "children":[{"name":"Rotulo","components":[{"type":"Text"}]}]}]}]})";

TEST_F(RewardsFixture, PlacementsLoadShowTheHousePanelsAndRewardAWatchedVideo) {
    load(kAds);
    auto* v = at("Anuncios")->GetComponent<game::VitrineAds>();
    EXPECT_EQ(v->mBannerAd->state(), game::AdState::Loading);
    seconds(0.5f);
    EXPECT_TRUE(v->mInterestitialAd->IsLoaded());
    EXPECT_TRUE(v->mRewardedAd->IsLoaded());
    EXPECT_TRUE(at("Faixa")->activeSelf());  // a loaded banner shows at once

    v->BotaoBanner();
    v->BotaoBanner();
    v->BotaoBanner();  // three presses leave it hidden
    rt.frame(kDt);
    EXPECT_FALSE(at("Faixa")->activeSelf());
    v->ShowBanner();
    v->Exibindo = false;
    at("Ocultar")->GetComponent<engine::Button>()->Press();  // reaches the banner through the component
    rt.frame(kDt);
    EXPECT_FALSE(at("Faixa")->activeSelf());

    // Kept because showing puts a new unit in the field, while the one on screen is still followed
    // until it is closed and goes Idle.
    game::AdUnit* first = v->mInterestitialAd;
    v->ShowInterestitial();
    EXPECT_EQ(first->state(), game::AdState::Showing);
    EXPECT_NE(v->mInterestitialAd, first);  // the next one is on its way
    rt.frame(kDt);
    EXPECT_TRUE(at("Tela")->activeSelf());
    EXPECT_FALSE(at("Tela/Fechar")->GetComponent<engine::Button>()->interactable);
    // One frame in, about 4.98 s may be left, so the countdown has to round up to read 5.
    EXPECT_EQ(at("Tela/Fechar/Rotulo")->GetComponent<engine::Text>()->text, "Fechar em 5");
    seconds(5.1f);
    at("Tela/Fechar")->GetComponent<engine::Button>()->Press();
    rt.frame(kDt);
    EXPECT_FALSE(at("Tela")->activeSelf());
    EXPECT_EQ(first->state(), game::AdState::Idle);

    v->ShowVideoRewarded();
    EXPECT_FALSE(at("Premio")->activeSelf());
    seconds(5.1f);
    EXPECT_TRUE(at("Premio")->activeSelf());
    EXPECT_EQ(game::DataGame::Result, 0.0f);  // the handler itself credits nothing
}

TEST_F(RewardsFixture, OfflineEveryLoadFailsAndNothingShows) {
    game::Reachability::instance()->settings.force = game::ReachabilityMode::Offline;
    load(kAds);
    seconds(0.5f);
    auto* v = at("Anuncios")->GetComponent<game::VitrineAds>();
    EXPECT_EQ(v->mInterestitialAd->state(), game::AdState::Failed);
    EXPECT_EQ(v->mInterestitialAd->failure(), "no network");
    v->ShowInterestitial();
    v->ShowVideoRewarded();
    rt.frame(kDt);
    EXPECT_FALSE(at("Tela")->activeSelf());
    EXPECT_FALSE(at("Faixa")->activeSelf());
}

TEST_F(RewardsFixture, ASceneLoadDropsThePlacementsAndTheirListeners) {
    load(kAds);
    seconds(0.5f);
    // No frame runs between this call and the next load, so the video is still under way when its
    // scene is replaced.
    at("Anuncios")->GetComponent<game::VitrineAds>()->ShowVideoRewarded();
    load(R"({"objects":[{"name":"Vazio"}]})");
    EXPECT_TRUE(ads().units().empty());
    EXPECT_EQ(game::VitrineAds::Instance(), nullptr);
    seconds(6.0f);  // the old video's end reaches no destroyed component
}

}  // namespace
