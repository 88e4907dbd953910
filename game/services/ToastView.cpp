/*
 * Builds the toast's objects in code on first use and plays queued messages one at a time.
 * enqueue() starts a message at once when none is showing; otherwise onFrame() moves on when the
 * current one's time runs out. An empty queue hides the panel.
 */
#include "game/services/ToastView.h"

#include <algorithm>

#include "engine/input/Canvas.h"
#include "engine/input/Image.h"
#include "engine/input/RectTransform.h"

namespace game {

namespace {

// Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "não" is 4 bytes but 3
// characters.
size_t codepoints(const std::string& s) {
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

ToastView& ToastView::ensure(engine::Runtime& rt) {
    if (ToastView* existing = rt.FindObjectOfType<ToastView>(true)) return *existing;
    engine::GameObject* root = rt.CreateGameObject("Toast");
    // Keeps the view and its queue across scene changes.
    root->DontDestroyOnLoad();
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = 30000;  // above every screen of the game

    engine::GameObject* panel = rt.CreateGameObject("Panel", &root->transform());
    auto* panelRect = panel->AddComponent<engine::RectTransform>();
    panelRect->anchorMin = panelRect->anchorMax = {0.5f, 0.12f};
    auto* background = panel->AddComponent<engine::Image>();
    background->color = {0.15f, 0.15f, 0.15f, 0.9f};
    background->raycastTarget = false;  // a toast never takes a tap meant for the game

    engine::GameObject* textObject = rt.CreateGameObject("Text", &panel->transform());
    auto* textRect = textObject->AddComponent<engine::RectTransform>();
    textRect->anchorMin = {0, 0};
    textRect->anchorMax = {1, 1};
    // With the anchors stretched over the panel, this makes the text 32 units narrower than the
    // panel at whatever width showNext() sets.
    textRect->sizeDelta = {-32, 0};
    auto* text = textObject->AddComponent<engine::Text>();
    text->fontSize = 22;
    text->alignment = engine::TextAnchor::MiddleCenter;
    panel->SetActive(false);

    auto* view = root->AddComponent<ToastView>();
    view->panel = panel;
    view->label = text;
    return *view;
}

void ToastView::enqueue(std::string text, float seconds) {
    queue_.emplace_back(std::move(text), seconds);
    if (!showing()) showNext();
}

void ToastView::showNext() {
    if (!panel || !label) return;
    if (queue_.empty()) {
        panel->SetActive(false);
        return;
    }
    // The entry is moved out first because pop_front() destroys it.
    auto [text, seconds] = std::move(queue_.front());
    queue_.pop_front();
    label->text = text;
    remaining = seconds;
    // The width is estimated from the character count: 10 characters give 40 + 120 = 160, while 3
    // give 76, raised to 120, and 100 give 1240, cut to 1100.
    if (auto* rect = panel->GetComponent<engine::RectTransform>())
        rect->sizeDelta = {std::clamp(40.0f + 12.0f * static_cast<float>(codepoints(text)), 120.0f, 1100.0f),
                           56.0f};
    panel->SetActive(true);
}

void ToastView::onFrame() {
    if (!showing()) return;
    remaining -= engine::Time::unscaledDeltaTime();
    // Time overshot by a long frame is not taken from the next toast, which starts with its full
    // duration.
    if (remaining <= 0) showNext();
}

}  // namespace game
