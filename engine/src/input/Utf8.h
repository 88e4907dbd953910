// Text entry helpers shared by the retained and the immediate-mode text fields: limits count characters,
// not bytes, and control characters never enter a one-line field.
#pragma once

#include <string>

namespace engine::utf8 {

inline bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

inline size_t characters(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if (!continuation(c)) ++n;
    return n;
}

// Appends `typed` to `text` up to `limit` characters (0 or less: no limit).
inline void append(std::string& text, const std::string& typed, int limit) {
    size_t count = characters(text);
    for (size_t i = 0; i < typed.size();) {
        size_t len = 1;
        while (i + len < typed.size() && continuation(typed[i + len])) ++len;
        unsigned char c = static_cast<unsigned char>(typed[i]);
        if (!(c < 0x20 || c == 0x7F)) {
            if (limit > 0 && count >= static_cast<size_t>(limit)) break;
            text.append(typed, i, len);
            ++count;
        }
        i += len;
    }
}

inline void popBack(std::string& text) {
    if (text.empty()) return;
    size_t end = text.size() - 1;
    while (end > 0 && continuation(text[end])) --end;
    text.erase(end);
}

}  // namespace engine::utf8
