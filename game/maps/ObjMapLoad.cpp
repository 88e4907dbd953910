/*
 * Runs the blocking ObjReader::read in run() and passes its outcome through State. State sits on
 * the heap and is created before the thread starts, so the reference the worker holds stays valid
 * until the destructor has joined it. Exceptions from the reader become error results, so a caller
 * handles one kind of failure.
 */
#include "game/maps/ObjMapLoad.h"

#include <exception>
#include <new>
#include <system_error>

namespace game {

ObjMapLoad::ObjMapLoad(std::string path, engine::ObjReadOptions options)
    : path_(std::move(path)), state_(std::make_unique<State>()) {
    try {
        worker_ = std::thread(&ObjMapLoad::run, std::ref(*state_), path_, std::move(options));
    } catch (const std::system_error&) {
        // No thread to be had (a process at its limit): read here, the window just waits for it.
        run(*state_, path_, std::move(options));
    }
}

ObjMapLoad::~ObjMapLoad() {
    cancel();
    if (worker_.joinable()) worker_.join();
}

void ObjMapLoad::run(State& state, const std::string& path, engine::ObjReadOptions options) {
    options.progress = [&state](float f) { state.progress.store(f, std::memory_order_relaxed); };
    options.cancel = &state.cancel;
    try {
        state.result = engine::ObjReader::read(path, options);
    } catch (const std::bad_alloc&) {
        state.result = {};
        state.result.error = path + ": memória insuficiente para carregar este mapa.";
    } catch (const std::exception& e) {
        state.result = {};
        state.result.error = path + ": não foi possível ler o mapa (" + e.what() + ").";
    }
    // A failed or cancelled read keeps the last fraction it reported.
    if (state.result.ok()) state.progress.store(1.0f, std::memory_order_relaxed);
    // Must stay the last write: the release store makes `result` visible to a thread that sees
    // finished() return true.
    state.done.store(true, std::memory_order_release);
}

engine::ObjReadResult ObjMapLoad::take() {
    if (worker_.joinable()) worker_.join();
    return std::move(state_->result);
}

}  // namespace game
