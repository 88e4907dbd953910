// Reads an OBJ map on a worker thread so a large file never freezes the window. The worker only parses
// into a plain ObjModel; the main thread polls finished(), takes the result and builds the scene objects
// from it. Nothing the worker touches is shared with the scene: the path and options are copied in, and
// the progress, cancel and done flags are atomics. Destroying a load cancels it and waits for the worker.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/obj/ObjReader.h"

namespace game {

class ObjMapLoad {
  public:
    // Starts reading at once. `options.progress` and `options.cancel` are replaced by the load's own.
    ObjMapLoad(std::string path, engine::ObjReadOptions options);
    ~ObjMapLoad();
    ObjMapLoad(const ObjMapLoad&) = delete;
    ObjMapLoad& operator=(const ObjMapLoad&) = delete;

    const std::string& path() const { return path_; }
    // Fraction read, 0 … 1.
    float progress() const { return state_->progress.load(std::memory_order_relaxed); }
    bool finished() const { return state_->done.load(std::memory_order_acquire); }
    // Asks the reader to stop; it finishes soon after with "Carregamento cancelado.".
    void cancel() { state_->cancel.store(true, std::memory_order_relaxed); }
    // Once finished(): waits for the worker to end and hands its result over (only once).
    engine::ObjReadResult take();

  private:
    struct State {
        std::atomic<float> progress{0.0f};
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        engine::ObjReadResult result;  // written by the worker before `done`, read after it
    };
    static void run(State& state, const std::string& path, engine::ObjReadOptions options);

    std::string path_;
    std::unique_ptr<State> state_;
    std::thread worker_;
};

}  // namespace game
