// A runtime with the input module installed, a scene built from JSON text, and a component that records what
// reaches it (pointer events, bound operations, key state per physics step).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"

namespace input_test {

// One list shared by the Recorders, so it keeps the order of events across several objects.
// InputFixture's constructor empties it, because it would otherwise outlive the test that filled
// it.
inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

// Writes "label.event" to trace() for the callbacks it gets, for example "r.down" with the default
// label. Giving Recorders different labels shows which object was reached and in what order.
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IDeselectHandler {
    RV_COMPONENT(Recorder)
  public:
    std::string label = "r";
    float number = 0;
    bool flag = false;
    int hits = 0;
    // One entry per physics step, added until a test clears it. It is not among the described
    // fields below, so tests read it from the component itself.
    std::vector<bool> downInSteps;

    void log(const std::string& what) { trace().push_back(label + "." + what); }
    void OnPointerDown(engine::PointerEventData&) override { log("down"); }
    void OnPointerUp(engine::PointerEventData&) override { log("up"); }
    void OnPointerClick(engine::PointerEventData&) override { log("click"); }
    void OnBeginDrag(engine::PointerEventData&) override { log("begin"); }
    void OnDrag(engine::PointerEventData&) override { log("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { log("end"); }
    void OnPointerEnter(engine::PointerEventData&) override { log("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { log("exit"); }
    void OnDeselect(engine::PointerEventData&) override { log("deselect"); }
    void onPhysicsStep() override { downInSteps.push_back(engine::Input::GetKeyDown(engine::KeyCode::T)); }

    void Hit() {
        ++hits;
        log("Hit");
    }
    void SetNumber(float v) {
        number = v;
        log("SetNumber");
    }
    // Unlike Hit and SetNumber this leaves no trace entry, so a test has to look at flag.
    void SetFlag(bool v) { flag = v; }
};
RV_DESCRIBE(Recorder) {
    RV_BASE(engine::Component);
    RV_FIELD(label);
    RV_FIELD(number);
    RV_FIELD(flag);
    RV_FIELD(hits);
    RV_OP(Hit);
    RV_OP(SetNumber);
    RV_OP(SetFlag);
}

struct InputFixture : ::testing::Test {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rv_input_" + std::to_string(::getpid()));
    std::unique_ptr<engine::Runtime> rt;
    engine::Input* in = nullptr;

    InputFixture() {
        std::filesystem::create_directories(dir / "scenes");
        rt = std::make_unique<engine::Runtime>(engine::Runtime::Options{dir.string()});
        rt->log().echo = false;
        in = &engine::installInput(*rt);
        // Has to happen before load(), since the scene text names the component by this string.
        rt->types().registerComponent<Recorder>("Recorder");
        trace().clear();
    }
    ~InputFixture() override {
        // The runtime was given this folder as its root, so it is destroyed before the folder is
        // removed. From here on, in no longer points to anything usable.
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    void load(const std::string& json) {
        auto errors = rt->loadSceneFromJson(engine::Json::parse(json), "S", "S.json");
        // The streamed message is evaluated on failure alone, so front() is not called on an empty
        // list.
        ASSERT_TRUE(errors.empty()) << errors.front();
        rt->flushStarts();
    }
    void frame(float dt = 1.0f / 60) { rt->frame(dt); }
    template <class T>
    T* get(const std::string& path) {
        engine::GameObject* o = rt->findByPath(path, true);
        // Null when the path finds nothing, or the value GetComponent gives for the object it
        // found.
        return o ? o->GetComponent<T>() : nullptr;
    }
    // A finger tap in two frames (down, then up), as players and scripts make it.
    void tap(engine::Vector2 p, int finger = 0) {
        // The touch begins in one frame and ends in the next, and the ended touch can still be
        // read after tap() returns, until another frame runs.
        in->queueTouch(finger, engine::TouchPhase::Began, p);
        frame();
        in->queueTouch(finger, engine::TouchPhase::Ended, p);
        frame();
    }
};

}  // namespace input_test
