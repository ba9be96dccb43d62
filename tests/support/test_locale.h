#pragma once
// Locales the tests run under, made with localedef under the build folder, so that the machine
// running the tests need not have them installed (localedef comes with libc-bin, its sources
// with the package locales).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace mx::test {

// Makes `name` (such as "de_DE.UTF-8") from the locale source `source` ("de_DE") and the
// character set `charmap` once, and returns the folder to give as LOCPATH; "" when
// localedef could not make it.
inline std::string MakeTestLocale(const std::string& source, const std::string& name,
                                  const std::string& charmap = "UTF-8") {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(MOCKEXAM_BINARY_DIR) / "test-locales";
    const fs::path made = root / name;
    std::error_code error;
    if (!fs::exists(made / "LC_MESSAGES", error)) {
        fs::create_directories(root, error);
        // Made beside and renamed into place, so that a test running at the same time never
        // finds half a locale; when another test was quicker the rename fails, harmlessly.
        const fs::path scratch = root / ("making-" + name + "." + std::to_string(::getpid()));
        const std::string command = "localedef -i " + source + " -f " + charmap + " '" +
                                    scratch.string() + "' >/dev/null 2>&1";
        // localedef exits 1 on mere warnings: what it made says whether it worked.
        if (std::system(command.c_str()) != -1 && fs::exists(scratch / "LC_MESSAGES", error))
            fs::rename(scratch, made, error);
        fs::remove_all(scratch, error);
    }
    return fs::exists(made / "LC_MESSAGES", error) ? root.string() : "";
}

}  // namespace mx::test
