/*
 * Folds only the bytes A to Z, so other bytes, including those of multi-byte UTF-8 characters,
 * pass unchanged.
 */
#include "core/ascii_case.h"

#include <algorithm>

namespace mx {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

// The four-iterator std::equal gives false at once when the lengths differ.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace mx
