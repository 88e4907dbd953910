/*
 * Runs an immediate-mode GUI: run() calls the runtime's drawGui, and the widget calls made during
 * it append commands to drawList_ and answer from the current pointer samples. The static Gui
 * functions reach GuiState only during such a pass; outside one, Button returns false and
 * TextField returns its text unchanged. Press positions and the focused field index carry over
 * between passes. A field is known only by its call order, so adding one before it shifts the
 * focus.
 */
#include "engine/input/Gui.h"

#include <algorithm>

#include "Utf8.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

bool inside(const Rect& r, Vector2 p) {
    // The far edges are excluded, so a point on the border of two adjoining rectangles belongs to
    // just one.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

GuiState* pass() {
    Input* in = Input::instance();
    return in && in->gui().inPass() ? &in->gui() : nullptr;
}

}  // namespace

Vector2 GuiState::toGui(Vector2 screen) const {
    // Flips y to count from the top: on a screen 600 high, y 590 becomes 10.
    return {screen.x, static_cast<float>(Input::screenHeight()) - screen.y};
}

void GuiState::reset() {
    drawList_.clear();
    focusedField_ = -1;
    pressAt_.clear();
}

void GuiState::run() {
    drawList_.clear();
    fieldIndex_ = 0;
    pressedField_ = -1;
    // Colours set during one pass do not leak into the next.
    color = contentColor = backgroundColor = Color{1, 1, 1, 1};
    anyPress_ = false;
    for (const PointerSample& p : input_.pointers())
        if (p.pressed) {
            anyPress_ = true;
            std::erase_if(pressAt_, [&](const auto& e) { return e.first == p.id; });
            pressAt_.emplace_back(p.id, toGui(p.position));
        }
    inPass_ = true;
    input_.runtime().drawGui();
    inPass_ = false;
    // A press focuses the field under it, or ends the focus when it hit none.
    if (anyPress_) focusedField_ = pressedField_;
    // Fewer fields were drawn than the focused index needs, so the focus ends.
    if (focusedField_ >= fieldIndex_) focusedField_ = -1;
    // Dropped after the pass, because button() still needs the press position when the release
    // arrives.
    for (const PointerSample& p : input_.pointers())
        if (p.released) std::erase_if(pressAt_, [&](const auto& e) { return e.first == p.id; });
}

GuiCommand& GuiState::add(GuiCommand::Kind kind, const Rect& r, const std::string& text) {
    GuiCommand c;
    c.kind = kind;
    c.rect = r;
    c.text = text;
    c.color = color;
    c.contentColor = contentColor;
    c.backgroundColor = backgroundColor;
    c.hot = pointerOver(r);
    drawList_.push_back(std::move(c));
    return drawList_.back();
}

bool GuiState::pointerOver(const Rect& r) const {
    // The mouse counts by hovering, a finger only while held.
    for (const PointerSample& p : input_.pointers())
        if ((p.held || p.id == Input::kMousePointerId) && inside(r, toGui(p.position))) return true;
    return false;
}

void GuiState::label(const Rect& r, const std::string& text) {
    add(GuiCommand::Kind::Label, r, text);
}

void GuiState::box(const Rect& r, const std::string& text) {
    add(GuiCommand::Kind::Box, r, text);
}

bool GuiState::button(const Rect& r, const std::string& text) {
    add(GuiCommand::Kind::Button, r, text);
    for (const PointerSample& p : input_.pointers()) {
        if (!p.released || !inside(r, toGui(p.position))) continue;
        auto at =
            std::find_if(pressAt_.begin(), pressAt_.end(), [&](const auto& e) { return e.first == p.id; });
        // Press and release must both lie in the rectangle given now, even if the button has moved
        // since the press.
        if (at != pressAt_.end() && inside(r, at->second)) return true;
    }
    return false;
}

std::string GuiState::textField(const Rect& r, const std::string& text, int maxLength) {
    int index = fieldIndex_++;
    // Only noted here; run() moves the focus after the pass, so text typed in this pass still goes
    // to the old field.
    for (const PointerSample& p : input_.pointers())
        if (p.pressed && inside(r, toGui(p.position))) pressedField_ = index;
    std::string result = text;
    bool focused = index == focusedField_;
    if (focused) {
        // The edit exists only in the returned string. The caller must pass it in again on the
        // next pass, or the typing is lost.
        utf8::append(result, input_.typedText(), maxLength);
        if (input_.keyDown(KeyCode::Backspace)) utf8::popBack(result);
    }
    GuiCommand& c = add(GuiCommand::Kind::TextField, r, result);
    c.focused = focused;
    return result;
}

void Gui::Label(const Rect& r, const std::string& text) {
    if (GuiState* g = pass()) g->label(r, text);
}
void Gui::Box(const Rect& r, const std::string& text) {
    if (GuiState* g = pass()) g->box(r, text);
}
bool Gui::Button(const Rect& r, const std::string& text) {
    GuiState* g = pass();
    return g && g->button(r, text);
}
std::string Gui::TextField(const Rect& r, const std::string& text, int maxLength) {
    GuiState* g = pass();
    return g ? g->textField(r, text, maxLength) : text;
}
void Gui::setColor(const Color& c) {
    if (GuiState* g = pass()) g->color = c;
}
void Gui::setContentColor(const Color& c) {
    if (GuiState* g = pass()) g->contentColor = c;
}
void Gui::setBackgroundColor(const Color& c) {
    if (GuiState* g = pass()) g->backgroundColor = c;
}

}  // namespace engine
