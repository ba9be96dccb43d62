#pragma once
// Running the bank tool in a chosen language: LANG=C, or zh_CN.UTF-8 made for the tests.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "support/test_locale.h"

namespace mx::tools::test {

inline constexpr const char* kChineseLocale = "zh_CN.UTF-8";

// Makes zh_CN.UTF-8 once under the build folder (the machine need not have it) and
// returns the folder for LOCPATH; "" when localedef could not make it.
inline std::string ChineseLocaleFolder() {
    return mx::test::MakeTestLocale("zh_CN", kChineseLocale);
}

// The environment of the tool for the life of the object: LANG set, nothing overriding it.
class LanguageScope {
  public:
    LanguageScope(const std::string& lang, const std::string& locpath) {
        for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE", "LOCPATH"}) {
            const char* value = std::getenv(name);
            saved_.push_back(
                {name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
            ::unsetenv(name);
        }
        ::setenv("LANG", lang.c_str(), 1);
        if (!locpath.empty())
            ::setenv("LOCPATH", locpath.c_str(), 1);
    }
    // Chinese (zh_CN.UTF-8 from `chinese_locpath`) or C, for tests that run both.
    static LanguageScope ChineseOrC(bool chinese, const std::string& chinese_locpath) {
        return {chinese ? kChineseLocale : "C", chinese ? chinese_locpath : std::string()};
    }
    ~LanguageScope() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace mx::tools::test
