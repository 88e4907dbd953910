/*
 * Plays input into widget scenes and checks what the widgets make of it. A test loads a JSON
 * scene, queues touches, mouse moves, keys or text, and runs frames that turn the queue into
 * events. Recorder components in the scenes add what they receive to a shared trace, so a test
 * compares a whole list, order included. The trace grows until it is cleared, which is why tests
 * clear it just before the step they want to look at. Queued input has its effect when a frame
 * runs, so checks on it come after frame() or tap().
 */
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "engine/input/Button.h"
#include "engine/input/Canvas.h"
#include "engine/input/Dropdown.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Gui.h"
#include "engine/input/Image.h"
#include "engine/input/InputField.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"
#include "engine/input/Toggle.h"
#include "engine/input/TouchInput.h"

using namespace engine;
using input_test::InputFixture;
using input_test::Recorder;
using input_test::trace;

namespace {

// Registers on a button when it starts, as two game components sharing one pay button do.
class ClickRegistrar : public Component {
    RV_COMPONENT(ClickRegistrar)
  public:
    Button* button = nullptr;
    std::string label;
    // The lambda holds the component and reads label when the click comes, not when it registers.
    // Listeners run in the order they were added, so the order in which components start decides
    // who hears the click first.
    void onStart() override {
        if (button) button->onClick.AddListener([this] { trace().push_back(label); });
    }
};
RV_DESCRIBE(ClickRegistrar) {
    RV_BASE(Component);
    RV_FIELD(button);
    RV_FIELD(label);
}

// Immediate-mode controls at fixed rectangles (top-left origin), as the custom-map loader lays them out.
class GuiUser : public Component {
    RV_COMPONENT(GuiUser)
  public:
    std::string path;
    int clicks = 0;
    // The four calls reach the draw list in this order, so index 1 is the text field and index 2
    // the button. The immediate-mode test reads the list by those positions.
    void onGui() override {
        Gui::Box({0, 64, 320, 32}, "");
        // The field takes the current text and returns the edited one, so path has to be stored
        // back or typed text would be lost at the next pass. The last argument is the limit in
        // characters.
        path = Gui::TextField({4, 4, 400, 70}, path, 12);
        // The call returns true in the pass that sees the release, so a tap adds exactly one to
        // clicks even though this runs again in later frames.
        if (Gui::Button({410, 4, 200, 70}, "Carregar")) ++clicks;
        Gui::Label({10, 80, 300, 20}, path);
    }
};
RV_DESCRIBE(GuiUser) {
    RV_BASE(Component);
    RV_FIELD(path);
    RV_FIELD(clicks);
}

struct WidgetFixture : InputFixture {
    WidgetFixture() {
        // Scenes name their components by string, so both types must be known before a test loads
        // a scene that uses them.
        rt->types().registerComponent<ClickRegistrar>("ClickRegistrar");
        rt->types().registerComponent<GuiUser>("GuiUser");
    }
    // The first widget that took the press of a tap.
    std::string pressedBy(Vector2 p) {
        // Plays a whole tap and returns the label in front of the first ".down" entry, so
        // "a.enter", "a.down" gives "a". Clearing first matters because one test calls this many
        // times and an older press would otherwise be found first. "(none)" means that no Recorder
        // logged a press, not that nothing was under the point.
        trace().clear();
        tap(p);
        for (const std::string& t : trace())
            if (t.size() > 5 && t.ends_with(".down")) return t.substr(0, t.size() - 5);
        return "(none)";
    }
};

// A 1280×720 screen; canvas units are pixels, origin at the centre (640, 360).
const char* kHitScene = R"({"objects":[
  {"name":"Overlay","components":[{"type":"Canvas","sortingOrder":5}],"children":[
    {"name":"Top","position":[-200,0,0],"components":[{"type":"RectTransform"},{"type":"Image"},
      {"type":"Recorder","label":"top"}]}]},
  {"name":"UI","components":[{"type":"Canvas"}],"children":[
    {"name":"Back","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
      {"type":"Image"},{"type":"Recorder","label":"back"}]},
    {"name":"UnderTop","position":[-200,0,0],"components":[{"type":"RectTransform"},{"type":"Image"},
      {"type":"Recorder","label":"under"}]},
    {"name":"A","components":[{"type":"RectTransform","sizeDelta":[200,100]},{"type":"Image"},
      {"type":"Recorder","label":"a"}],
     "children":[{"name":"Caption","components":[{"type":"RectTransform"},{"type":"Text","text":"A"}]}]},
    {"name":"B","position":[100,0,0],"components":[{"type":"RectTransform","sizeDelta":[200,100]},{"type":"Image"},
      {"type":"Recorder","label":"b"}]},
    {"name":"Hidden","active":false,"position":[-400,0,0],"components":[{"type":"RectTransform"},{"type":"Image"},
      {"type":"Recorder","label":"hidden"}]},
    {"name":"Panel","active":false,"components":[{"type":"RectTransform"}],"children":[
      {"name":"Inner","position":[400,200,0],"components":[{"type":"RectTransform"},{"type":"Image"},
        {"type":"Recorder","label":"inner"}]}]},
    {"name":"Group","position":[-400,-200,0],"components":[{"type":"RectTransform"},{"type":"Recorder","label":"group"}],
     "children":[{"name":"Child","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],
       "sizeDelta":[0,0]},{"type":"Image"}]}]},
    {"name":"Ghost","position":[400,-200,0],"components":[{"type":"RectTransform"},
      {"type":"Image","raycastTarget":false},{"type":"Recorder","label":"ghost"}]},
    {"name":"Off","position":[400,0,0],"components":[{"type":"RectTransform"},{"type":"Image","enabled":false},
      {"type":"Recorder","label":"off"}]}
  ]}]})";

// Back fills the whole screen, so a widget that should be passed over shows up as "back" instead
// of as no hit at all. That tells "skipped" apart from "nothing there".
TEST_F(WidgetFixture, PointerGoesToTheTopmostShownWidgetInDrawOrder) {
    load(kHitScene);
    struct Case {
        Vector2 at;
        const char* expected;
        const char* why;
    };
    // A widget's point is its position plus (640, 360). A is 200 wide around x 640 and covers 540
    // to 740; B is centred on 740 and covers 640 to 840. So 620 is in A alone, 700 is in both and
    // goes to B, and 800 is in B alone. Top and UnderTop share (440, 360), where only the canvas
    // order decides. Child has no Recorder, so the press at (240, 160) is logged by its parent,
    // Group.
    const Case cases[] = {
        {{600, 360}, "a", "a widget alone"},
        {{620, 360}, "a", "its text child takes no pointers"},
        {{700, 360}, "b", "the later sibling is on top"},
        {{800, 360}, "b", "b alone"},
        {{440, 360}, "top", "a canvas of higher sorting order is on top, whatever the file order"},
        {{240, 360}, "back", "a hidden widget receives nothing"},
        {{1040, 560}, "back", "nor does a widget under a hidden parent"},
        {{240, 160}, "group", "a hit bubbles up to the parent that handles it"},
        {{1040, 160}, "back", "a graphic that takes no pointers is not hit"},
        {{1040, 360}, "back", "nor is a switched-off graphic"},
        {{2, 2}, "back", "the full-screen background"},
        {{2000, 2000}, "(none)", "off the screen"},
    };
    for (const Case& c : cases) EXPECT_EQ(pressedBy(c.at), c.expected) << c.why;
    EXPECT_EQ(rt->types().component("Recorder") != nullptr, true);
}

TEST_F(WidgetFixture, PressDragAndReleaseDeliverEventsInOrder) {
    load(kHitScene);
    // x 560 is inside A, which starts at 540, and left of B, which starts at 640, so overlap plays
    // no part here.
    in->queueTouch(0, TouchPhase::Began, {560, 360});
    frame();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
    // A move of 5 px leaves no entry in the trace: neither a begin nor a drag is sent yet.
    in->queueTouch(0, TouchPhase::Moved, {565, 360});  // under the drag threshold
    frame();
    // Now 30 px from the press, past the threshold. The begin and the first drag both arrive in
    // this one frame.
    in->queueTouch(0, TouchPhase::Moved, {590, 360});
    frame();
    // The finger lifts at 590, still inside A, so the release counts as a click although a drag
    // took place. The click falls between the up and the end of the drag, and the exit comes last
    // because a lifted finger is over nothing.
    in->queueTouch(0, TouchPhase::Ended, {590, 360});
    frame();
    EXPECT_EQ(trace(), (std::vector<std::string>{"a.enter", "a.down", "a.begin", "a.drag", "a.up", "a.click",
                                                 "a.end", "a.exit"}));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));

    // Dragging off the pressed widget and letting go elsewhere is no click.
    trace().clear();
    // From 560 to 800 the finger leaves A, which ends at 740, and enters B. Hover follows the
    // finger, but the drag, the up and the end stay with A, which took the press. B sees no more
    // than an enter and an exit.
    in->queueTouch(1, TouchPhase::Began, {560, 360});
    frame();
    in->queueTouch(1, TouchPhase::Moved, {800, 360});
    frame();
    in->queueTouch(1, TouchPhase::Ended, {800, 360});
    frame();
    EXPECT_EQ(trace(), (std::vector<std::string>{"a.enter", "a.down", "a.exit", "b.enter", "a.begin",
                                                 "a.drag", "a.up", "a.end", "b.exit"}));
}

TEST_F(WidgetFixture, MouseHoversWithoutPressingAndFingersAreTrackedApart) {
    load(kHitScene);
    // Moving the mouse gives enter and exit entries but no down.
    in->queueMouseMove({600, 360});
    frame();
    in->queueMouseMove({800, 360});
    frame();
    EXPECT_EQ(trace(), (std::vector<std::string>{"a.enter", "a.exit", "b.enter"}));
    // The mouse has pointer id -1; fingers use the id they were queued with.
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(-1));
    trace().clear();
    // Both fingers land in the same frame. Their events are not mixed: finger 0 gets its enter and
    // down before finger 1 starts. The mouse still rests on B, and no "b.exit" appears, because a
    // pointer's hover is its own.
    in->queueTouch(0, TouchPhase::Began, {600, 360});
    in->queueTouch(1, TouchPhase::Began, {440, 360});
    frame();
    EXPECT_EQ(trace(), (std::vector<std::string>{"a.enter", "a.down", "top.enter", "top.down"}));
}

TEST_F(WidgetFixture, PressingElsewhereDeselectsTheSelectedWidget) {
    load(kHitScene);
    // Selects A from code. The trace is cleared afterwards so that the list below holds the tap
    // alone.
    EventSystem::current()->SetSelectedGameObject(rt->findByPath("UI/A"));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), rt->findByPath("UI/A"));
    trace().clear();
    // The old selection is dropped between B's enter and its down, so A hears of it before B
    // handles the press. B does not become selected in turn: the selection ends up null.
    tap({800, 360});
    EXPECT_EQ(trace(),
              (std::vector<std::string>{"b.enter", "a.deselect", "b.down", "b.up", "b.click", "b.exit"}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

TEST_F(WidgetFixture, RectanglesFollowAnchorsPivotSizeAndCanvasScale) {
    // 2560 / 1280 and 1440 / 720 are both 2, so one canvas unit is two pixels in the checks up to
    // the next resize.
    in->setScreenSize(2560, 1440);  // twice the reference resolution
    load(R"({"objects":[{"name":"UI","components":[{"type":"Canvas"}],"children":[
      {"name":"Corner","position":[10,20,0],"components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],
        "pivot":[0,0],"sizeDelta":[100,50]}],"children":[
        {"name":"Fill","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[-20,-10]}]}]},
      {"name":"Wheel","rotation":[0,0,0.7071068,0.7071068],"components":[{"type":"RectTransform","sizeDelta":[100,50]}]}
    ]}]})");
    auto* corner = get<RectTransform>("UI/Corner");
    // Anchors and pivot at (0, 0) put the bottom-left corner at (10, 20) units, or (20, 40)
    // pixels. The opposite corner is (10 + 100, 20 + 50) × 2 = (220, 140). The corners run
    // clockwise from the bottom left.
    auto c = corner->GetWorldCorners();
    EXPECT_EQ(c[0], Vector3(20, 40, 0));  // bottom-left
    EXPECT_EQ(c[1], Vector3(20, 140, 0));
    EXPECT_EQ(c[2], Vector3(220, 140, 0));  // top-right
    EXPECT_EQ(c[3], Vector3(220, 40, 0));
    auto* fill = get<RectTransform>("UI/Corner/Fill");
    // With stretched anchors sizeDelta is added to the parent's size: 100 - 20 = 80 by 50 - 10 =
    // 40. The rectangle is relative to the pivot in the middle, hence the start at (-40, -20). On
    // screen that middle is (10 + 50, 20 + 25) × 2 = (120, 90).
    EXPECT_EQ(fill->rect(), (Rect{-40, -20, 80, 40}));
    EXPECT_EQ(fill->screenCenter(), Vector2(120, 90));
    Vector2 local;
    // Local points are in canvas units from the pivot: (200 - 120) / 2 = 40 and (100 - 90) / 2 =
    // 5.
    ASSERT_TRUE(fill->ScreenPointToLocalPointInRectangle({200, 100}, local));
    EXPECT_NEAR(local.x, 40, 1e-4);
    EXPECT_NEAR(local.y, 5, 1e-4);
    // Fill reaches from x 40 to 200 on screen, so 200 lies on its right edge and still counts as
    // inside.
    EXPECT_TRUE(fill->RectangleContainsScreenPoint({200, 100}));
    EXPECT_FALSE(fill->RectangleContainsScreenPoint({210, 100}));
    EXPECT_EQ(corner->anchoredPosition(), Vector2(10, 20));

    Rect wheel = get<RectTransform>("UI/Wheel")->screenRect();  // a quarter turn: 50 wide, 100 tall (×2)
    EXPECT_NEAR(wheel.width, 100, 1e-3);
    EXPECT_NEAR(wheel.height, 200, 1e-3);
    EXPECT_NEAR(wheel.x + wheel.width / 2, 1280, 1e-3);

    in->setScreenSize(1920, 1080);  // the window changed: layouts follow at once
    // 1920 / 1280 = 1.5, so the top-right corner is (110 × 1.5, 70 × 1.5). No frame runs between
    // the resize and this check.
    EXPECT_EQ(corner->GetWorldCorners()[2], Vector3(165, 105, 0));
    in->setScreenSize(2560, 720);  // wider: width and height ratios blend
    // The width ratio is 2 and the height ratio 1. Their blend is the geometric mean, √(2 × 1),
    // not the average 1.5.
    EXPECT_NEAR(get<Canvas>("UI")->scale(), std::sqrt(2.0f), 1e-4);

    // The zero scale sits on the parent, yet it reaches the child: a screen point can't be turned
    // back through a scale of zero, and the call reports this by returning false.
    corner->transform().setLocalScale({0, 0, 1});  // squashed to nothing: no local point, no crash
    EXPECT_FALSE(fill->ScreenPointToLocalPointInRectangle({200, 100}, local));
}

// The click runs in two stages: the bindings written in the scene come first, then the listeners
// added by code. Of the three bindings the middle one names an operation that Recorder doesn't
// have. It ends in a warning, and the third still runs and hides Panel.
TEST_F(WidgetFixture, SharedButtonRunsSceneBindingsThenListenersInRegistrationOrder) {
    load(R"({"objects":[
      {"name":"R","components":[{"type":"Recorder"}]},
      {"name":"Panel"},
      {"name":"UI","components":[{"type":"Canvas"}],"children":[
        {"name":"Pay","components":[{"type":"RectTransform"},{"type":"Image"},{"type":"Button","onClick":[
          {"target":"R","call":"Recorder.Hit"},
          {"target":"R","call":"Recorder.Nope"},
          {"target":"Panel","call":"GameObject.SetActive","args":[false]}]}]}]},
      {"name":"Delivery","components":[{"type":"ClickRegistrar","button":"UI/Pay","label":"delivery"}]},
      {"name":"Payout","components":[{"type":"ClickRegistrar","button":"UI/Pay","label":"payout"}]}]})");
    auto* pay = get<Button>("UI/Pay");
    tap({640, 360});
    EXPECT_EQ(trace(), (std::vector<std::string>{"r.Hit", "delivery", "payout"}));
    EXPECT_FALSE(rt->findByPath("Panel")->activeSelf());
    // The warning names the object's path and the binding's index, counted from 0, so [1] is the
    // second entry of onClick.
    EXPECT_TRUE(rt->log().contains("UI/Pay:Button.onClick[1]", Log::Level::Warning));
    EXPECT_TRUE(rt->log().contains("no operation \"Nope\"", Log::Level::Warning));

    // A listener added while the click runs hears the next click, not this one.
    trace().clear();
    // The outer listener adds another one in the middle of the run. Press() must work from the
    // listeners present when it began, or "late" would be in the list below.
    pay->onClick.AddListener([pay] { pay->onClick.AddListener([] { trace().push_back("late"); }); });
    pay->Press();
    EXPECT_EQ(trace(), (std::vector<std::string>{"r.Hit", "delivery", "payout"}));

    trace().clear();
    // This also drops the "late" listener added by the previous press, so it never gets to run.
    pay->onClick.RemoveAllListeners();  // code's listeners go, the screen's bindings stay
    pay->Press();
    EXPECT_EQ(trace(), (std::vector<std::string>{"r.Hit"}));

    trace().clear();
    // Unlike RemoveAllListeners, this takes the scene's bindings away too: the last tap logs
    // "only" without "r.Hit".
    pay->onClick.ReplaceAllListeners([] { trace().push_back("only"); });
    // The switch blocks both ways in, the direct Press() and a tap through the event system.
    pay->interactable = false;
    pay->Press();
    tap({640, 360});
    EXPECT_TRUE(trace().empty());  // not clickable
    pay->interactable = true;
    tap({640, 360});
    EXPECT_EQ(trace(), (std::vector<std::string>{"only"}));
}

const char* kControls = R"({"objects":[
  {"name":"R","components":[{"type":"Recorder"}]},
  {"name":"UI","components":[{"type":"Canvas"}],"children":[
    {"name":"Back","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
      {"type":"Image"},{"type":"Recorder","label":"back"}]},
    {"name":"Volume","position":[0,-200,0],"components":[{"type":"RectTransform","sizeDelta":[200,20]},{"type":"Image"},
      {"type":"Slider","minValue":0.5,"maxValue":5,"value":1,"fillRect":"UI/Volume/Fill",
       "onValueChanged":[{"target":"R","call":"Recorder.SetNumber"}]}],
     "children":[{"name":"Fill","components":[{"type":"RectTransform"},{"type":"Image"}]}]},
    {"name":"Shadows","position":[-400,0,0],"components":[{"type":"RectTransform"},{"type":"Image"},
      {"type":"Toggle","graphic":"UI/Shadows/Check","onValueChanged":[{"target":"R","call":"Recorder.SetFlag"}]}],
     "children":[{"name":"Check","components":[{"type":"RectTransform"},{"type":"Image"}]}]},
    {"name":"Quality","components":[{"type":"RectTransform","sizeDelta":[200,40]},{"type":"Image"},
      {"type":"Dropdown","options":["Baixa","Média","Alta"],"captionText":"UI/Quality/Caption",
       "onValueChanged":[{"target":"R","call":"Recorder.SetNumber"}]}],
     "children":[{"name":"Caption","components":[{"type":"RectTransform"},{"type":"Text"}]}]},
    {"name":"Name","position":[400,0,0],"components":[{"type":"RectTransform","sizeDelta":[200,40]},{"type":"Image"},
      {"type":"InputField","characterLimit":6,"textComponent":"UI/Name/Text"}],
     "children":[{"name":"Text","components":[{"type":"RectTransform"},{"type":"Text"}]}]}
  ]}]})";

TEST_F(WidgetFixture, SliderFollowsThePointerAndPassesItsValueToTheBinding) {
    load(kControls);
    auto* s = get<Slider>("UI/Volume");
    auto* r = get<Recorder>("R");
    EXPECT_EQ(s->value(), 1.0f);  // scene data sets the start without the event
    EXPECT_EQ(r->number, 0.0f);
    // Volume is 200 wide around x 640, so it runs from 540 to 740. Pressing at 640 gives the
    // fraction 0.5, and 0.5 + 0.5 × 4.5 = 2.75. The press alone moves the value; no drag is
    // needed.
    in->queueTouch(0, TouchPhase::Began, {640, 160});  // the middle: (0.5 + 5) / 2
    frame();
    EXPECT_NEAR(s->value(), 2.75f, 1e-4);
    EXPECT_NEAR(r->number, 2.75f, 1e-4);
    // The fill shows the fraction of the range, not the value: (2.75 - 0.5) / 4.5 = 0.5 becomes
    // its right anchor.
    EXPECT_NEAR(get<RectTransform>("UI/Volume/Fill")->anchorMax.x, 0.5f, 1e-4);
    // 900 is 160 px beyond the slider, but the slider took the press and keeps following the
    // finger.
    in->queueTouch(0, TouchPhase::Moved, {900, 160});  // past the end: clamped
    frame();
    EXPECT_EQ(s->value(), 5.0f);
    in->queueTouch(0, TouchPhase::Ended, {900, 160});
    frame();
    // The recorder still holds 5 from the drag, which shows that no event went out for the 2.
    s->SetValueWithoutNotify(2);
    EXPECT_EQ(r->number, 5.0f);
    s->SetValue(std::nanf(""));  // nonsense is ignored
    EXPECT_EQ(s->value(), 2.0f);
}

TEST_F(WidgetFixture, ToggleFlipsItsCheckMarkAndTellsTheBinding) {
    load(kControls);
    auto* t = get<Toggle>("UI/Shadows");
    // The scene doesn't set isOn, so the toggle starts on and the first tap switches it off. The
    // check mark is hidden by disabling its Image.
    tap({240, 360});
    EXPECT_FALSE(t->isOn);
    EXPECT_FALSE(get<Image>("UI/Shadows/Check")->enabled());
    EXPECT_FALSE(get<Recorder>("R")->flag);
    tap({240, 360});
    EXPECT_TRUE(t->isOn);
    EXPECT_TRUE(get<Recorder>("R")->flag);
    // The toggle is now off while the recorder keeps the true from the last tap, as no event is
    // sent.
    t->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(get<Recorder>("R")->flag);
}

TEST_F(WidgetFixture, DropdownOpensChoosesAnEntryAndClosesOnAPressOutside) {
    load(kControls);
    auto* d = get<Dropdown>("UI/Quality");
    EXPECT_EQ(get<Text>("UI/Quality/Caption")->text, "Baixa");
    // Quality is 200 by 40 around the centre, so its bottom edge is at y 340. Entries hang below
    // it, 40 px each: entry 0 covers 300 to 340 and entry 1 covers 260 to 300. The tap at y 280
    // therefore picks entry 1.
    tap({640, 360});
    ASSERT_TRUE(d->expanded());
    Rect second = d->itemScreenRect(1);  // below the widget: 340 − 2 × 40
    EXPECT_EQ(second, (Rect{540, 260, 200, 40}));
    trace().clear();
    tap({640, 280});
    EXPECT_EQ(d->value(), 1);
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(get<Recorder>("R")->number, 1.0f);
    EXPECT_EQ(get<Text>("UI/Quality/Caption")->text, "Média");
    EXPECT_EQ(trace(),
              std::vector<std::string>{"r.SetNumber"});  // the list took the press, not the background

    tap({640, 360});
    ASSERT_TRUE(d->expanded());
    trace().clear();
    // The point is outside both the widget and its list. The press closes the list and goes no
    // further: Back covers this point but logs nothing, and with the value unchanged the binding
    // stays quiet too.
    tap({100, 600});
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(d->value(), 1);
    EXPECT_TRUE(trace().empty());
    // With three options the highest index is 2.
    d->SetValue(99);  // clamped to the options
    EXPECT_EQ(d->value(), 2);
}

TEST_F(WidgetFixture, TextFieldTakesTypedTextWhileFocusedWithinItsLimit) {
    load(kControls);
    auto* f = get<InputField>("UI/Name");
    std::string ended;
    f->onEndEdit.AddListener([&](std::string s) { ended = s; });
    // Nothing has the focus yet, so this text is dropped and doesn't turn up once the field is
    // tapped.
    in->queueText("ignored");
    frame();
    EXPECT_EQ(f->text, "");
    tap({1040, 360});
    ASSERT_TRUE(f->isFocused());
    // Without the newline the text is "João da Silva", and the limit of 6 keeps "João d". The
    // limit counts characters, not bytes: "ã" takes two bytes in UTF-8 but uses one place.
    in->queueText("João\n da Silva");
    frame();
    EXPECT_EQ(f->text, "João d");  // six characters, the newline dropped
    EXPECT_EQ(get<Text>("UI/Name/Text")->text, "João d");
    // Each press removes one character: "João d" becomes "João " and then "João". The key is let
    // go in between so that the second press is a new one.
    for (int i = 0; i < 2; ++i) {
        in->queueKey(KeyCode::Backspace, true);
        frame();
        in->queueKey(KeyCode::Backspace, false);
        frame();
    }
    EXPECT_EQ(f->text, "João");
    tap({100, 600});  // pressing elsewhere ends the edit
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, "João");
}

TEST_F(WidgetFixture, TouchButtonsFeedTheTouchLayerLikeKeysAndLetGoWhenHidden) {
    load(R"({"objects":[{"name":"UI","components":[{"type":"Canvas"}],"children":[
      {"name":"Pedal","components":[{"type":"RectTransform"},{"type":"Image"},
        {"type":"TouchButton","key":"T","axis":"Vertical","axisValue":1}]}]}]})");
    in->queueTouch(0, TouchPhase::Began, {640, 360});
    frame();
    // The down edge lasts for the frame of the press; after the next frame() below only GetKey is
    // still true.
    EXPECT_TRUE(TouchInput::GetKeyDown(KeyCode::T));
    // Keys can also be asked for by name, and case doesn't matter: "t" finds the scene's "T".
    EXPECT_TRUE(TouchInput::GetKey("t"));
    EXPECT_FALSE(Input::GetKey(KeyCode::T));  // the keyboard alone does not see it
    EXPECT_EQ(TouchInput::GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(TouchInput::GetAxisRaw("Vertical"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    frame();
    EXPECT_FALSE(TouchInput::GetKeyDown(KeyCode::T));
    EXPECT_TRUE(TouchInput::GetKey(KeyCode::T));
    // The finger is still on the screen. Hiding the button lets go of the key at once, without
    // waiting for a frame; otherwise the key would stay held with nothing left to release it. The
    // up edge then lasts until the next frame.
    rt->findByPath("UI/Pedal")->SetActive(false);
    EXPECT_FALSE(TouchInput::GetKey(KeyCode::T));
    EXPECT_TRUE(TouchInput::GetKeyUp(KeyCode::T));
    frame();
    EXPECT_FALSE(TouchInput::GetKeyUp(KeyCode::T));
    EXPECT_EQ(TouchInput::GetAxis("Vertical"), 0.0f);
    in->queueKey(KeyCode::T, true);  // and the keyboard still answers through the layer
    frame();
    EXPECT_TRUE(TouchInput::GetKeyDown(KeyCode::T));
}

TEST_F(WidgetFixture, ImmediateModeButtonClicksOnReleaseAndTextFieldTypesWhileFocused) {
    load(R"({"objects":[{"name":"Map","components":[{"type":"GuiUser"}]}]})");
    auto* g = get<GuiUser>("Map");
    // The draw list is filled by the onGui pass of a frame, so one has to run before it is read.
    frame();
    const auto& list = in->gui().drawList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].kind, GuiCommand::Kind::Box);
    EXPECT_EQ(list[2].kind, GuiCommand::Kind::Button);
    EXPECT_EQ(list[2].text, "Carregar");
    // Immediate-mode rectangles count y from the top: (500, 40) is 680 px up a 720 px screen.
    in->queueTouch(0, TouchPhase::Began, {500, 680});
    frame();
    EXPECT_EQ(g->clicks, 0);
    in->queueTouch(0, TouchPhase::Ended, {500, 680});
    frame();
    EXPECT_EQ(g->clicks, 1);
    // An extra frame without input: the click must not be reported again.
    frame();
    EXPECT_EQ(g->clicks, 1);

    // In Gui coordinates this is (100, 40), inside the text field, which gets the focus.
    tap({100, 680});
    in->queueText("mapas/cidade.obj");
    frame();
    // "mapas/" and "cidade" are six characters each, so the ".obj" no longer fits.
    EXPECT_EQ(g->path, "mapas/cidade");  // at most 12 characters
    EXPECT_TRUE(in->gui().drawList()[1].focused);
    // This is (1000, 620) counted from the top, outside all four rectangles.
    tap({1000, 100});
    in->queueText("x");
    frame();
    EXPECT_EQ(g->path, "mapas/cidade");
    EXPECT_FALSE(Gui::Button({0, 0, 10, 10}, "fora"));  // outside a pass: nothing
}

}  // namespace
