#include "tool_locale.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <system_error>

namespace mx::tools {
namespace {

constexpr const char* kDomain = "mockexam-bank";

// The folder of catalogues that goes with this executable, "" when none has one.
std::string CatalogueFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::canonical("/proc/self/exe", error);
    if (error)
        return "";
    const fs::path mine = fs::path("zh_CN") / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
    for (const fs::path& folder :
         {self.parent_path() / "locale", self.parent_path() / ".." / ".." / "share" / "locale"}) {
        if (fs::exists(folder / mine, error))
            return folder.lexically_normal().string();
    }
    return "";
}

}  // namespace

void UseUserLanguage() {
    // Messages only: numbers and texts keep the C rules whatever the user's locale. The
    // system's own messages (strerror) are converted to the character set of LC_CTYPE, and
    // the tool writes UTF-8 whatever the locale: C.UTF-8 keeps the C rules otherwise.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const std::string folder = CatalogueFolder();
    if (!folder.empty())
        bindtextdomain(kDomain, folder.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

const char* Translate(const char* english) {
    return dgettext(kDomain, english);
}

std::string Fill(std::string text,
                 std::initializer_list<std::pair<std::string_view, std::string>> values) {
    // One pass over the template: a value put in is never searched again, so a file or
    // table name that holds "{file}" stays as it is.
    std::string filled;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string::npos ? open : text.find('}', open);
        if (close == std::string::npos)
            break;
        const std::string_view name(text.data() + open + 1, close - open - 1);
        const auto value = std::find_if(values.begin(), values.end(),
                                        [&](const auto& entry) { return entry.first == name; });
        filled.append(text, at, open - at);
        if (value != values.end()) {
            filled += value->second;
        } else {
            filled.append(text, open, close + 1 - open);
        }
        at = close + 1;
    }
    filled.append(text, at);
    return filled;
}

}  // namespace mx::tools
