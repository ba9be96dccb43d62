#pragma once
// Characters known to be in GBK without asking the converter: nearly all of a Chinese
// bank's text, so that checking tens of thousands of questions stays cheap.
#include <optional>
#include <string>
#include <string_view>

namespace mx::tools {

// True when every character of `utf8` is ASCII, a CJK unified ideograph of U+4E00 to
// U+9FA5, a full-width form of U+FF01 to U+FF5D, or one of the common punctuation marks
// 、。“”‘’; false otherwise (the text may still be GBK: ask the converter).
bool SurelyGbk(std::string_view utf8);

// The first character GBK cannot hold and its code point ("U+XXXX"); none when GBK holds all.
struct NonGbk {
    std::string character;
    std::string code;
};
std::optional<NonGbk> FirstNonGbk(const std::string& text);

}  // namespace mx::tools
