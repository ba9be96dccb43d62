#include "core/picture_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace mx {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

struct LookupCase {
    const char* name;
    const char* stored;
    const char* found;  // relative to the picture folder; nullptr: none
    const char* bytes;
};

class PictureLookupTest : public ::testing::TestWithParam<LookupCase> {
  protected:
    // picture/a.jpg, picture/Sub/B.PNG, picture/empty.gif, picture/图/题.bmp, and data.mdb
    // one level up, which no stored name may reach.
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "mockexam-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        root_ = pattern;
        WriteFile(root_ / "picture" / "a.jpg", "jpeg a");
        WriteFile(root_ / "picture" / "Sub" / "B.PNG", "png b");
        WriteFile(root_ / "picture" / "empty.gif", "");
        WriteFile(root_ / "picture" / "图" / "题.bmp", "BM chinese");
        WriteFile(root_ / "data.mdb", "not pictures");
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    static fs::path root_;
};

fs::path PictureLookupTest::root_;

TEST_P(PictureLookupTest, FindsTheFileInsideThePictureFolder) {
    const LookupCase& c = GetParam();
    const std::string root = root_.string();
    const std::string folder = root + "/picture";
    const std::optional<std::string> path = ResolvePicturePath(folder, c.stored);
    if (c.found == nullptr) {
        EXPECT_FALSE(path.has_value()) << *path;
    } else {
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(fs::path(*path), fs::path(folder) / c.found);
    }
    EXPECT_EQ(ReadPictureBytes(root, c.stored), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PictureLookupTest,
    ::testing::Values(LookupCase{"exact", "a.jpg", "a.jpg", "jpeg a"},
                      LookupCase{"other_case", "A.JPG", "a.jpg", "jpeg a"},
                      LookupCase{"backslash_folder", "Sub\\B.PNG", "Sub/B.PNG", "png b"},
                      LookupCase{"backslash_other_case", "sub\\b.png", "Sub/B.PNG", "png b"},
                      LookupCase{"slash_folder", "sub/B.png", "Sub/B.PNG", "png b"},
                      LookupCase{"doubled_separator", "Sub\\\\B.PNG", "Sub/B.PNG", "png b"},
                      LookupCase{"chinese_names", "图\\题.bmp", "图/题.bmp", "BM chinese"},
                      LookupCase{"empty_file", "empty.gif", "empty.gif", ""},
                      LookupCase{"missing", "b.jpg", nullptr, ""},
                      LookupCase{"missing_folder", "x\\a.jpg", nullptr, ""},
                      LookupCase{"folder_itself", "Sub", nullptr, ""},
                      LookupCase{"empty_name", "", nullptr, ""},
                      LookupCase{"climbs_out", "..\\data.mdb", nullptr, ""},
                      LookupCase{"climbs_out_and_back", "Sub\\..\\a.jpg", nullptr, ""},
                      LookupCase{"absolute_slash", "/etc/passwd", nullptr, ""},
                      LookupCase{"absolute_backslash", "\\a.jpg", nullptr, ""},
                      LookupCase{"drive_letter", "C:\\picture\\a.jpg", nullptr, ""}),
    [](const ::testing::TestParamInfo<LookupCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mx
