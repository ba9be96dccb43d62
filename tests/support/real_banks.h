#pragma once
// The real Access files that the database and bank tool tests read: the folder
// ../shared/realbanks beside the checkout. They are kept out of the repository, so a plain
// clone has none; the tests that need them then skip and name the folder they looked for.
// On CI (CI=true) the folder must be there, and its absence is a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace mx::test {

inline std::filesystem::path RealBanksDir() {
    return std::filesystem::path(MOCKEXAM_REALBANKS_DIR).lexically_normal();
}

inline bool RealBanksPresent() {
    std::error_code error;
    return std::filesystem::is_directory(RealBanksDir(), error);
}

inline bool OnCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) != "" && std::string(ci) != "0" &&
           std::string(ci) != "false";
}

inline std::string RealBanksMissingText() {
    return "the real Access files are not there: no folder " + RealBanksDir().string() +
           " (../shared/realbanks beside the checkout)";
}

// For a table of cases of which only some read the real files: true when those can run;
// otherwise says that they are left out (a failure on CI).
inline bool RealBanksForSomeCases() {
    if (RealBanksPresent())
        return true;
    if (OnCi()) {
        ADD_FAILURE() << RealBanksMissingText();
    } else {
        std::printf("note: the cases reading real Access files are left out: %s\n",
                    RealBanksMissingText().c_str());
    }
    return false;
}

// The names of every Access file in the folder (.mdb and .accdb), sorted, for a test over
// each; "none" alone when the folder is not there, so that the one case skips.
inline std::vector<std::string> RealBankFileNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(RealBanksDir(), error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".mdb" || extension == ".accdb"))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    if (names.empty())
        names.push_back("none");
    return names;
}

// A file's name as a test case's name: letters and digits, the rest "_".
inline std::string RealBankCaseName(const testing::TestParamInfo<std::string>& param) {
    std::string name = param.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

}  // namespace mx::test

// At the top of a test that reads the real files: skips it when they are not there (fails
// it on CI).
#define MX_NEEDS_REAL_BANKS()                                   \
    do {                                                        \
        if (!::mx::test::RealBanksPresent()) {                  \
            if (::mx::test::OnCi())                             \
                FAIL() << ::mx::test::RealBanksMissingText();   \
            GTEST_SKIP() << ::mx::test::RealBanksMissingText(); \
        }                                                       \
    } while (0)
