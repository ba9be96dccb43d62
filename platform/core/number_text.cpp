#include "core/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace mx {

std::string NumberText(std::int64_t value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

namespace {

// The C library writes at least two exponent digits; the program's texts (and the SQL
// texts built from them) always carry three, as "1.2e-006".
std::string WidenExponent(std::string text) {
    const auto e = text.find('e');
    if (e == std::string::npos)
        return text;
    const std::size_t digits_start = e + 2;  // past 'e' and its sign
    const std::size_t digit_count = text.size() - digits_start;
    if (digit_count < 3)
        text.insert(digits_start, 3 - digit_count, '0');
    return text;
}

}  // namespace

std::string NumberText(double value) {
    // -0.0 is written "0": a sign on zero means nothing to a reader, and the texts built
    // from numbers (captions, SQL) must not depend on how a zero came about.
    if (value == 0.0)
        return "0";
    // NaN and the infinities never arise from the program's own arithmetic; they are
    // written as the C library writes them rather than trapping.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // The general format with 13 digits writes integral values below 1e13 as plain
    // integers (1.0 -> "1"); larger ones keep the exponent form, like every other value of
    // that size. to_chars, not printf: printf writes the decimal point of the process
    // locale, which the toolkit sets from the user's (a comma in de_DE), and the texts
    // built here become SQL.
    std::array<char, 40> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 13);
    if (result.ec != std::errc{})
        return "0";
    return WidenExponent(std::string(buffer.data(), result.ptr));
}

}  // namespace mx
