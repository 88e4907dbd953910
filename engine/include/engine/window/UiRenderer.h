// Draws the interface with Dear ImGui: every shown widget of the input model's canvases at its screen
// rectangle, in the event system's draw order (images as coloured quads, filled images part way, texts with
// their size, colour and alignment, buttons and other controls tinted by their selection state, slider
// tracks, toggle boxes, drop-down captions and open lists, text fields with a caret), then the
// immediate-mode controls the frame's onGui hooks recorded. ImGui only draws: pointers go to the input model,
// which does the hit-testing, so what a player clicks is exactly what a script presses.
//
// The model counts screen pixels from the bottom-left; ImGui counts display units from the top-left, and a
// display unit may span several pixels on a high-density screen.
#pragma once

#include <string>

#include "engine/core/Math.h"

struct ImDrawList;
struct ImFont;
struct ImFontAtlas;

namespace engine {

class Dropdown;
class GameObject;
class Image;
class Input;
class InputField;
class Slider;
class Text;
class Toggle;
struct GuiCommand;

class UiRenderer {
  public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The font is baked once at this size and scaled for every text size.
    static constexpr float kBakedFontSize = 32.0f;

    // Adds the interface font (Latin-1, so "ç", "ã" and "R$" draw, and the punctuation, arrows, triangles
    // and minus the interface writes) to the atlas before it is built; ImGui's own font when the file is
    // missing or unreadable, with the reason in `warning`.
    static ImFont* loadFont(ImFontAtlas& atlas, const std::string& path, std::string& warning);

    explicit UiRenderer(ImFont* font) : font_(font) {}

    // The model's screen in pixels and how many pixels make one ImGui display unit.
    void setScreen(int pixelWidth, int pixelHeight, float pixelsPerUnitX = 1, float pixelsPerUnitY = 1);
    // Draws the canvases and then the immediate-mode list into `list`.
    void draw(Input& input, ImDrawList& list);
    // Widgets drawn by the last draw().
    int drawnWidgets() const { return drawn_; }

    // Model pixels (bottom-left origin) to ImGui display units (top-left origin).
    Vector2 toDisplay(Vector2 screen) const;
    // A top-left, y-down pixel rectangle (the immediate-mode layer's) in display units: min and max.
    void guiRectToDisplay(const Rect& r, Vector2& min, Vector2& max) const;

  private:
    // Where one widget stands on the display and how its control state tints it.
    struct WidgetBox;

    void drawWidget(GameObject& object, ImDrawList& list);
    // The widget's steps, in the order they overlap: picture, control parts, label.
    void drawPicture(GameObject& object, const WidgetBox& box, ImDrawList& list);
    void drawPartFill(const Image& image, const WidgetBox& box, const Color& colour, ImDrawList& list);
    void drawRadialFill(const Image& image, const WidgetBox& box, const Color& colour, ImDrawList& list);
    // The disc inscribed in the box, or the slice of it from angle `start` turning `dir` (1 anticlockwise,
    // -1 clockwise) over `amount` of a full turn.
    void drawRoundFill(const WidgetBox& box, const Color& colour, float start, float dir, float amount,
                       ImDrawList& list);
    void drawSliderTrack(const Slider& slider, const WidgetBox& box, ImDrawList& list);
    void drawToggleBox(const Toggle& toggle, const WidgetBox& box, ImDrawList& list);
    void drawDropdownCaption(const Dropdown& dropdown, const WidgetBox& box, ImDrawList& list);
    void drawInputField(const InputField& field, const WidgetBox& box, ImDrawList& list);
    void drawLabel(const Text& text, const WidgetBox& box, ImDrawList& list);
    // An open drop-down's list of options, over every widget.
    void drawOpenList(const Dropdown& dropdown, Vector2 mouse, ImDrawList& list);
    void drawText(ImDrawList& list, const std::string& text, float pixelSize, int alignment, Vector2 min,
                  Vector2 max, const Color& color, bool wrap);
    void drawGuiCommand(ImDrawList& list, const GuiCommand& c);

    ImFont* font_;
    float pixelHeight_ = 720;
    float pixelWidth_ = 1280;
    float unitX_ = 1, unitY_ = 1;
    int drawn_ = 0;
};

}  // namespace engine
