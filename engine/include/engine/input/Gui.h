// The immediate-mode interface for onGui() hooks: labels, boxes, buttons and text fields at fixed
// rectangles, recorded into a draw list the window draws. Rectangles are screen pixels with the origin at
// the top-left corner and y down (as immediate-mode layouts are written); pointers are converted.
// The input system runs every onGui() hook once per frame, at the frame's end, so a button returns true in
// the frame its click (press and release inside it) completes; a text field takes typed text while focused
// (a press inside it focuses it, a press elsewhere ends the focus).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Input;

struct GuiCommand {
    enum class Kind { Label, Box, Button, TextField };
    Kind kind = Kind::Label;
    Rect rect;
    std::string text;
    Color color{1, 1, 1, 1};
    Color contentColor{1, 1, 1, 1};
    Color backgroundColor{1, 1, 1, 1};
    bool hot = false;      // a pointer is over it or holds it
    bool focused = false;  // text fields
};

class GuiState {
  public:
    explicit GuiState(Input& input) : input_(input) {}
    // Runs every onGui() hook of the current scene and rebuilds the draw list.
    void run();
    const std::vector<GuiCommand>& drawList() const { return drawList_; }
    bool hasFocusedField() const { return focusedField_ >= 0; }
    bool inPass() const { return inPass_; }
    void reset();

    void label(const Rect& r, const std::string& text);
    void box(const Rect& r, const std::string& text);
    bool button(const Rect& r, const std::string& text);
    std::string textField(const Rect& r, const std::string& text, int maxLength);

    Color color{1, 1, 1, 1};
    Color contentColor{1, 1, 1, 1};
    Color backgroundColor{1, 1, 1, 1};

  private:
    GuiCommand& add(GuiCommand::Kind kind, const Rect& r, const std::string& text);
    Vector2 toGui(Vector2 screen) const;
    bool pointerOver(const Rect& r) const;

    Input& input_;
    std::vector<GuiCommand> drawList_;
    bool inPass_ = false;
    int fieldIndex_ = 0;
    int focusedField_ = -1;
    int pressedField_ = -1;
    bool anyPress_ = false;
    std::vector<std::pair<int, Vector2>> pressAt_;  // where each held pointer went down, in gui space
};

// Static access for onGui() hooks; outside a pass nothing is recorded and buttons return false.
struct Gui {
    static void Label(const Rect& r, const std::string& text);
    static void Box(const Rect& r, const std::string& text);
    static bool Button(const Rect& r, const std::string& text);
    static std::string TextField(const Rect& r, const std::string& text, int maxLength = -1);
    static void setColor(const Color& c);
    static void setContentColor(const Color& c);
    static void setBackgroundColor(const Color& c);
};

}  // namespace engine
