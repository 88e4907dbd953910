// Where each frame's time went, for the frame-time overlay (F3): the whole frame, the physics steps, the
// game's hooks, the scene drawing and the interface drawing, in milliseconds, with a short history so the
// overlay shows averages and peaks instead of flicker.
//
// The physics and game split comes from a probe system added last to the runtime: its frame-begin hook runs
// after input has latched, its physics-step hook after every other physics-step handler of each step, and
// its frame-end hook after the other systems' frame-end hooks (the interface pass, sound, the scene
// gather). Everything between the last physics step and the probe's frame end counts as game time.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

#include "engine/core/Runtime.h"

namespace engine {

enum class FramePhase { Frame, Physics, Game, Render, Interface };
inline constexpr size_t kFramePhaseCount = 5;
const char* framePhaseName(FramePhase phase);

class FrameTimings {
  public:
    static constexpr size_t kHistory = 120;
    using Clock = std::chrono::steady_clock;

    void record(FramePhase phase, double milliseconds);
    // Closes the current frame: its values join the history and the next frame starts at zero.
    void endFrame();

    double last(FramePhase phase) const { return last_[index(phase)]; }
    double average(FramePhase phase) const;
    double peak(FramePhase phase) const;
    // The history of one phase, oldest first, `count()` values.
    std::array<float, kHistory> history(FramePhase phase) const;
    size_t count() const { return count_; }

    static double millisecondsSince(Clock::time_point start);

  private:
    static size_t index(FramePhase p) { return static_cast<size_t>(p); }
    std::array<double, kFramePhaseCount> current_{};
    std::array<double, kFramePhaseCount> last_{};
    std::array<std::array<float, kHistory>, kFramePhaseCount> ring_{};
    size_t next_ = 0;
    size_t count_ = 0;
};

// Splits Runtime::frame into physics and game time (see above). Add it after every other system.
class FrameTimingProbe : public System {
  public:
    explicit FrameTimingProbe(FrameTimings& timings) : timings_(timings) {}
    void onFrameBegin() override;
    void onPhysicsStep(float dt) override;
    void onFrameEnd() override;

  private:
    FrameTimings& timings_;
    FrameTimings::Clock::time_point latched_{};
    FrameTimings::Clock::time_point lastStep_{};
};

}  // namespace engine
