#include "game/ui/AnimText.h"

namespace game {

namespace {

// Bytes of the UTF-8 character starting at `s[i]` ("ã" is two), so a letter is never cut in half.
size_t characterLength(const std::string& s, size_t i) {
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

void AnimText::onCreate() {
    if (!txt) {
        runtime().log().warning("AnimText on \"" + gameObject()->path() +
                                "\" has no text (txt); switched off.");
        setEnabled(false);
        return;
    }
    story = txt->text;
    txt->text.clear();
    StartCoroutine(PlayText(), "PlayText");
}

engine::Coroutine AnimText::PlayText() {
    for (size_t i = 0; i < story.size();) {
        co_await engine::WaitForSeconds(kSecondsPerCharacter);
        if (!txt) co_return;
        size_t n = characterLength(story, i);
        txt->text += story.substr(i, n);
        i += n;
    }
}

}  // namespace game
