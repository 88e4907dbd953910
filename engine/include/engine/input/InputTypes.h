// Wiring of the input module: the component types scene files may name, and the input system itself.
#pragma once

#include "engine/core/Runtime.h"

namespace engine {

class Input;

// Registers Canvas, RectTransform, Image, Text, Button, Toggle, Slider, Dropdown, InputField, EventTrigger
// and TouchButton by name.
void registerInputTypes(TypeRegistry& registry);
// Registers the types, installs the input system with the screen size and exposes its settings as
// "static:InputSettings" (so --set can rebind an axis).
Input& installInput(Runtime& runtime, int screenWidth = 1280, int screenHeight = 720);

}  // namespace engine
