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

}  // namespace
}  // namespace mx::test
