/*
 * Passes each message to the toast view's queue, creating the view if there is none yet.
 */
#include "game/services/SimpleToast.h"

#include "engine/core/Runtime.h"
#include "game/services/ToastView.h"

namespace game {

void SimpleToast::MakeToast(const char* text, ToastLength length) {
    // Must come first, since building a std::string from null is undefined.
    if (!text) return;
    MakeToast(std::string(text), length);
}

void SimpleToast::MakeToast(const std::string& text, ToastLength length) {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    if (!rt) return;
    ToastView::ensure(*rt).enqueue(text, seconds(length));
}

}  // namespace game
