#pragma once
// Fresh folders under the system's temporary folder for the tests: a TempDir goes with the
// test or fixture that holds it, a MakeTempDir folder with the test program. Either is kept
// when MOCKEXAM_KEEP_TEMP is set, so that a failing test's files can be looked at.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace mx::test {

// A new, empty folder whose name starts with `prefix`; a folder that cannot be made fails
// the test and gives an empty path.
inline std::filesystem::path MakeFreshFolder(const std::string& prefix = "mockexam-") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
        return {};
    }
    return pattern;
}

// Removes `folder` and everything in it, unless MOCKEXAM_KEEP_TEMP asks to keep it.
inline void RemoveTempFolder(const std::filesystem::path& folder) {
    if (folder.empty() || getenv("MOCKEXAM_KEEP_TEMP") != nullptr)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "mockexam-test-")
        : path_(MakeFreshFolder(prefix)) {}
    ~TempDir() { RemoveTempFolder(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// A fresh folder that lives until the test program ends, for banks that helpers write and
// hand back by path.
inline std::string MakeTempDir() {
    struct Cleanup {
        std::vector<std::filesystem::path> folders;
        ~Cleanup() {
            for (const std::filesystem::path& folder : folders)
                RemoveTempFolder(folder);
        }
    };
    static Cleanup cleanup;
    const std::filesystem::path folder = MakeFreshFolder();
    if (folder.empty())
        return std::filesystem::temp_directory_path().string();
    cleanup.folders.push_back(folder);
    return folder.string();
}

}  // namespace mx::test
