// A short message shown over the game for a moment, whatever screen is open ("toast"). Toasts queue up,
// each staying for its length in real time, so they also time out while the game is paused.
#pragma once

#include <string>

namespace game {

class SimpleToast {
  public:
    enum class ToastLength { LENGTH_SHORT, LENGTH_LONG };

    // Shows `text` for the short (2 s) or long (3.5 s) duration. A null text, or no running game, shows
    // nothing.
    static void MakeToast(const char* text, ToastLength length = ToastLength::LENGTH_SHORT);
    static void MakeToast(const std::string& text, ToastLength length = ToastLength::LENGTH_SHORT);

    static float seconds(ToastLength length) { return length == ToastLength::LENGTH_LONG ? 3.5f : 2.0f; }
};

}  // namespace game
