#pragma once
// The bank tool speaks the user's language through gettext: English as written, and the
// catalogues of the text domain "mockexam-bank" for other languages (zh_CN).
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace mx::tools {

// Sets the language of messages from the environment and points the text domain at the catalogues:
// those beside the executable (the build tree and the portable folder keep them in
// locale/ there), else ../../share/locale from it (installed), else the system's.
void UseUserLanguage();

// The translation of `english` (itself when there is none).
const char* Translate(const char* english);

// `text` with each "{name}" replaced by its value; translations may move the names.
std::string Fill(std::string text,
                 std::initializer_list<std::pair<std::string_view, std::string>> values);

}  // namespace mx::tools
