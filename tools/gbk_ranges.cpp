/*
 * SurelyGbk is a cheap prefilter that checks UTF-8 against fixed code point ranges. FirstNonGbk
 * asks the strict converter only when that prefilter fails, first for the whole text and then one
 * character at a time to find the first character that fails.
 */
#include "gbk_ranges.h"

#include <cstdio>

#include "core/gbk_conversion.h"
#include "core/utf8_sequence.h"

namespace mx::tools {

bool SurelyGbk(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t at = 0;
    while (at < utf8.size()) {
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        const Utf8Sequence sequence = ReadUtf8Sequence(bytes + at, utf8.size() - at);
        // A malformed sequence makes the text not surely GBK and leaves the decision to the
        // converter.
        if (sequence.length == 0)
            return false;
        const auto c = static_cast<std::uint32_t>(sequence.value);
        const bool known = (c >= 0x4E00 && c <= 0x9FA5) || (c >= 0xFF01 && c <= 0xFF5D) ||
                           c == 0x3001 || c == 0x3002 || c == 0x201C || c == 0x201D ||
                           c == 0x2018 || c == 0x2019;
        if (!known)
            return false;
        at += sequence.length;
    }
    return true;
}

std::optional<NonGbk> FirstNonGbk(const std::string& text) {
    // When the whole text converts, no character is tried on its own.
    if (SurelyGbk(text) || Utf8ToGbkStrict(text))
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8Sequence sequence = ReadUtf8Sequence(bytes + at, text.size() - at);
        // A malformed byte is stepped over as one character, so the loop always advances.
        const std::size_t length = sequence.length == 0 ? 1 : sequence.length;
        const std::string character = text.substr(at, length);
        if (!Utf8ToGbkStrict(character)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(sequence.value));
            return NonGbk{character, code};
        }
        at += length;
    }
    return std::nullopt;
}

}  // namespace mx::tools
