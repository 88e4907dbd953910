/*
 * Tests input scripts, the JSON events that press keys, move fingers, set axes, click widgets and
 * type text. An event passes two gates: validateScriptEvent judges its form without a runtime, and
 * applyScriptEvent carries it out on a live scene, where it can still be refused because of the
 * scene's state. The tests take these in turn, then the case of no input system, and finally play
 * a whole script file against a scene file. Both functions return false and explain themselves
 * through an error string, which the tests match by fragment.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "InputTestSupport.h"
#include "engine/core/Address.h"
#include "engine/input/Button.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchInput.h"

using namespace engine;
using input_test::InputFixture;

namespace {

TEST(ScriptEventValidation, WellFormedEventsPassAndEachMistakeIsNamed) {
    struct Case {
        const char* event;
        const char* message;  // empty: valid
    };
    // An "up" may leave out its position, but a "down" needs either x and y or a widget path, and
    // not both. A null axis value is valid and means handing the axis back. Unknown fields are
    // refused, so a misspelt one does not pass unnoticed.
    const Case cases[] = {
        {R"({"t":1,"key":"T","down":true})", ""},
        {R"({"t":1,"key":"leftshift","down":false})", ""},
        {R"({"t":1,"axis":"Vertical","value":1})", ""},
        {R"({"t":1,"axis":"Vertical","value":null})", ""},
        {R"({"t":1,"pointer":0,"phase":"down","x":100,"y":200})", ""},
        {R"({"t":1,"pointer":0,"phase":"move","at":"Canvas/Default/B"})", ""},
        {R"({"t":1,"pointer":0,"phase":"up"})", ""},
        {R"({"t":1,"press":"Canvas/Default/SomeButton"})", ""},
        {R"({"t":1,"text":"João"})", ""},
        {R"({"t":1,"call":"Truck:SomeComponent.Operation","args":[true]})", ""},
        {R"([1])", "must be an object"},
        {R"({"t":1})", "no action"},
        {R"({"t":1,"key":"T","down":true,"press":"X"})", "one action"},
        {R"({"t":1,"key":"Banana","down":true})", "unknown key \"Banana\""},
        {R"({"t":1,"key":"T"})", "needs \"down\""},
        {R"({"t":1,"key":"T","down":"yes"})", "needs \"down\""},
        {R"({"t":1,"key":"T","down":true,"hold":2})", "unknown field \"hold\""},
        {R"({"t":1,"axis":"Vertical","value":"up"})", "needs \"value\""},
        {R"({"t":1,"pointer":0,"phase":"hold","x":1,"y":1})", "unknown pointer phase \"hold\""},
        {R"({"t":1,"pointer":-1,"phase":"down","x":1,"y":1})", "finger number"},
        {R"({"t":1,"pointer":0,"phase":"down"})", "needs \"x\" and \"y\" or \"at\""},
        {R"({"t":1,"pointer":0,"phase":"down","x":1})", "both \"x\" and \"y\""},
        {R"({"t":1,"pointer":0,"phase":"down","x":1,"y":1,"at":"A"})", "not both"},
        {R"({"t":1,"press":""})", "object path"},
        {R"({"t":1,"text":5})", "must be a string"},
    };
    for (const Case& c : cases) {
        std::string error;
        bool ok = validateScriptEvent(Json::parse(c.event), error);
        // The first character is 0 when the message is empty, which marks the event as valid.
        if (*c.message == 0) {
            EXPECT_TRUE(ok) << c.event << ": " << error;
        } else {
            EXPECT_FALSE(ok) << c.event;
            EXPECT_NE(error.find(c.message), std::string::npos) << c.event << " said: " << error;
        }
    }
}

TEST_F(InputFixture, ApplyingEventsFeedsInputAndRefusesWhatCannotBeDone) {
    // Each object stands for one outcome: Go can be clicked, Locked is not interactable, Gone is
    // inactive, Plain has no Button, and Loose is outside the canvas and has no RectTransform. The
    // offsets of 300 leave Go alone at the centre, where the finger lands later.
    load(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Go","components":[{"type":"RectTransform"},{"type":"Button"}]},
      {"name":"Locked","position":[300,0,0],"components":[{"type":"RectTransform"},{"type":"Button","interactable":false}]},
      {"name":"Gone","active":false,"position":[-300,0,0],"components":[{"type":"RectTransform"},{"type":"Button"}]},
      {"name":"Plain","position":[0,300,0],"components":[{"type":"RectTransform"}]}]},
      {"name":"Loose"}]})");
    int clicks = 0;
    get<Button>("Canvas/Go")->onClick.AddListener([&] { ++clicks; });
    struct Case {
        const char* event;
        const char* error;  // empty: applies
    };
    // The rows share one runtime, so their effects add up. The last two leave T down and
    // Horizontal at -0.5, which is checked after the loop.
    const Case cases[] = {
        {R"({"t":0,"press":"Canvas/Go"})", ""},
        {R"({"t":0,"press":"Canvas/Locked"})", "is not clickable"},
        {R"({"t":0,"press":"Canvas/Gone"})", "is hidden"},
        {R"({"t":0,"press":"Canvas/Plain"})", "has no Button"},
        {R"({"t":0,"press":"Canvas/Nowhere"})", "no object \"Canvas/Nowhere\""},
        {R"({"t":0,"axis":"Throttle","value":1})", "no axis named \"Throttle\""},
        {R"({"t":0,"pointer":0,"phase":"down","at":"Loose"})", "is not a widget"},
        {R"({"t":0,"key":"Banana","down":true})", "unknown key"},
        {R"({"t":0,"key":"t","down":true})", ""},
        {R"({"t":0,"axis":"Horizontal","value":-0.5})", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        bool ok = applyScriptEvent(*rt, Json::parse(c.event), error);
        if (*c.error == 0) {
            EXPECT_TRUE(ok) << c.event << ": " << error;
        } else {
            EXPECT_FALSE(ok) << c.event;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.event << " said: " << error;
        }
    }
    // A press clicks as it is applied, with no frame needed. The refused presses were aimed at
    // other objects, so Go has counted one click.
    EXPECT_EQ(clicks, 1);
    frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::T));
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    std::string error;
    // Null ends the override. T does not drive this axis and no other key is held, so it reads 0
    // at once.
    EXPECT_TRUE(applyScriptEvent(*rt, Json::parse(R"({"t":0,"axis":"Horizontal","value":null})"), error));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    // A finger held on a widget's centre: the button is down until the finger lifts.
    ASSERT_TRUE(
        applyScriptEvent(*rt, Json::parse(R"({"t":0,"pointer":3,"phase":"down","at":"Canvas/Go"})"), error));
    frame();
    // Go sits at the middle of the canvas, and (640, 360) is the centre of a 1280×720 screen.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(640, 360));
    EXPECT_TRUE(get<Button>("Canvas/Go")->isPointerDown());
    // With no position given, the finger lifts where it went down. That completes a click on Go,
    // the second after the scripted press.
    ASSERT_TRUE(applyScriptEvent(*rt, Json::parse(R"({"t":0,"pointer":3,"phase":"up"})"), error));
    frame();
    EXPECT_FALSE(get<Button>("Canvas/Go")->isPointerDown());
    EXPECT_EQ(clicks, 2);
}

TEST(ScriptedInputWithoutSystem, ApplyingSaysTheInputSystemIsMissing) {
    // No installInput here: the event is well formed, so the refusal comes from the runtime
    // lacking an input system.
    Runtime rt(Runtime::Options{});
    std::string error;
    EXPECT_FALSE(applyScriptEvent(rt, Json::parse(R"({"t":0,"key":"T","down":true})"), error));
    EXPECT_NE(error.find("not installed"), std::string::npos);
}

// The screen of tests/input/scenes/InputScreen.json driven by tests/input/scripts/InputScreen.json the way
// the headless runner does it: each event applies at the start of the first frame whose time reaches its t.
TEST(ScriptedScreen, ASceneFileScreenIsDrivenByAScriptFile) {
    std::string base = std::string(RODOVIA_SOURCE_DIR) + "/tests/input";
    Runtime rt(Runtime::Options{base});
    rt.log().echo = false;
    installInput(rt);
    auto errors = rt.loadSceneNow("InputScreen");
    ASSERT_TRUE(errors.empty()) << errors.front();
    std::ifstream file(base + "/scripts/InputScreen.json");
    Json script = Json::parse(file);
    // The whole script is checked before the first frame, so a malformed event stops the test here
    // and later refusals come from the state of the scene.
    for (const Json& e : script) {
        std::string error;
        ASSERT_TRUE(validateScriptEvent(e, error)) << e.dump() << ": " << error;
    }
    size_t next = 0;
    double t = 0;
    std::vector<std::string> refused;
    // Sixty frames of 1/60 s cover one second, so a script event with a later t would never be
    // applied.
    for (int frame = 0; frame < 60; ++frame) {
        t += 1.0 / 60;
        // The events must be sorted by t, because the loop stops at the first one that is not due.
        // Several can apply in the same frame. The 1e-9 absorbs rounding: a sum of thirty 1/60
        // steps may land a hair below 0.5 and would delay an event by a frame.
        while (next < script.size() && script[next]["t"].get<double>() <= t + 1e-9) {
            std::string error;
            // next moves on even when an event is refused, so it is noted once and not tried
            // again.
            if (!applyScriptEvent(rt, script[next++], error)) refused.push_back(error);
        }
        rt.frame(1.0f / 60);
    }
    // Reads a value by address, as text. If parsing or reading fails, v stays null, so the
    // comparison at the call fails too.
    auto read = [&](const std::string& address) {
        Address a;
        std::string error;
        Json v;
        EXPECT_TRUE(Address::parse(address, a, error) && a.read(rt, v, error)) << address << ": " << error;
        return v;
    };
    // An ASSERT, because the next line reads refused[0].
    ASSERT_EQ(refused.size(), 1u);  // the toggle was pressed before its panel was shown
    EXPECT_NE(refused[0].find("is hidden"), std::string::npos);
    EXPECT_EQ(read("Canvas/Default/Painel:GameObject.activeSelf"), true);
    // The typed text has to reach both the field's own value and the Text object that displays it.
    // The toggle is checked in the same way, through isOn and through its mark image.
    EXPECT_EQ(read("Canvas/Default/Painel/Nome:InputField.text"), "João");
    EXPECT_EQ(read("Canvas/Default/Painel/Nome/Texto:Text.text"), "João");
    EXPECT_EQ(read("Canvas/Default/Painel/Som:Toggle.isOn"), false);
    EXPECT_EQ(read("Canvas/Default/Painel/Som/Marca:Image.enabled"), false);
    EXPECT_EQ(read("Canvas/Default/Painel/Volume:Slider.value"), 8.0);
    EXPECT_EQ(rt.log().count(Log::Level::Warning), 0);
}

}  // namespace
