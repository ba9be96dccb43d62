#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "exam_harness.h"
#include "window/picture_file.h"

namespace mx::test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// picture/a.jpg, picture/Sub/B.PNG, picture/empty.gif, picture/图/题.bmp, and data.mdb
// one level up, which no stored name may reach.
std::string MakePictureFolder() {
    const fs::path root = MakeTempDir();
    WriteFile(root / "picture" / "a.jpg", "jpeg a");
    WriteFile(root / "picture" / "Sub" / "B.PNG", "png b");
    WriteFile(root / "picture" / "empty.gif", "");
    WriteFile(root / "picture" / "图" / "题.bmp", "BM chinese");
    WriteFile(root / "data.mdb", "not pictures");
    return root.string();
}

struct LookupCase {
    const char* name;
    const char* stored;
    const char* found;  // relative to the picture folder; nullptr: none
    const char* bytes;
};

class PictureLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(PictureLookupTest, FindsTheFileInsideThePictureFolder) {
    const LookupCase& c = GetParam();
    static const std::string root = MakePictureFolder();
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

TEST(PictureViewTest, QuestionPicturesReachThePictureBox) {
    // True/false questions only, so the paper order does not matter for the names.
    std::vector<Question> questions = GeneratedQuestions({20, 25, 5});
    for (Question& q : questions) {
        const std::int64_t id = std::get<std::int64_t>(q.id);
        if (id % 3 == 0)
            q.picture = "Pic\\Q" + std::to_string(id) + ".JPG";  // stored upper
        if (id % 3 == 1)
            q.picture = "missing" + std::to_string(id) + ".gif";
    }
    const std::string bank = WriteBank("km4", 45000.0, "图片", questions);
    const fs::path folder = fs::path(bank).parent_path() / "picture" / "pic";
    for (std::int64_t id = 3; id <= 50; id += 3) {
        WriteFile(folder / ("q" + std::to_string(id) + ".jpg"), "picture of " + std::to_string(id));
    }
    ExamHarness exam(bank);
    exam.Load();
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        exam.ClickSheet(n);
        std::string stored;
        exam.program->记录集1.Move(n - 1);
        exam.program->记录集1.ReadText("picture", stored);
        const std::string shown = exam.Text(exam.c().图片框1, tk::prop::kPicture);
        if (stored.rfind("Pic\\Q", 0) == 0) {
            const std::string id = stored.substr(5, stored.size() - 9);
            EXPECT_EQ(shown, "picture of " + id);
        } else {
            // Missing files and empty names both clear what the last question showed.
            EXPECT_EQ(shown, "");
        }
    }
}

}  // namespace
}  // namespace mx::test
