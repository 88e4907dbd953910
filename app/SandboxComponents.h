// Small components of the Sandbox scene: they exercise the lifecycle, timed sequences and random numbers
// so the runner always has something to run.
#pragma once

#include "engine/core/Runtime.h"

namespace app {

// Turns its object about the y axis at `degreesPerSecond` (frame work) and counts physics steps.
class Spinner : public engine::Component {
    RV_COMPONENT(Spinner)
  public:
    float degreesPerSecond = 90.0f;
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
    void onFrame() override {
        transform().Rotate(engine::Vector3(0, degreesPerSecond * engine::Time::deltaTime(), 0));
    }
};
RV_DESCRIBE(Spinner) {
    RV_BASE(engine::Component);
    RV_FIELD(degreesPerSecond);
    RV_FIELD(steps);
}

// Switches `target` on and off every `interval` seconds with a timed sequence, and wanders to random
// positions inside `range` with a repeating call.
class Blinker : public engine::Component {
    RV_COMPONENT(Blinker)
  public:
    engine::GameObject* target = nullptr;
    float interval = 0.5f;
    float range = 5.0f;
    int blinks = 0;
    engine::Vector3 wander;
    void onStart() override {
        if (!target) {
            runtime().log().warning("Blinker on \"" + gameObject()->name + "\" has no target; switched off.");
            setEnabled(false);
            return;
        }
        StartCoroutine(blink());
        InvokeRepeating(
            [this] {
                wander = {runtime().random().Range(-range, range), 0,
                          runtime().random().Range(-range, range)};
            },
            0.0f, interval * 2);
    }
    void SetInterval(float seconds) { interval = seconds > 0.01f ? seconds : 0.01f; }
    engine::Coroutine blink() {
        for (;;) {
            co_await engine::WaitForSeconds(interval);
            target->SetActive(!target->activeSelf());
            ++blinks;
        }
    }
};
RV_DESCRIBE(Blinker) {
    RV_BASE(engine::Component);
    RV_FIELD(target);
    RV_FIELD(interval);
    RV_FIELD(range);
    RV_FIELD(blinks);
    RV_FIELD(wander);
    RV_OP(SetInterval);
}

inline void registerSandboxTypes(engine::TypeRegistry& r) {
    r.registerComponent<Spinner>("Spinner");
    r.registerComponent<Blinker>("Blinker");
}

}  // namespace app
