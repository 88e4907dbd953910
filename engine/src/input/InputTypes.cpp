/*
 * Makes the UI components known to a runtime by name and sets up its Input. installInput registers
 * the types first, then gets or creates the Input, sizes the screen and exposes the axis settings.
 */
#include "engine/input/InputTypes.h"

#include "engine/input/Button.h"
#include "engine/input/Canvas.h"
#include "engine/input/Dropdown.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/Image.h"
#include "engine/input/Input.h"
#include "engine/input/InputField.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"
#include "engine/input/Text.h"
#include "engine/input/Toggle.h"
#include "engine/input/TouchButton.h"

namespace engine {

void registerInputTypes(TypeRegistry& r) {
    r.registerComponent<Canvas>("Canvas");
    r.registerComponent<RectTransform>("RectTransform");
    r.registerComponent<Image>("Image");
    r.registerComponent<Text>("Text");
    r.registerComponent<Button>("Button");
    r.registerComponent<Toggle>("Toggle");
    r.registerComponent<Slider>("Slider");
    r.registerComponent<Dropdown>("Dropdown");
    r.registerComponent<InputField>("InputField");
    r.registerComponent<EventTrigger>("EventTrigger");
    r.registerComponent<TouchButton>("TouchButton");
}

// If the runtime already has an Input, that one is returned with the new screen size.
Input& installInput(Runtime& runtime, int screenWidth, int screenHeight) {
    registerInputTypes(runtime.types());
    Input& in = Input::install(runtime);
    in.setScreenSize(screenWidth, screenHeight);
    // The registry gets the address of a member of the Input, so that address is valid only while
    // the Input lives.
    runtime.types().registerStatic("InputSettings", &in.settings);
    return in;
}

}  // namespace engine
