#pragma once
// A locale that writes numbers with a decimal comma (de_DE.UTF-8), made with localedef for
// the tests that run under it, so the machine running them need not have it installed.
// The exam program runs under the user's locale: the toolkit sets it for the whole process.
// No test framework here: each caller reports a failure its own way.
#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace mx::test {

inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Makes the locale once under the build folder (localedef comes with libc-bin, its sources
// with the package locales) and points LOCPATH at it. "" on success, else what went wrong.
inline std::string PrepareCommaLocale() {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(MOCKEXAM_BINARY_DIR) / "test-locales";
    const fs::path made = root / kCommaLocale;
    std::error_code error;
    if (!fs::exists(made / "LC_NUMERIC", error)) {
        fs::create_directories(root, error);
        // Made beside and renamed into place, so that a test running at the same time never
        // finds half a locale; when another test was quicker the rename fails, harmlessly.
        const fs::path scratch = root / ("making." + std::to_string(::getpid()));
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + scratch.string() + "' >/dev/null 2>&1";
        static_cast<void>(std::system(command.c_str()));
        if (fs::exists(scratch / "LC_NUMERIC", error))
            fs::rename(scratch, made, error);
        fs::remove_all(scratch, error);
    }
    if (!fs::exists(made / "LC_NUMERIC", error)) {
        return "localedef could not make " + made.string() +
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
