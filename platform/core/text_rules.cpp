// The folding, number-reading and finding rules, defined on the GBK bytes of a text.
#include "core/text_rules.h"

#include <locale.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "core/gbk_conversion.h"
#include "core/utf8_sequence.h"

namespace mx {

namespace {

// The folding rule is stated on GBK codes: the A3 row (full-width ASCII) and four codes of
// the A1 row. In Unicode that is U+FF01..U+FF5E, except that A3A4 is the full-width yen
// sign and A3FE the full-width macron, while U+FF5E comes from A1AB; the tests hold this
// against the converter code by code.
char FoldedAscii(char32_t c) {
    switch (c) {
        case U'\u3000':  // A1A1, ideographic space
            return ' ';
        case U'\u2605':  // A1EF, black star
        case U'\u2606':  // A1EE, white star
            return '*';
        case U'\uFFE5':  // A3A4, full-width yen sign
            return '$';
        case U'\uFFE3':  // A3FE, full-width macron
            return '~';
        case U'\uFF04':  // not a GBK code of the rule
            return '\0';
        default:
            break;
    }
    if (c >= U'\uFF01' && c <= U'\uFF5E')
        return static_cast<char>(c - 0xFEE0);
    return '\0';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// The C library's reading in the "C" locale: the toolkit may have switched the process
// locale, and the decimal point of the rule is always ".".
double ReadDecimal(const std::string& literal) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtod_l(literal.c_str(), nullptr, c_locale);
}

}  // namespace

std::string FoldFullWidth(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    std::string folded;
    folded.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const Utf8Sequence sequence = ReadUtf8Sequence(bytes + i, utf8.size() - i);
        if (sequence.length == 0) {  // not UTF-8: the byte stays as it is
            folded.push_back(utf8[i]);
            ++i;
            continue;
        }
        if (const char ascii = FoldedAscii(sequence.value); ascii != '\0') {
            folded.push_back(ascii);
        } else {
            folded.append(utf8.substr(i, sequence.length));
        }
        i += sequence.length;
    }
    return folded;
}

double TextNumber(std::string_view utf8) {
    const std::string text = FoldFullWidth(utf8);
    const std::size_t start = SkipBlanks(text, 0);
    std::size_t at = start;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const std::size_t integer_end = SkipDigits(text, at);
    std::size_t mantissa_digits = integer_end - at;
    at = integer_end;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction_end = SkipDigits(text, at + 1);
        mantissa_digits += fraction_end - (at + 1);
        at = fraction_end;
    }
    if (mantissa_digits == 0)
        return 0.0;
    // An exponent counts only when it has digits: "1e" and "1e+" read as 1.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t exponent_end = SkipDigits(text, exponent);
        if (exponent_end > exponent)
            at = exponent_end;
    }
    // Only the validated literal reaches the C library, so its extras (hexadecimal,
    // "inf", "nan") can never be read.
    return ReadDecimal(text.substr(start, at - start));
}

std::int64_t TextInteger(std::string_view utf8) {
    const std::string text = FoldFullWidth(utf8);
    std::size_t at = SkipBlanks(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Accumulate toward the sign's side so that the lowest value is reachable too.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        const int digit = text[at] - '0';
        if (negative) {
            value = value < (kMin + digit) / 10 ? kMin : value * 10 - digit;
        } else {
            value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
        }
    }
    return value;
}

std::int32_t TruncateToInt32(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kHigh = 2147483647.0;
    constexpr double kLow = -2147483648.0;
    if (value >= kHigh)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= kLow)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

int FindText(std::string_view haystack_utf8, std::string_view needle_utf8) {
    const std::string haystack = Utf8ToGbk(haystack_utf8);
    const std::string needle = Utf8ToGbk(needle_utf8);
    // Positions count from 1 and -1 means "not there". An empty needle stands at the
    // start of any text that has one, so the answer is 1; an empty text holds nothing.
    if (needle.empty())
        return haystack.empty() ? -1 : 1;
    std::size_t at = 0;
    while (at + needle.size() <= haystack.size()) {
        if (haystack.compare(at, needle.size(), needle) == 0)
            return static_cast<int>(at) + 1;
        // 0x81..0xFE lead a two-byte character; its second byte is never a start.
        const auto lead = static_cast<unsigned char>(haystack[at]);
        at += (lead >= 0x81 && lead <= 0xFE) ? 2 : 1;
    }
    return -1;
}

}  // namespace mx
