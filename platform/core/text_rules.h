#pragma once
// Texts are UTF-8 inside the program; the byte-level rules are defined on GBK
// (code page 936) bytes, so the functions here convert (gbk_conversion.h) where a rule
// counts bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace mx {

// Full-width folding: GBK A3A1..A3FE -> ASCII 21..7E, A1A1 -> blank, A1AB -> '~',
// A1EE/A1EF -> '*'; everything else stays. Input and output are UTF-8.
std::string FoldFullWidth(std::string_view utf8);

// Fold, skip leading white space, read the longest leading decimal floating-point
// number (sign, digits, ".", fraction, exponent); 0 when nothing is readable. An exponent
// beyond the double range gives an infinity (or 0 when it is very negative).
double TextNumber(std::string_view utf8);
// Fold, skip white space, read an optional sign and decimal digits; 0 when none.
// Saturates at the 64-bit limits.
std::int64_t TextInteger(std::string_view utf8);

// Floating point to integer conversions truncate toward zero (saturating at the limits).
std::int32_t TruncateToInt32(double value);

// 1-based GBK byte position of the first occurrence of `needle` in `haystack`, or -1.
// A match never starts on the second byte of a double-byte character. An empty needle
// is found at 1, except in an empty haystack.
int FindText(std::string_view haystack_utf8, std::string_view needle_utf8);
inline bool ContainsText(std::string_view haystack_utf8, std::string_view needle_utf8) {
    return FindText(haystack_utf8, needle_utf8) > 0;
}

}  // namespace mx
