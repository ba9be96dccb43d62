#pragma once
// Conversions between the program's UTF-8 texts and the GBK bytes its rules count (and the
// GB18030 of older files and folder names).
#include <optional>
#include <string>
#include <string_view>

namespace mx {

// UTF-8 -> GBK bytes; characters GBK cannot hold become '?'.
std::string Utf8ToGbk(std::string_view utf8);
// Strict conversions for tools that must report what cannot be converted.
std::optional<std::string> Utf8ToGbkStrict(std::string_view utf8);
std::optional<std::string> Gb18030ToUtf8Strict(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

}  // namespace mx
