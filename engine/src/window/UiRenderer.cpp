/*
 * Paints the interface into an ImGui draw list: widgets in the event system's draw order, then
 * open dropdown lists, then immediate GUI commands. Widget geometry arrives in screen pixels with
 * y up and is turned into display units with y down, using the size and scale that setScreen
 * stores, so a changed screen needs setScreen before the next draw. drawWidget measures a widget
 * once into a WidgetBox, and the helpers for pictures, fills, sliders, toggles, captions and
 * labels paint from that box. Their text ends in drawText, which takes its size in pixels but its
 * rectangle in display units.
 */
#include "engine/window/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Canvas.h"
#include "engine/input/Dropdown.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Gui.h"
#include "engine/input/Image.h"
#include "engine/input/Input.h"
#include "engine/input/InputField.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"
#include "engine/input/Text.h"
#include "engine/input/Toggle.h"

namespace engine {

namespace {

// Channels outside 0…1 are clamped, and a NaN or infinite one becomes 0, which for alpha means
// fully transparent.
ImU32 toU32(const Color& c) {
    auto ch = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return ImGui::ColorConvertFloat4ToU32(ImVec4(ch(c.r), ch(c.g), ch(c.b), ch(c.a)));
}

ImVec2 iv(Vector2 v) {
    return {v.x, v.y};
}

// How a control's graphic is tinted in each state: a little darker when pressed, faded when disabled.
Color tinted(const Color& c, SelectionState state) {
    // k scales the three colour channels and a only the opacity: opaque white turns into (0.78,
    // 0.78, 0.78, 0.5) when disabled, while Normal leaves both factors at 1.
    float k = 1.0f, a = 1.0f;
    switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
        case SelectionState::Selected:
            k = 0.96f;
            break;
        case SelectionState::Pressed:
            k = 0.78f;
            break;
        case SelectionState::Disabled:
            k = 0.78f;
            a = 0.5f;
            break;
    }
    return {c.r * k, c.g * k, c.b * k, c.a * a};
}

// Where a ray from `pivot` at angle `a` (radians, counter-clockwise from +x) leaves the unit square.
Vector2 squareExit(Vector2 pivot, float a) {
    // The nearest side the ray meets decides the exit: from (0.5, 0.5) at angle 0, t is 0.5 and
    // the result is (1, 0.5).
    float dx = std::cos(a), dy = std::sin(a);
    float t = 1e9f;
    // The 1e-6 threshold ignores an axis the ray runs parallel to. At 90° the float cosine is a
    // tiny negative number, and from the corner (0, 0) the left side would otherwise give t = 0
    // and collapse the ray onto its pivot.
    if (dx > 1e-6f) t = std::min(t, (1 - pivot.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -pivot.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - pivot.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -pivot.y / dy);
    if (t > 1e8f) t = 0;
    return {pivot.x + dx * t, pivot.y + dy * t};
}

constexpr float kPi = 3.14159265358979f;

// ImGui keeps this pointer rather than a copy until the atlas is built, so the array has to be
// static. Its entries are inclusive first/last pairs closed by a 0.
const ImWchar* glyphRanges() {
    // Latin-1 holds every letter Portuguese needs; the rest is what the interface writes besides letters:
    // dashes, curly quotes and the ellipsis, the minus of a manual gear, the arrows and triangles of the
    // touch buttons.
    static const ImWchar kRanges[] = {
        0x0020, 0x00FF,  // Basic Latin, Latin-1 Supplement
        0x2010, 0x205E,  // General Punctuation
        0x2190, 0x21FF,  // Arrows
        0x2212, 0x2212,  // minus sign
        0x25A0, 0x25FF,  // Geometric Shapes
        0,
    };
    return kRanges;
}

}  // namespace

// Tries the file first and falls through to ImGui's default font when it is missing or unreadable.
// `warning` is written only in those cases and stays as it was on success.
ImFont* UiRenderer::loadFont(ImFontAtlas& atlas, const std::string& path, std::string& warning) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, and checking
    // first keeps ImGui from being asked to open a file that is not there.
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
        ImFontConfig config;
        config.OversampleH = 2;
        if (ImFont* f = atlas.AddFontFromFileTTF(path.c_str(), kBakedFontSize, &config, glyphRanges()))
            return f;
        warning = "the interface font " + path + " could not be read; using the built-in font";
    } else {
        warning = "the interface font " + path + " is missing; using the built-in font";
    }
    ImFontConfig config;
    config.SizePixels = kBakedFontSize / 2;
    return atlas.AddFontDefault(&config);
}

// Sizes are raised to at least 1, and a scale that is zero, negative or NaN becomes 1, because the
// conversions below divide by unitX_ and unitY_.
void UiRenderer::setScreen(int pixelWidth, int pixelHeight, float pixelsPerUnitX, float pixelsPerUnitY) {
    pixelWidth_ = static_cast<float>(std::max(1, pixelWidth));
    pixelHeight_ = static_cast<float>(std::max(1, pixelHeight));
    unitX_ = pixelsPerUnitX > 0 ? pixelsPerUnitX : 1;
    unitY_ = pixelsPerUnitY > 0 ? pixelsPerUnitY : 1;
}

// Flips y and scales: with a height of 1080 pixels and 2 pixels per unit, y = 1080 maps to 0 and y
// = 0 maps to 540.
Vector2 UiRenderer::toDisplay(Vector2 p) const {
    return {p.x / unitX_, (pixelHeight_ - p.y) / unitY_};
}

// GUI rectangles already count y downwards from the top, so they are scaled without the flip that
// toDisplay makes.
void UiRenderer::guiRectToDisplay(const Rect& r, Vector2& min, Vector2& max) const {
    min = {r.x / unitX_, r.y / unitY_};
    max = {(r.x + r.width) / unitX_, (r.y + r.height) / unitY_};
}

// One widget's geometry and tint, filled by drawWidget. The four corners follow rotation, while
// min and max stay upright; quads and fills use the corners, text and the toggle box use min and
// max.
struct UiRenderer::WidgetBox {
    // Clockwise on the display (y down).
    Vector2 tl, tr, br, bl;
    // The axis-aligned screen rectangle in display units.
    Vector2 min, max;
    float canvasScale = 1.0f;
    // Whether an enabled control tints the widget, and in which state.
    bool control = false;
    // Stays Normal without an enabled control, so helpers may pass it straight to tinted and get
    // the colour back unchanged.
    SelectionState state = SelectionState::Normal;

    // Local (0…1 across, 0…1 up) to display, following rotation and scale.
    Vector2 at(Vector2 u) const {
        // Moves along the bottom and top edges by u.x, then between those two points by u.y: (0,
        // 0) gives bl and (1, 1) gives tr.
        Vector2 bottom = bl + (br - bl) * u.x, top = tl + (tr - tl) * u.x;
        return bottom + (top - bottom) * u.y;
    }
    Color tint(const Color& c) const { return control ? tinted(c, state) : c; }
};

void UiRenderer::draw(Input& input, ImDrawList& list) {
    drawn_ = 0;
    std::vector<Dropdown*> open;
    for (GameObject* o : input.eventSystem().drawOrder()) {
        // Null entries are skipped and not counted in drawn_. Other objects count even if
        // drawWidget leaves early.
        if (!o) continue;
        drawWidget(*o, list);
        ++drawn_;
        if (auto* d = o->GetComponent<Dropdown>(); d && d->isActiveAndEnabled() && d->expanded())
            open.push_back(d);
    }
    // Open lists cover everything else, as they take every press while open.
    for (Dropdown* d : open) drawOpenList(*d, input.mouse(), list);
    // GUI commands are added last, so they lie over the widgets and the open lists too.
    for (const GuiCommand& c : input.gui().drawList()) drawGuiCommand(list, c);
}

void UiRenderer::drawOpenList(const Dropdown& d, Vector2 mouse, ImDrawList& list) {
    for (int i = 0; i < static_cast<int>(d.options.size()); ++i) {
        Rect r = d.itemScreenRect(i);
        // The item rectangle has y up, so its top edge is y + height; that corner becomes the
        // display minimum and the opposite one the maximum.
        Vector2 a = toDisplay({r.x, r.y + r.height}), b = toDisplay({r.x + r.width, r.y});
        bool chosen = i == d.value();
        // The hover test compares the mouse with the unconverted rectangle, so `mouse` has to be
        // in the same screen pixels as itemScreenRect.
        bool hover = r.Contains(mouse);
        // The chosen row keeps its own colour even under the mouse, as it is tested before hover.
        Color bg = chosen ? Color(0.78f, 0.86f, 1.0f) : (hover ? Color(0.9f, 0.93f, 1.0f) : Color(1, 1, 1));
        list.AddRectFilled(iv(a), iv(b), toU32(bg));
        list.AddRect(iv(a), iv(b), toU32(Color(0.6f, 0.6f, 0.6f)));
        // The row height is still in pixels here, as drawText expects: a 40 pixel row gets 20
        // pixel text, and rows under 16 pixels get 8.
        float size = std::max(8.0f, r.height * 0.5f);
        drawText(list, d.options[static_cast<size_t>(i)], size, static_cast<int>(TextAnchor::MiddleLeft),
                 {a.x + 8 / unitX_, a.y}, b, Color(0.1f, 0.1f, 0.1f), false);
    }
}

void UiRenderer::drawWidget(GameObject& o, ImDrawList& list) {
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt || !rt->isActiveAndEnabled()) return;
    WidgetBox box;
    std::array<Vector3, 4> c = rt->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    box.tl = toDisplay({c[1].x, c[1].y});
    box.tr = toDisplay({c[2].x, c[2].y});
    box.br = toDisplay({c[3].x, c[3].y});
    box.bl = toDisplay({c[0].x, c[0].y});
    Rect sr = rt->screenRect();
    box.min = toDisplay({sr.x, sr.y + sr.height});
    box.max = toDisplay({sr.x + sr.width, sr.y});
    // Without a canvas the scale keeps its default of 1, so font sizes are taken as plain pixels.
    if (Canvas* canvas = rt->canvas()) box.canvasScale = canvas->scale();
    auto* sel = o.GetComponent<Selectable>();
    box.control = sel && sel->enabled();
    if (box.control) box.state = sel->currentSelectionState();

    // Painted back to front: the picture comes first, the control's own marks over it and the
    // label on top. Changing the order would hide marks or text behind an opaque picture.
    drawPicture(o, box, list);
    // The built-in track stands in only when the slider names neither a fill nor a handle
    // rectangle; the toggle likewise draws its box only without a graphic of its own.
    if (auto* slider = o.GetComponent<Slider>();
        slider && slider->enabled() && !slider->fillRect && !slider->handleRect)
        drawSliderTrack(*slider, box, list);
    if (auto* toggle = o.GetComponent<Toggle>(); toggle && toggle->enabled() && !toggle->graphic)
        drawToggleBox(*toggle, box, list);
    if (auto* dropdown = o.GetComponent<Dropdown>(); dropdown && dropdown->enabled())
        drawDropdownCaption(*dropdown, box, list);
    if (auto* field = o.GetComponent<InputField>(); field && field->enabled())
        drawInputField(*field, box, list);
    if (auto* text = o.GetComponent<Text>(); text && text->enabled() && !text->text.empty())
        drawLabel(*text, box, list);
}

void UiRenderer::drawPicture(GameObject& o, const WidgetBox& box, ImDrawList& list) {
    auto* image = o.GetComponent<Image>();
    if (image && image->enabled()) {
        Color col = box.tint(image->color);
        float amount = std::clamp(image->fillAmount(), 0.0f, 1.0f);
        // The sprite name "Knob" selects a round shape instead of the rectangle.
        const bool round = image->sprite == "Knob";
        // fillAmount matters only for the Filled type. Other types, and a fill of 1 or more, are
        // drawn whole, while a Filled image at 0 draws nothing.
        if (round && (image->imageType != ImageType::Filled || amount >= 1.0f))
            drawRoundFill(box, col, 0.0f, 1.0f, 1.0f, list);
        else if (image->imageType != ImageType::Filled || amount >= 1.0f)
            list.AddQuadFilled(iv(box.tl), iv(box.tr), iv(box.br), iv(box.bl), toU32(col));
        else if (amount > 0.0f)
            drawPartFill(*image, box, col, list);
    } else if (box.control && !o.GetComponent<Text>()) {
        // A control declared without a picture still shows where it is.
        list.AddQuadFilled(iv(box.tl), iv(box.tr), iv(box.br), iv(box.bl),
                           toU32(tinted(Color(0.85f, 0.85f, 0.85f), box.state)));
    }
}

void UiRenderer::drawPartFill(const Image& image, const WidgetBox& box, const Color& colour,
                              ImDrawList& list) {
    // Only the two straight methods are handled below; the others are passed on as radial sweeps.
    if (image.fillMethod != FillMethod::Horizontal && image.fillMethod != FillMethod::Vertical) {
        drawRadialFill(image, box, colour, list);
        return;
    }
    float amount = std::clamp(image.fillAmount(), 0.0f, 1.0f);
    bool horizontal = image.fillMethod == FillMethod::Horizontal;
    // Origin 0 fills from the left (or bottom), 1 from the right (or top).
    float lo = image.fillOrigin == 1 ? 1 - amount : 0, hi = image.fillOrigin == 1 ? 1 : amount;
    // The corners run clockwise from the top left. A horizontal fill of 0.25 spans x from 0 to
    // 0.25 with origin 0, and from 0.75 to 1 with origin 1, in both cases over the full height.
    Vector2 a = horizontal ? Vector2{lo, 1} : Vector2{0, hi};
    Vector2 b = horizontal ? Vector2{hi, 1} : Vector2{1, hi};
    Vector2 d = horizontal ? Vector2{hi, 0} : Vector2{1, lo};
    Vector2 e = horizontal ? Vector2{lo, 0} : Vector2{0, lo};
    list.AddQuadFilled(iv(box.at(a)), iv(box.at(b)), iv(box.at(d)), iv(box.at(e)), toU32(colour));
}

// Draws a fan of triangles about the box's centre, from angle `start` through `amount` of a full
// turn. A `dir` of 1 goes counter-clockwise and -1 clockwise.
void UiRenderer::drawRoundFill(const WidgetBox& box, const Color& colour, float start, float dir,
                               float amount, ImDrawList& list) {
    // The steps shrink with the arc so the rim stays equally smooth: a quarter turn gets 24
    // triangles of 3.75° each. At least 3 are used for tiny amounts.
    const int segments = std::max(3, static_cast<int>(96 * amount));
    const ImU32 u = toU32(colour);
    // The list is shared with the rest of the interface, so its flags are put back after the fan.
    const ImDrawListFlags saved = list.Flags;
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;  // no seams between the wedges
    const Vector2 centre = box.at({0.5f, 0.5f});
    // The circle is computed in local space and mapped by box.at, so a box that is not square
    // gives an ellipse and a rotated one turns with it.
    auto rim = [&](float a) { return box.at({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}); };
    Vector2 prev = rim(start);
    for (int i = 1; i <= segments; ++i) {
        // Each angle is computed from i rather than added up, so rounding does not accumulate
        // along the rim.
        const Vector2 next =
            rim(start + dir * 2 * kPi * amount * static_cast<float>(i) / static_cast<float>(segments));
        list.AddTriangleFilled(iv(centre), iv(prev), iv(next), u);
        prev = next;
    }
    list.Flags = saved;
}

// Builds the fan in the unit square and maps it through box.at, so angles stretch with the box:
// 45° from the centre meets the top right corner whatever the proportions.
void UiRenderer::drawRadialFill(const Image& image, const WidgetBox& box, const Color& colour,
                                ImDrawList& list) {
    // Radial fills sweep about a corner (90°), an edge's middle (180°) or the centre (360°).
    float amount = std::clamp(image.fillAmount(), 0.0f, 1.0f);
    Vector2 pivot{0.5f, 0.5f};
    float sweep = 2 * kPi, start = 0, dir = image.fillClockwise ? -1.0f : 1.0f;
    // Wraps any origin into 0…3, negative ones included: 5 becomes 1 and -1 becomes 3, since C++'s
    // % alone would leave -1. The tables below are indexed with it.
    int origin = ((image.fillOrigin % 4) + 4) % 4;
    if (image.fillMethod == FillMethod::Radial360) {
        start = -kPi / 2 + static_cast<float>(origin) * kPi / 2;  // bottom, right, top, left
        if (image.sprite == "Knob") return drawRoundFill(box, colour, start, dir, amount, list);
    } else {
        // The corners run bottom-left, top-left, top-right, bottom-right, and the edge middles
        // bottom, left, top, right. Both orders match the start angle below, which turns back 90°
        // per origin.
        const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        bool quarter = image.fillMethod == FillMethod::Radial90;
        pivot = quarter ? corners[origin] : edges[origin];
        sweep = quarter ? kPi / 2 : kPi;
        // The directions that point into the rectangle start here, counter-clockwise.
        start = -static_cast<float>(origin) * kPi / 2;
        // A clockwise sweep begins at the far end and runs back over the same range: at the
        // bottom-left corner it goes from 90° to 0 instead of from 0 to 90°.
        if (image.fillClockwise) start += sweep;
    }
    // A full turn gets 64 steps and smaller sweeps their share: half of a 90° fill gets 8. The
    // minimum is 2.
    int segments = std::max(2, static_cast<int>(64 * amount * sweep / (2 * kPi)));
    ImU32 u = toU32(colour);
    ImDrawListFlags saved = list.Flags;
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;  // no seams between the wedges
    Vector2 centre = box.at(pivot);
    Vector2 prev = box.at(squareExit(pivot, start));
    for (int i = 1; i <= segments; ++i) {
        float a = start + dir * sweep * amount * static_cast<float>(i) / static_cast<float>(segments);
        Vector2 next = box.at(squareExit(pivot, a));
        list.AddTriangleFilled(iv(centre), iv(prev), iv(next), u);
        prev = next;
    }
    list.Flags = saved;
}

// Draws only the filled part and the knob; whatever lies behind them comes from drawPicture.
void UiRenderer::drawSliderTrack(const Slider& slider, const WidgetBox& box, ImDrawList& list) {
    float t = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    bool vertical =
        slider.direction == SliderDirection::BottomToTop || slider.direction == SliderDirection::TopToBottom;
    bool reverse =
        slider.direction == SliderDirection::RightToLeft || slider.direction == SliderDirection::TopToBottom;
    // A reversed direction measures from the far end: at t = 0.25 the fill covers 0.75 to 1
    // instead of 0 to 0.25.
    float lo = reverse ? 1 - t : 0, hi = reverse ? 1 : t;
    // The bar takes the middle 40% of the thickness, from 0.3 to 0.7, with its corners clockwise
    // from the top left.
    Vector2 a = vertical ? Vector2{0.3f, hi} : Vector2{lo, 0.7f},
            b = vertical ? Vector2{0.7f, hi} : Vector2{hi, 0.7f};
    Vector2 d = vertical ? Vector2{0.7f, lo} : Vector2{hi, 0.3f},
            e = vertical ? Vector2{0.3f, lo} : Vector2{lo, 0.3f};
    list.AddQuadFilled(iv(box.at(a)), iv(box.at(b)), iv(box.at(d)), iv(box.at(e)),
                       toU32(tinted(Color(0.2f, 0.5f, 0.9f), box.state)));
    // The knob sits on the moving end of the fill, which is lo when reversed and hi otherwise.
    Vector2 knob = box.at(vertical ? Vector2{0.5f, reverse ? 1 - t : t} : Vector2{reverse ? 1 - t : t, 0.5f});
    // Half the shorter side of the upright rectangle, but no less than 3 display units so a thin
    // slider keeps a visible knob.
    float radius = std::max(3.0f, std::min(box.max.x - box.min.x, box.max.y - box.min.y) * 0.5f);
    list.AddCircleFilled(iv(knob), radius, toU32(tinted(Color(1, 1, 1), box.state)));
    list.AddCircle(iv(knob), radius, toU32(Color(0.3f, 0.3f, 0.3f)));
}

void UiRenderer::drawToggleBox(const Toggle& toggle, const WidgetBox& box, ImDrawList& list) {
    Vector2 min = box.min, max = box.max;
    float side = std::min(max.x - min.x, max.y - min.y);
    // A square as large as the shorter side, against the left edge and centred vertically: in a 30
    // by 50 box the side is 30 and the square starts 10 below the top.
    Vector2 b0{min.x, min.y + (max.y - min.y - side) / 2}, b1{b0.x + side, b0.y + side};
    list.AddRectFilled(iv(b0), iv(b1), toU32(tinted(Color(1, 1, 1), box.state)), side * 0.15f);
    list.AddRect(iv(b0), iv(b1), toU32(Color(0.3f, 0.3f, 0.3f)), side * 0.15f, 0,
                 std::max(1.0f, side * 0.06f));
    if (toggle.isOn) {
        // The tick's three points are fractions of the side with y down: left of centre, the low
        // bend, then the upper right.
        ImVec2 p[3] = {{b0.x + side * 0.2f, b0.y + side * 0.55f},
                       {b0.x + side * 0.42f, b0.y + side * 0.78f},
                       {b0.x + side * 0.8f, b0.y + side * 0.25f}};
        list.AddPolyline(p, 3, toU32(Color(0.1f, 0.5f, 0.2f)), 0, std::max(1.5f, side * 0.12f));
    }
}

void UiRenderer::drawDropdownCaption(const Dropdown& dropdown, const WidgetBox& box, ImDrawList& list) {
    Vector2 min = box.min, max = box.max;
    float h = max.y - min.y;
    // With a captionText set, the caption is left to that component and only the arrow is drawn
    // here.
    if (!dropdown.captionText && !dropdown.options.empty()) {
        // The value is limited to the list, so 7 with three options shows the last one. The test
        // for an empty list above keeps the upper limit from being -1.
        int v = std::clamp(dropdown.value(), 0, static_cast<int>(dropdown.options.size()) - 1);
        // h is in display units, so unitY_ turns it back into the pixels drawText expects. The
        // right end, one height wide, is kept free for the arrow.
        drawText(list, dropdown.options[static_cast<size_t>(v)], h * unitY_ * 0.5f,
                 static_cast<int>(TextAnchor::MiddleLeft), {min.x + h * 0.3f, min.y}, {max.x - h, max.y},
                 Color(0.1f, 0.1f, 0.1f), false);
    }
    // The arrow, pointing down while closed and up while open.
    float cx = max.x - h * 0.5f, cy = (min.y + max.y) / 2, s = h * 0.18f;
    if (dropdown.expanded())
        list.AddTriangleFilled({cx - s, cy + s * 0.6f}, {cx + s, cy + s * 0.6f}, {cx, cy - s * 0.6f},
                               toU32(Color(0.2f, 0.2f, 0.2f)));
    else
        list.AddTriangleFilled({cx - s, cy - s * 0.6f}, {cx + s, cy - s * 0.6f}, {cx, cy + s * 0.6f},
                               toU32(Color(0.2f, 0.2f, 0.2f)));
}

void UiRenderer::drawInputField(const InputField& field, const WidgetBox& box, ImDrawList& list) {
    Vector2 min = box.min, max = box.max;
    float h = max.y - min.y;
    // A field with a textComponent leaves its text to that component, and only the caret is added
    // here.
    Text* shown = field.textComponent;
    if (!shown)
        drawText(list, field.text, h * unitY_ * 0.5f, static_cast<int>(TextAnchor::MiddleLeft),
                 {min.x + h * 0.2f, min.y}, max, Color(0.1f, 0.1f, 0.1f), false);
    // The caret blinks on ImGui's clock: visible for the first 0.6 of every second.
    if (field.isFocused() && std::fmod(ImGui::GetTime(), 1.0) < 0.6) {
        // The caret after the text, where typing goes.
        float px = shown ? static_cast<float>(shown->fontSize) * box.canvasScale : h * unitY_ * 0.5f;
        float size = px / unitY_;
        // The caret's origin has to agree with where the text starts: 0.2 of the height for text
        // drawn above, or an inset of 10 canvas units with a textComponent.
        float x0 = shown ? min.x + 10 * box.canvasScale / unitX_ : min.x + h * 0.2f;
        float w = font_->CalcTextSizeA(size, 1e9f, 0, field.text.c_str()).x;
        // Stops 2 units short of the right edge, so long text does not push the caret out of the
        // field.
        float x = std::min(x0 + w + 1, max.x - 2);
        list.AddLine({x, (min.y + max.y) / 2 - size * 0.55f}, {x, (min.y + max.y) / 2 + size * 0.55f},
                     toU32(Color(0.1f, 0.1f, 0.1f)), std::max(1.0f, 1.0f / unitX_));
    }
}

void UiRenderer::drawLabel(const Text& text, const WidgetBox& box, ImDrawList& list) {
    // Font sizes are in canvas units, so the canvas scale turns them into pixels. Labels wrap, and
    // they take the control's tint.
    drawText(list, text.text, static_cast<float>(text.fontSize) * box.canvasScale,
             static_cast<int>(text.alignment), box.min, box.max, box.tint(text.color), true);
}

// Splits the text into lines first and places them afterwards, because vertical alignment needs
// the line count. `alignment` is read as row * 3 + column, so 5 means middle row, right column.
void UiRenderer::drawText(ImDrawList& list, const std::string& text, float pixelSize, int alignment,
                          Vector2 min, Vector2 max, const Color& color, bool wrap) {
    // Writing the test as !(pixelSize > 0) also turns away NaN.
    if (text.empty() || !font_ || !(pixelSize > 0)) return;
    float size = pixelSize / unitY_;
    float width = std::max(0.0f, max.x - min.x);
    float scale = size / font_->FontSize;
    // Lines: explicit breaks, and word wrapping at the rectangle's width.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* p = text.c_str();
    const char* end = p + text.size();
    // The test is <= so that text ending in a break still gets its last empty line: "a\n" yields
    // two lines. Stepping to eol + 1 after the last line ends the loop.
    while (p <= end) {
        const char* eol = std::find(p, end, '\n');
        const char* s = p;
        do {
            const char* cut = eol;
            if (wrap && width > 0) {
                cut = font_->CalcWordWrapPositionA(scale, s, eol, width);
                // Taking at least one byte per line also keeps the inner loop moving; with an
                // empty cut it would never end.
                if (cut == s) cut = std::min(eol, s + 1);  // a word wider than the box still shows
            }
            lines.emplace_back(s, cut);
            s = cut;
            while (s < eol && *s == ' ') ++s;
        } while (s < eol);
        p = eol + 1;
    }
    float lineHeight = size;
    float total = lineHeight * static_cast<float>(lines.size());
    int row = alignment / 3, col = alignment % 3;
    // With a box from 0 to 100 and three lines of 20, the top row starts at 0, the middle one at
    // 20 and the bottom one at 40. Text taller than the box runs over its edges.
    float y = row == 0 ? min.y : (row == 1 ? (min.y + max.y - total) / 2 : max.y - total);
    ImU32 u = toU32(color);
    for (auto& [a, b] : lines) {
        // Each line is measured by itself, so centred and right-aligned lines are placed
        // independently. The huge width limit and the 0 turn off ImGui's own wrapping.
        float w = font_->CalcTextSizeA(size, 1e9f, 0, a, b).x;
        float x = col == 0 ? min.x : (col == 1 ? (min.x + max.x - w) / 2 : max.x - w);
        list.AddText(font_, size, {x, y}, u, a, b);
        y += lineHeight;
    }
}

void UiRenderer::drawGuiCommand(ImDrawList& list, const GuiCommand& c) {
    Vector2 min, max;
    guiRectToDisplay(c.rect, min, max);
    // Text height follows the control within 10 to 18 pixels: a height of 24 gives 13.2 and one of
    // 50 gives 18. Labels and boxes use a fixed 14.
    float textPx = std::clamp(c.rect.height * 0.55f, 10.0f, 18.0f);
    // The command's overall colour multiplies both the content and the background, so lowering its
    // alpha fades the whole control.
    Color content{c.contentColor.r * c.color.r, c.contentColor.g * c.color.g, c.contentColor.b * c.color.b,
                  c.contentColor.a * c.color.a};
    Color back{c.backgroundColor.r * c.color.r, c.backgroundColor.g * c.color.g,
               c.backgroundColor.b * c.color.b, c.backgroundColor.a * c.color.a};
    switch (c.kind) {
        case GuiCommand::Kind::Label:
            drawText(list, c.text, 14, static_cast<int>(TextAnchor::UpperLeft), min, max, content, true);
            break;
        case GuiCommand::Kind::Box: {
            // The background colour is only a tint: white becomes a dark grey of 0.15 at 70%
            // opacity.
            Color fill{back.r * 0.15f, back.g * 0.15f, back.b * 0.15f, back.a * 0.7f};
            list.AddRectFilled(iv(min), iv(max), toU32(fill), 3);
            drawText(list, c.text, 14, static_cast<int>(TextAnchor::UpperCenter), {min.x, min.y + 2 / unitY_},
                     max, content, true);
            break;
        }
        case GuiCommand::Kind::Button: {
            // A hot button gets a brighter fill, 0.5 of the tint instead of 0.3.
            float k = c.hot ? 0.5f : 0.3f;
            Color fill{back.r * k, back.g * k, back.b * k, back.a * 0.9f};
            list.AddRectFilled(iv(min), iv(max), toU32(fill), 3);
            list.AddRect(iv(min), iv(max), toU32(Color(0.75f, 0.75f, 0.75f, back.a)), 3);
            drawText(list, c.text, textPx, static_cast<int>(TextAnchor::MiddleCenter), min, max, content,
                     false);
            break;
        }
        case GuiCommand::Kind::TextField: {
            Color fill{back.r * 0.1f, back.g * 0.1f, back.b * 0.1f, back.a * 0.85f};
            list.AddRectFilled(iv(min), iv(max), toU32(fill), 2);
            list.AddRect(iv(min), iv(max),
                         toU32(c.focused ? Color(0.5f, 0.7f, 1.0f) : Color(0.6f, 0.6f, 0.6f)), 2);
            Vector2 inner{min.x + 4 / unitX_, min.y};
            drawText(list, c.text, textPx, static_cast<int>(TextAnchor::MiddleLeft), inner, max, content,
                     false);
            if (c.focused && std::fmod(ImGui::GetTime(), 1.0) < 0.6) {
                float size = textPx / unitY_;
                // Measured from the same inset and size as the text above, so the caret follows
                // its last character until the right edge stops it.
                float x =
                    std::min(inner.x + font_->CalcTextSizeA(size, 1e9f, 0, c.text.c_str()).x + 1, max.x - 2);
                list.AddLine({x, (min.y + max.y) / 2 - size * 0.55f}, {x, (min.y + max.y) / 2 + size * 0.55f},
                             toU32(content));
            }
            break;
        }
    }
}

}  // namespace engine
