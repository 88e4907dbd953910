/*
 * Runs the profile components against scenes given as JSON text: the two name screens, the choice
 * of sex with the art that follows it, and a typewriter text. Tests fill fields and call methods
 * directly, step frames, then compare the widgets with the preference store. The store belongs to
 * the fixture's runtime and survives a second load, which is how a returning player is simulated.
 * The key id holds the profile stage that ties the name screens together: 1 after the driver's
 * name, 3 after the company's.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/input/Button.h"
#include "engine/input/InputField.h"
#include "engine/input/InputTypes.h"
#include "engine/input/Text.h"
#include "engine/store/PrefStore.h"
#include "game/services/Reachability.h"
#include "game/ui/AnimText.h"
#include "game/ui/Nome.h"
#include "game/ui/Nome_Empresa.h"
#include "game/ui/SalvarPerfil.h"
#include "game/ui/UiTypes.h"

namespace {

// Both name screens as the menu has them: a field, an error panel inside the entry panel, a caption.
const char* kScreens = R"({"objects":[
  {"name":"Perfil","components":[
     {"type":"Nome","nome":"Perfil/Nomi/Campo","Erro":"Perfil/Nomi/Erro","Nomi":"Perfil/Nomi","NomeTxt":"Perfil/Nome"},
     {"type":"Nome_Empresa","nome":"Perfil/NomiEmpresa/Campo","Erro":"Perfil/NomiEmpresa/Erro",
      "Nomi":"Perfil/NomiEmpresa","NomeTxt":"Perfil/Empresa"}],
   "children":[
     {"name":"Nome","components":[{"type":"Text","text":"Motorista"}]},
     {"name":"Empresa","components":[{"type":"Text","text":"Sua empresa"}]},
     {"name":"Nomi","children":[{"name":"Campo","components":[{"type":"InputField"}]},
                                {"name":"Erro","active":false}]},
     {"name":"NomiEmpresa","children":[{"name":"Campo","components":[{"type":"InputField"}]},
                                       {"name":"Erro","active":false}]}]}]})";

// The runtime is new for each test, but both NomePlayer strings are static and would carry a name
// over from an earlier test, so the constructor clears them. Types are registered before any load
// because the scenes name components by type.
struct ProfileFixture : ::testing::Test {
    engine::Runtime rt{engine::Runtime::Options{}};
    ProfileFixture() {
        rt.log().echo = false;
        engine::installInput(rt);
        game::registerUiTypes(rt.types());
        game::Reachability::install(rt);
        game::Nome::NomePlayer.clear();
        game::Nome_Empresa::NomePlayer.clear();
    }
    engine::PrefStore& store() { return rt.prefs(); }
    // May be called again in one test: the scene is built anew while the preferences stay. The
    // frame at the end lets the components apply what is stored before anything is checked.
    void load(const std::string& json) {
        auto errors = rt.loadSceneFromJson(engine::Json::parse(json), "Menu", "menu.json");
        ASSERT_TRUE(errors.empty()) << errors.front();
        frame();
    }
    void frame(float dt = 1.0f / 60) { rt.frame(dt); }
    bool shown(const std::string& path) { return rt.findByPath(path)->activeSelf(); }
    std::string text(const std::string& path) {
        return rt.findByPath(path)->GetComponent<engine::Text>()->text;
    }
    // Sets the field's text directly instead of sending key events, so the tests need no focus or
    // input state.
    void type(const std::string& field, const std::string& t) {
        rt.findByPath(field)->GetComponent<engine::InputField>()->text = t;
    }
    // Looked up on each call, so after a reload it finds the component of the current scene.
    game::Nome* nome() { return rt.findByPath("Perfil")->GetComponent<game::Nome>(); }
    game::Nome_Empresa* empresa() { return rt.findByPath("Perfil")->GetComponent<game::Nome_Empresa>(); }
};

// A refused name must leave no trace: hasKey is checked as well, because a missing string could
// otherwise pass for an empty one.
TEST_F(ProfileFixture, EmptyNameShowsTheErrorAndKeepsThePanelOpen) {
    load(kScreens);
    nome()->Ok();
    frame();
    EXPECT_TRUE(shown("Perfil/Nomi/Erro"));
    EXPECT_TRUE(shown("Perfil/Nomi"));
    EXPECT_EQ(nome()->Id, 0);
    EXPECT_FALSE(store().hasKey("NomePlayer"));
    EXPECT_EQ(store().getInt("id"), 0);
    EXPECT_EQ(text("Perfil/Nome"), "Motorista");  // a first run keeps the scene's caption
}

// Follows the stage from nothing to 1 and then 3, and checks that a later change of the driver's
// name cannot pull it back to 1.
TEST_F(ProfileFixture, ConfirmingBothNamesStoresThemAndFinishesTheProfile) {
    load(kScreens);
    type("Perfil/Nomi/Campo", "João");
    nome()->Ok();
    frame();
    EXPECT_FALSE(shown("Perfil/Nomi"));
    EXPECT_TRUE(shown("Perfil/NomiEmpresa"));
    EXPECT_EQ(text("Perfil/Nome"), "João");
    EXPECT_EQ(game::Nome::NomePlayer, "João");
    EXPECT_EQ(store().getString("NomePlayer"), "João");
    EXPECT_EQ(store().getInt("id"), 1);

    // Both components sit on the same object and write the same id key, so the company screen's 3
    // has to survive the name screen's later frames.
    type("Perfil/NomiEmpresa/Campo", "Transportes Serra");
    empresa()->Ok();
    for (int i = 0; i < 3; ++i) frame();  // the name screen, still at 1, must not write its stage back
    EXPECT_FALSE(shown("Perfil/NomiEmpresa"));
    EXPECT_EQ(store().getInt("id"), 3);
    EXPECT_EQ(store().getString("NomeEmpresa"), "Transportes Serra");
    EXPECT_EQ(game::Nome::NomePlayer, "João");  // each screen has its own name

    type("Perfil/Nomi/Campo", "João Pedro");  // renaming the driver later keeps the finished stage
    nome()->Ok();
    frame();
    EXPECT_EQ(store().getInt("id"), 3);
    EXPECT_EQ(store().getString("NomePlayer"), "João Pedro");
}

// The entry panels by stored stage; offline makes no difference to reading the profile.
TEST_F(ProfileFixture, StoredStageDecidesWhichPanelsOpenOnlineOrOffline) {
    // An unset stage means a first run with nothing stored, which differs from a stored number:
    // the captions then keep the scene's own text.
    struct Case {
        std::optional<int> stage;
        bool namePanel;
        bool companyPanel;
    };
    // At stage 1 the driver's name is done and the company's is not, so just the company panel
    // opens. At 3 both stay closed.
    const Case cases[] = {{std::nullopt, true, true}, {1, false, true}, {3, false, false}};
    for (bool offline : {false, true}) {
        // Forces the mode so that the result does not depend on the machine's real connection.
        game::Reachability::instance()->settings.force =
            offline ? game::ReachabilityMode::Offline : game::ReachabilityMode::Online;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.stage.value_or(-1)) + (offline ? " offline" : " online"));
            // Cleared before each case; otherwise the first case offline would find stage 3 left
            // by the last one online.
            store().deleteAll();
            if (c.stage) {
                store().setInt("id", *c.stage);
                store().setString("NomePlayer", "Ana");
                store().setString("NomeEmpresa", "Ana Cargas");
            }
            load(kScreens);
            EXPECT_EQ(shown("Perfil/Nomi"), c.namePanel);
            EXPECT_EQ(shown("Perfil/NomiEmpresa"), c.companyPanel);
            EXPECT_EQ(text("Perfil/Nome"), c.stage ? "Ana" : "Motorista");
            // At stage 1 the company panel is open, yet a stored company name is still shown in
            // the caption.
            EXPECT_EQ(text("Perfil/Empresa"), c.stage ? "Ana Cargas" : "Sua empresa");
            EXPECT_EQ(nome()->Id, c.stage.value_or(0));
        }
    }
}

// Both driver figures start active and the menu art starts inactive, so a wrong choice shows up
// either as a figure left visible or as art left hidden.
const char* kSexScene = R"({"objects":[
  {"name":"Sexo","components":[{"type":"SalvarPerfil","Mas":"Sexo/Mas","Fem":"Sexo/Fem","ExibirInfo":"Sexo/Info"}],
   "children":[{"name":"Mas","components":[{"type":"Button"}]},{"name":"Fem","components":[{"type":"Button"}]},
               {"name":"Info","components":[{"type":"Text"}]}]},
  {"name":"Motorista","components":[{"type":"LoadPerfil","PersonagemM":"Motorista/M","PersonagemF":"Motorista/F"}],
   "children":[{"name":"M"},{"name":"F"}]},
  {"name":"Arte","components":[{"type":"LoadSex","MenuF":"Arte/F"}],"children":[{"name":"F","active":false}]}]})";

// The choice is stored as 0 for Mas and 1 for Fem. Locking the chosen button leaves the other as
// the one that can be pressed, so the player can switch back and forth.
TEST_F(ProfileFixture, SexChoiceLocksTheChosenButtonAndFreesTheOther) {
    load(kSexScene);
    auto* salvar = rt.findByPath("Sexo")->GetComponent<game::SalvarPerfil>();
    auto* mas = rt.findByPath("Sexo/Mas")->GetComponent<engine::Button>();
    auto* fem = rt.findByPath("Sexo/Fem")->GetComponent<engine::Button>();
    EXPECT_TRUE(mas->interactable && fem->interactable);  // nothing chosen yet
    salvar->EscolherSexo(1);
    // The default of -1 tells a key that was not written from a stored 0, which is a valid choice.
    EXPECT_EQ(store().getInt("SexoDoJogador", -1), 1);
    EXPECT_FALSE(fem->interactable);
    EXPECT_TRUE(mas->interactable);
    EXPECT_EQ(text("Sexo/Info"), "FEMININO");
    salvar->EscolherSexo(0);
    EXPECT_EQ(store().getInt("SexoDoJogador", -1), 0);
    EXPECT_FALSE(mas->interactable);
    EXPECT_TRUE(fem->interactable);
    EXPECT_EQ(text("Sexo/Info"), "MASCULINO");
    salvar->EscolherSexo(1);
    // The buttons are looked up again below because mas and fem point into the scene that was
    // loaded before.
    load(kSexScene);  // the screen opens on the stored choice
    EXPECT_FALSE(rt.findByPath("Sexo/Fem")->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(text("Sexo/Info"), "FEMININO");
}

TEST_F(ProfileFixture, DriverAndMenuArtFollowTheStoredChoice) {
    struct Case {
        std::optional<int> stored;
        bool male;
        bool female;
    };
    // With nothing stored the male figure shows, the same as for 0. A value outside the two
    // choices, such as 2, matches neither, so both figures are hidden.
    const Case cases[] = {{std::nullopt, true, false}, {0, true, false}, {1, false, true}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        store().deleteAll();
        if (c.stored) store().setInt("SexoDoJogador", *c.stored);
        load(kSexScene);
        EXPECT_EQ(shown("Motorista/M"), c.male);
        EXPECT_EQ(shown("Motorista/F"), c.female);
        EXPECT_EQ(shown("Arte/F"), c.female);  // the unset male art is skipped
    }
}

// Ten letters in 2.5 s is one letter per 0.25 s. The steps of 0.05 s add up to 0.25, 2.0, 2.4 and
// 2.5 s, which gives 1, 8, 9 and 10 letters.
TEST_F(ProfileFixture, TypewriterShowsTenLettersInTwoAndAHalfSeconds) {
    load(R"({"objects":[{"name":"Titulo","components":[{"type":"Text","text":"Caminhões!"},
                                                        {"type":"AnimText","txt":"Titulo"}]}]})");
    auto* anim = rt.findByPath("Titulo")->GetComponent<game::AnimText>();
    // The first frame, run by load, has already moved the caption into story and emptied the
    // widget.
    EXPECT_EQ(anim->story, "Caminhões!");
    EXPECT_EQ(text("Titulo"), "");
    for (int i = 0; i < 5; ++i) frame(0.05f);  // 0.25 s after the first frame
    EXPECT_EQ(text("Titulo"), "C");
    // At 2.0 s eight letters are due. The õ takes two bytes in UTF-8, so counting bytes would stop
    // one letter early, at Caminhõ.
    for (int i = 0; i < 35; ++i) frame(0.05f);
    EXPECT_EQ(text("Titulo"), "Caminhõe");  // never half a letter
    for (int i = 0; i < 8; ++i) frame(0.05f);
    EXPECT_EQ(text("Titulo"), "Caminhões");
    for (int i = 0; i < 2; ++i) frame(0.05f);
    EXPECT_EQ(text("Titulo"), "Caminhões!");
}

// A component whose widget fields are unset logs a warning and carries on. Turning echo off does
// not keep messages out of the log that contains searches.
TEST_F(ProfileFixture, MissingWidgetsAreReportedNotFollowed) {
    load(R"({"objects":[{"name":"A","components":[{"type":"AnimText"},{"type":"Nome"}]}]})");
    EXPECT_TRUE(rt.log().contains("has no text (txt)", engine::Log::Level::Warning));
    EXPECT_TRUE(rt.log().contains("has no text field (nome)", engine::Log::Level::Warning));
    // Confirming with no field to read must neither crash nor advance the stage.
    rt.findByPath("A")->GetComponent<game::Nome>()->Ok();
    frame();
    EXPECT_EQ(store().getInt("id"), 0);
}

}  // namespace
