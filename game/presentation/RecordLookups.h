// The look-ups a presentation part makes every frame of the objects its vehicle's records name: is the
// object alive, and its component of type T. A part asks the same questions in the same order every
// frame, so the answers are kept by position: the n-th question of a frame is answered from the n-th of
// the last frame when it names the same object and no object or component came or went since
// (engine/core/LiveVersion.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LiveVersion.h"
#include "engine/core/Runtime.h"

namespace game {

template <class T>
class RecordLookups {
  public:
    // Starts a frame's questions.
    void begin() { next_ = 0; }
    // `o` when it is alive, else null.
    engine::GameObject* alive(engine::GameObject* o) { return answer(o).alive ? o : nullptr; }
    // The object's component of type T; null when there is none or the object is gone.
    T* component(engine::GameObject* o) { return answer(o).component; }

  private:
    struct Answer {
        engine::GameObject* object = nullptr;
        uint64_t version = 0;  // engine::liveVersion() when it was found
        bool alive = false;
        T* component = nullptr;
    };
    const Answer& answer(engine::GameObject* o) {
        if (next_ == answers_.size()) answers_.emplace_back();
        Answer& a = answers_[next_++];
        // Checked on every question: switching an object on or off may create or destroy others.
        const uint64_t now = engine::liveVersion();
        if (a.object == o && a.version == now) return a;
        a.object = o;
        a.version = now;
        a.alive = o && engine::Runtime::current().isAlive(o);
        a.component = a.alive ? o->GetComponent<T>() : nullptr;
        return a;
    }

    std::vector<Answer> answers_;
    size_t next_ = 0;
};

}  // namespace game
