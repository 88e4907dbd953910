// The fingers a camera tool follows, with the desktop mouse as one more: the left button held and moved
// reads like a finger (id -1) that began where the button went down. Widgets keep their own presses: a
// finger or click that begins over one is reported with `overUi` set.
#pragma once

#include <vector>

#include "engine/input/Touch.h"

namespace game::pointer_drag {

struct Finger {
    engine::Touch touch;
    bool overUi = false;
};

// This frame's fingers: the touches in order, then the mouse while its left button is down or just went up.
std::vector<Finger> fingers();

}  // namespace game::pointer_drag
