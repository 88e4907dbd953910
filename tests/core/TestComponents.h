// Components that record their hooks, for the lifecycle and scene tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace testing_support {

// As an inline function with a static local, this yields one list for the whole program, even when
// several test files include the header. Entries pile up until a test clears them.
inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

struct Inner {
    float speed = 1.5f;
    std::vector<int> gears{1, 2, 3};
    bool operator==(const Inner&) const = default;
};
RV_DESCRIBE(Inner) {
    RV_FIELD(speed);
    RV_FIELD(gears);
}

enum class Mode { Tag, PhysicMaterial, All };
RV_DESCRIBE_ENUM(Mode) {
    RV_VALUE(Tag);
    RV_VALUE(PhysicMaterial);
    RV_VALUE(All);
}

// Holds one field of each kind the loader must handle, from plain values to references and lists
// of them, and writes "label.hook" to the shared trace. Distinct labels keep the order of hooks
// readable across objects.
class Tracer : public engine::Component {
    RV_COMPONENT(Tracer)
  public:
    std::string label = "t";
    int value = 0;
    Inner inner;
    Mode mode = Mode::Tag;
    engine::AnimationCurve curve;
    engine::Vector3 offset;
    engine::GameObject* other = nullptr;
    engine::Transform* otherTransform = nullptr;
    Tracer* peer = nullptr;
    std::vector<engine::GameObject*> targets;
    int physicsSteps = 0;
    int frames = 0;

    void log(const std::string& hook) { trace().push_back(label + "." + hook); }
    void onCreate() override { log("create"); }
    void onEnable() override { log("enable"); }
    void onStart() override { log("start"); }
    void onPhysicsStep() override {
        // The counter goes up on each step, but only the first is logged, so the trace does not
        // depend on how many steps a frame takes.
        if (physicsSteps++ == 0) log("step");
    }
    void onFrame() override {
        if (frames++ == 0) log("frame");
    }
    void onAfterFrame() override {
        // onFrame has already raised the counter, so 1 means the first frame has just run.
        if (frames == 1) log("after");
    }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
    void SetValue(int v) { value = v; }
    void Bump() { ++value; }
};
RV_DESCRIBE(Tracer) {
    RV_BASE(engine::Component);
    RV_FIELD(label);
    RV_FIELD(value);
    RV_FIELD(inner);
    RV_FIELD(mode);
    RV_FIELD(curve);
    RV_FIELD(offset);
    RV_FIELD(other);
    RV_FIELD(otherTransform);
    RV_FIELD(peer);
    RV_FIELD(targets);
    RV_OP(SetValue);
    RV_OP(Bump);
}

// Must run before a scene that names "Tracer" is loaded; an unregistered type is a load error.
inline void registerTestTypes(engine::TypeRegistry& r) {
    r.registerComponent<Tracer>("Tracer");
}

}  // namespace testing_support
