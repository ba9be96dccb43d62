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

namespace mx::tools::test {

inline constexpr const char* kChineseLocale = "zh_CN.UTF-8";

// Makes zh_CN.UTF-8 once under the build folder (the machine need not have it) and
// returns the folder for LOCPATH; "" when localedef could not make it.
inline std::string ChineseLocaleFolder() {
    const std::filesystem::path root = std::filesystem::path(MOCKEXAM_BINARY_DIR) / "test-locales";
    const std::filesystem::path made = root / kChineseLocale;
    std::error_code error;
    if (!std::filesystem::exists(made / "LC_MESSAGES", error)) {
        std::filesystem::create_directories(root, error);
        // Made beside and renamed into place: a test running meanwhile never sees half.
        const std::filesystem::path scratch = root / ("making-zh-" + std::to_string(::getpid()));
        const std::string command =
            "localedef -i zh_CN -f UTF-8 '" + scratch.string() + "' >/dev/null 2>&1";
        static_cast<void>(std::system(command.c_str()));
        if (std::filesystem::exists(scratch / "LC_MESSAGES", error))
            std::filesystem::rename(scratch, made, error);
        std::filesystem::remove_all(scratch, error);
    }
    return std::filesystem::exists(made / "LC_MESSAGES", error) ? root.string() : "";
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
