#pragma once
// Reading one UTF-8 sequence; shared by the conversions and the folding rule.
#include <cstddef>

namespace mx {

struct Utf8Sequence {
    std::size_t length = 0;  // 0: not a valid sequence
    char32_t value = 0;
};

// The sequence that starts at bytes[0], with `available` bytes readable.
inline Utf8Sequence ReadUtf8Sequence(const unsigned char* bytes, std::size_t available) {
    const unsigned char lead = bytes[0];
    std::size_t length = 0;
    char32_t min_value = 0;
    char32_t value = 0;
    if (lead < 0x80)
        return {1, lead};
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        min_value = 0x80;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        min_value = 0x800;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        min_value = 0x10000;
        value = lead & 0x07u;
    } else {
        return {};
    }
    if (available < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return {};
        value = (value << 6) | (bytes[i] & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (value < min_value || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {length, value};
}

}  // namespace mx
