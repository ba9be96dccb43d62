#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "exam_harness.h"

namespace mx::test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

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

// A picture the program will not show is not read: a file past the size limit (here 100 MB,
// kept sparse on disk), or one whose header declares more pixels than are ever decoded.
TEST(PictureViewTest, PicturesTooLargeToShowAreNotRead) {
    std::vector<Question> questions = GeneratedQuestions({20, 25, 5});
    const char* names[] = {"huge.jpg", "wide.gif", "fine.gif"};
    for (Question& q : questions)
        q.picture = std::string(names[std::get<std::int64_t>(q.id) % 3]);
    const std::string bank = WriteBank("km4", 45000.0, "图片", questions);
    const fs::path folder = fs::path(bank).parent_path() / "picture";
    WriteFile(folder / "huge.jpg", std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x10\x00\x10", 11));
    fs::resize_file(folder / "huge.jpg", std::uintmax_t{100} << 20);
    const std::string fine("GIF89a\x0A\x00\x0A\x00", 10);
    WriteFile(folder / "wide.gif", std::string("GIF89a\x20\x4E\x0A\x00", 10));  // 20000 x 10
    WriteFile(folder / "fine.gif", fine);
    ExamHarness exam(bank);
    exam.Load();
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        exam.ClickSheet(n);
        std::string stored;
        exam.program->记录集1.Move(n - 1);
        exam.program->记录集1.ReadText("picture", stored);
        const std::string shown = exam.Text(exam.c().图片框1, tk::prop::kPicture);
        EXPECT_EQ(shown, stored == "fine.gif" ? fine : std::string()) << stored;
    }
}

}  // namespace
}  // namespace mx::test
