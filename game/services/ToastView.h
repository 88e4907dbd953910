// The on-screen toast: a rounded dark strip near the bottom of the screen with one line of text, on a
// canvas above every other screen, kept across scene loads. It shows queued messages one after another.
#pragma once

#include <deque>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Text.h"

namespace game {

class ToastView : public engine::Component {
    RV_COMPONENT(ToastView)
  public:
    engine::GameObject* panel = nullptr;
    engine::Text* label = nullptr;
    float remaining = 0.0f;  // seconds the current toast stays, real time

    // The runtime's toast view, built on first use.
    static ToastView& ensure(engine::Runtime& rt);
    void enqueue(std::string text, float seconds);
    bool showing() const { return panel && panel->activeSelf(); }
    size_t queued() const { return queue_.size(); }

    void onFrame() override;

  private:
    void showNext();
    std::deque<std::pair<std::string, float>> queue_;
};
RV_DESCRIBE(ToastView) {
    RV_BASE(engine::Component);
    RV_FIELD(panel);
    RV_FIELD(label);
    RV_FIELD(remaining);
}

}  // namespace game
