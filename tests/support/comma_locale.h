#pragma once
// A locale that writes numbers with a decimal comma (de_DE.UTF-8), made with localedef for
// the tests that run under it (support/test_locale.h).
// The exam program runs under the user's locale: the toolkit sets it for the whole process.
// No test framework here: each caller reports a failure its own way.
#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/test_locale.h"

namespace mx::test {

inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Makes the locale and points LOCPATH at it. "" on success, else what went wrong.
inline std::string PrepareCommaLocale() {
    const std::string root = MakeTestLocale("de_DE", kCommaLocale);
    if (root.empty()) {
        return std::string("localedef could not make ") + kCommaLocale +
               " (scripts/install-deps.sh installs the package locales)";
    }
    ::setenv("LOCPATH", root.c_str(), 1);
    return "";
}

// The whole process in the comma locale for the life of the object, as it is in the exam
// program run by a German user; the locale before is restored afterwards.
class CommaLocaleScope {
  public:
    CommaLocaleScope() {
        const char* before = ::setlocale(LC_ALL, nullptr);
        before_ = before != nullptr ? before : "C";
        error_ = PrepareCommaLocale();
        if (!error_.empty())
            return;
        if (::setlocale(LC_ALL, kCommaLocale) == nullptr) {
            error_ = std::string("setlocale could not switch to ") + kCommaLocale;
            return;
        }
        if (std::string(::localeconv()->decimal_point) != ",")
            error_ = std::string(kCommaLocale) + " does not write a decimal comma";
    }
    ~CommaLocaleScope() { ::setlocale(LC_ALL, before_.c_str()); }
    CommaLocaleScope(const CommaLocaleScope&) = delete;
    CommaLocaleScope& operator=(const CommaLocaleScope&) = delete;

    // "" when the process now runs in the comma locale.
    const std::string& Error() const { return error_; }

  private:
    std::string before_ = "C";
    std::string error_;
};

}  // namespace mx::test
