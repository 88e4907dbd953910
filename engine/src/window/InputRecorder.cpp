#include "engine/window/InputRecorder.h"

#include <algorithm>
#include <fstream>

namespace engine {

void InputRecorder::setScreens(int modelWidth, int modelHeight, int runnerWidth, int runnerHeight) {
    scaleX_ = modelWidth > 0 ? static_cast<float>(runnerWidth) / static_cast<float>(modelWidth) : 1.0f;
    scaleY_ = modelHeight > 0 ? static_cast<float>(runnerHeight) / static_cast<float>(modelHeight) : 1.0f;
}

void InputRecorder::beginFrame(double dt) {
    frameStart_ = time_;
    frameFirstEvent_ = events_.size();
    frameTimes_.push_back(dt);
    // Summed in the same order and precision as the runner sums the frame times it reads back, so every
    // event lands on exactly the frame it reached here.
    time_ += dt;
}

void InputRecorder::discardFrame() {
    if (frameTimes_.empty()) return;
    frameTimes_.pop_back();
    events_.resize(std::min(events_.size(), frameFirstEvent_));
    time_ = frameStart_;
}

void InputRecorder::key(KeyCode k, bool down) {
    if (k == KeyCode::None) return;
    events_.push_back({{"t", time_}, {"key", keyCodeName(k)}, {"down", down}});
}

void InputRecorder::pointer(int id, const char* phase, float x, float y) {
    // The exact floats the model was given (a float is exact as a double), so a slider dragged here moves
    // to the same value on replay.
    events_.push_back({{"t", time_},
                       {"pointer", id},
                       {"phase", phase},
                       {"x", static_cast<double>(x * scaleX_)},
                       {"y", static_cast<double>(y * scaleY_)}});
}

void InputRecorder::text(const std::string& utf8) {
    if (utf8.empty()) return;
    events_.push_back({{"t", time_}, {"text", utf8}});
}

Json InputRecorder::toJson() const {
    Json j = Json::object();
    j["frameTimes"] = frameTimes_;
    j["events"] = events_;
    return j;
}

bool InputRecorder::write(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot write the recording " + path;
        return false;
    }
    Json j = toJson();
    // One event per line: a recording is also read by people.
    out << "{\"frameTimes\": " << j["frameTimes"].dump() << ",\n \"events\": [";
    for (size_t i = 0; i < events_.size(); ++i) out << (i ? ",\n  " : "\n  ") << events_[i].dump();
    out << "\n]}\n";
    out.flush();
    if (!out) {
        error = "writing the recording " + path + " failed";
        return false;
    }
    return true;
}

}  // namespace engine
