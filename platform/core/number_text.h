#pragma once
// The program's one way of writing numbers as text.
#include <cstdint>
#include <string>

namespace mx {

// Decimal digits, "-" in front when negative; no leading zeros, blanks or grouping.
std::string NumberText(std::int64_t value);
inline std::string NumberText(std::int32_t value) {
    return NumberText(static_cast<std::int64_t>(value));
}

// "%.13g", except that the exponent always carries its sign and at least three
// digits (0.0000012 -> "1.2e-006", 1e20 -> "1e+020"); integral values print as integers.
std::string NumberText(double value);

}  // namespace mx
