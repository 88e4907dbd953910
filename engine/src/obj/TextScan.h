// Small scanning helpers shared by the OBJ and MTL parsers: tokens, numbers and names, all on string_views
// and without allocation in the common case.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::objtext {

inline bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

inline std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits the first whitespace-separated token off `s` (leading spaces skipped; `s` keeps the rest).
inline std::string_view nextToken(std::string_view& s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    std::size_t start = i;
    while (i < s.size() && !isSpace(s[i])) ++i;
    std::string_view token = s.substr(start, i - start);
    s.remove_prefix(i);
    return token;
}

enum class NumberStatus { Ok, Invalid, OutOfRange };

// A whole token as a finite float. "nan", "inf" and values beyond the float range are refused.
inline NumberStatus parseFloat(std::string_view token, float& out) {
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return NumberStatus::Invalid;
    // Only digits, signs, dots and exponents: from_chars would also take "nan" and "inf".
    char c0 = *first == '-' ? (first + 1 < last ? first[1] : '\0') : *first;
    if (!((c0 >= '0' && c0 <= '9') || c0 == '.')) return NumberStatus::Invalid;
    // Plain decimals ("-12.3456") are nearly every number in a map; with at most 15 digits the mantissa
    // and the power of ten are exact doubles, so one division rounds correctly.
    {
        static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const char* p = first;
        const bool negative = *p == '-';
        if (negative) ++p;
        std::uint64_t mantissa = 0;
        int digits = 0, fraction = 0;
        while (p < last && *p >= '0' && *p <= '9' && digits < 16) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
            ++digits;
        }
        if (p < last && *p == '.') {
            ++p;
            while (p < last && *p >= '0' && *p <= '9' && digits < 16) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
                ++digits;
                ++fraction;
            }
        }
        if (p == last && digits > 0 && digits <= 15) {
            double v = static_cast<double>(mantissa) / kPow10[fraction];
            out = static_cast<float>(negative ? -v : v);
            return NumberStatus::Ok;
        }
    }
    auto [ptr, ec] = std::from_chars(first, last, out, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) return NumberStatus::OutOfRange;
    if (ec != std::errc() || ptr != last) return NumberStatus::Invalid;
    if (!std::isfinite(out)) return NumberStatus::OutOfRange;
    return NumberStatus::Ok;
}

// A signed decimal integer filling the whole view, within ±2^31.
inline NumberStatus parseInt(std::string_view s, std::int64_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    if (i == s.size()) return NumberStatus::Invalid;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c < '0' || c > '9') return NumberStatus::Invalid;
        v = v * 10 + (c - '0');
        if (v > (std::int64_t{1} << 31)) return NumberStatus::OutOfRange;
    }
    out = negative ? -v : v;
    return NumberStatus::Ok;
}

// Text for messages: bytes that are not valid UTF-8 become U+FFFD, control characters become spaces.
inline std::string sanitizeUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c < 0x20 || c == 0x7f ? ' ' : static_cast<char>(c));
            ++i;
            continue;
        }
        int len = (c >= 0xc2 && c <= 0xdf)   ? 2
                  : (c >= 0xe0 && c <= 0xef) ? 3
                  : (c >= 0xf0 && c <= 0xf4) ? 4
                                             : 0;
        bool valid = len > 0 && i + len <= s.size();
        for (int k = 1; valid && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xc0) != 0x80) valid = false;
        }
        if (valid && len >= 3) {
            unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
            // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
            if ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 >= 0xa0) || (c == 0xf0 && c1 < 0x90) ||
                (c == 0xf4 && c1 >= 0x90))
                valid = false;
        }
        if (valid) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// A token quoted for a message, shortened so junk cannot flood the screen.
inline std::string inQuotes(std::string_view s) {
    constexpr std::size_t kMax = 40;
    std::string text = sanitizeUtf8(s.substr(0, kMax));
    if (s.size() > kMax) text += "…";
    return "“" + text + "”";
}

}  // namespace engine::objtext
