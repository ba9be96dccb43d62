#include "terminal_text.h"

#include <cstdio>

#include "core/control_characters.h"
#include "core/utf8_sequence.h"

namespace mx::tools {

std::string TerminalText(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Sequence sequence = ReadUtf8Sequence(bytes + at, text.size() - at);
        // A length of 0 means the bytes at `at` did not decode. Stepping one byte keeps the loop
        // moving and copies that byte as it is.
        const std::size_t length = sequence.length == 0 ? 1 : sequence.length;
        if (sequence.length != 0 && IsControlCharacter(sequence.value)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(sequence.value));
            shown += escape;
        } else {
            shown.append(text.substr(at, length));
        }
        at += length;
    }
    return shown;
}

}  // namespace mx::tools
