#pragma once
// Characters that change how the text around them is shown instead of showing themselves:
// the C0 controls (ESC starts a terminal's commands, a line break ends a line that should
// go on), DEL and the C1 controls, and the marks, embeddings, overrides and isolates that
// reorder text (U+202E turns the rest of a line around), with the line and paragraph
// separators. Text from a bank that holds one must not be shown or used as it is.

namespace mx {

constexpr bool IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace mx
