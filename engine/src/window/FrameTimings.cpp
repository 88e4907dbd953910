/*
 * Collects how long each phase of a frame takes and keeps a ring of recent frames for averages,
 * peaks and a graph. record adds to the current frame, and endFrame moves those sums into the ring
 * and clears them. FrameTimingProbe feeds it from the frame callbacks, with onFrameBegin first to
 * set the starting time.
 */
#include "engine/window/FrameTimings.h"

#include <algorithm>

namespace engine {

const char* framePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Frame:
            return "quadro";
        case FramePhase::Physics:
            return "física";
        case FramePhase::Game:
            return "jogo";
        case FramePhase::Render:
            return "cena";
        case FramePhase::Interface:
            return "interface";
    }
    return "?";
}

void FrameTimings::record(FramePhase phase, double ms) {
    current_[index(phase)] += ms;
}

void FrameTimings::endFrame() {
    for (size_t i = 0; i < kFramePhaseCount; ++i) {
        last_[i] = current_[i];
        ring_[i][next_] = static_cast<float>(current_[i]);
        current_[i] = 0;
    }
    next_ = (next_ + 1) % kHistory;
    count_ = std::min(count_ + 1, kHistory);
}

double FrameTimings::average(FramePhase phase) const {
    if (count_ == 0) return 0;
    double sum = 0;
    for (size_t i = 0; i < count_; ++i) sum += ring_[index(phase)][i];
    return sum / static_cast<double>(count_);
}

double FrameTimings::peak(FramePhase phase) const {
    float m = 0;
    for (size_t i = 0; i < count_; ++i) m = std::max(m, ring_[index(phase)][i]);
    return m;
}

std::array<float, FrameTimings::kHistory> FrameTimings::history(FramePhase phase) const {
    std::array<float, kHistory> out{};
    // Until the ring is full the oldest frame is in slot 0, afterwards in the slot to be
    // overwritten next. With 4 slots and 6 frames, next_ is 2 and the order is 2, 3, 0, 1.
    size_t start = count_ < kHistory ? 0 : next_;
    for (size_t i = 0; i < count_; ++i) out[i] = ring_[index(phase)][(start + i) % kHistory];
    return out;
}

double FrameTimings::millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void FrameTimingProbe::onFrameBegin() {
    latched_ = lastStep_ = FrameTimings::Clock::now();
}

void FrameTimingProbe::onPhysicsStep(float) {
    auto now = FrameTimings::Clock::now();
    timings_.record(FramePhase::Physics, std::chrono::duration<double, std::milli>(now - lastStep_).count());
    lastStep_ = now;
}

void FrameTimingProbe::onFrameEnd() {
    // Whatever follows the last physics step, or the whole frame if there was none, counts as game
    // time.
    timings_.record(FramePhase::Game, FrameTimings::millisecondsSince(lastStep_));
}

}  // namespace engine
