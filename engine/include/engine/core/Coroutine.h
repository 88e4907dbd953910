// Timed sequences: C++20 coroutines owned by a component. A sequence runs at once up to its first wait,
// then resumes between the frame hooks and the after-frame hooks of the frame in which its wait is over.
//
//     engine::Coroutine Blink() {
//         co_await engine::WaitForSeconds(0.5f);  // scaled game time
//         co_await engine::NextFrame();           // a wait of 0 resumes next frame too
//     }
//     StartCoroutine(Blink());
//
// A sequence stops when its object is switched off or destroyed, and when the scene unloads.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class Coroutine {
  public:
    struct promise_type {
        float waitSeconds = -1.0f;  // < 0: not waiting on time (finished or next frame)
        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// Waits this many seconds of scaled time; 0 (or less) resumes on the next frame.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().waitSeconds = seconds > 0 ? seconds : 0;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept { h.promise().waitSeconds = 0; }
    void await_resume() const noexcept {}
};

}  // namespace engine
