// Banks that do not fit the exam: unknown profiles, missing or broken files, papers
// shorter than the profile, a "km1" bank that happens to yield fifty questions, and a bank
// replaced between papers by one with a longer paper than the sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/load_paper.h"
#include "engine/navigation.h"
#include "engine/paper.h"
#include "engine/scoring.h"
#include "exam_harness.h"

namespace mx::test {
namespace {

// Every question of the paper answered as stored.
void AnswerAllRight(ExamHarness& exam) {
    for (int n = 1; n <= PaperSize(*exam.program); ++n) {
        exam.program->Answers[n - 1] = exam.StoredAnswer(n);
    }
}

struct ProfileCase {
    const char* name;
    db::WriteValue ksmode;
    const char* shown_as;
};

class UnknownProfileTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(UnknownProfileTest, TellsTheUserThenOpensTheConfigurationRow) {
    const ProfileCase& c = GetParam();
    ExamHarness exam(WriteBank(c.ksmode, 45000.0, "错配题库", GeneratedQuestions({40, 60})));
    exam.Load();
    ASSERT_EQ(exam.setup_boxes.size(), 1u);
    EXPECT_EQ(exam.setup_boxes[0], UnknownProfileMessage(c.shown_as));

    // The flow goes on as before: no profile, no paper query, the record set still
    // holds the configuration row.
    const Program& p = *exam.program;
    const ExamWindow& w = *exam.view;
    EXPECT_EQ(p.ProfileCode, 0);
    EXPECT_EQ(p.Deadline, 0.0);
    EXPECT_EQ(PaperSize(p), 1);
    EXPECT_EQ(exam.toolkit.GetText(exam.window, tk::prop::kWindowCaption), "错配题库");
    EXPECT_EQ(exam.toolkit.GetInt(exam.window, tk::prop::kHeight), 538);
    EXPECT_FALSE(w.SheetButtons[99].IsEmpty());
    EXPECT_EQ(p.ExamMode, kAnswering);

    exam.Click(exam.c().下一题);
    EXPECT_EQ(p.CurrentQuestion, 1);
    const std::string message = exam.SubmitAndClose();
    EXPECT_EQ(p.ExamMode, kReviewing);
    EXPECT_EQ(exam.LookOf(2), "plain");
    EXPECT_FALSE(message.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, UnknownProfileTest,
    ::testing::Values(ProfileCase{"other_name", std::string("km2"), "km2"},
                      ProfileCase{"upper_case", std::string("KM1"), "KM1"},
                      ProfileCase{"trailing_blank", std::string("km4 "), "km4 "},
                      ProfileCase{"null", std::monostate{}, ""}),
    [](const ::testing::TestParamInfo<ProfileCase>& row) { return std::string(row.param.name); });

struct BrokenFileCase {
    const char* name;
    const char* contents;  // nullptr: no file at all
};

class BrokenBankTest : public ::testing::TestWithParam<BrokenFileCase> {};

TEST_P(BrokenBankTest, ErrorBoxNamesTheFileThenTheWindowOpensEmpty) {
    const BrokenFileCase& c = GetParam();
    const std::string path = MakeTempDir() + "/data.mdb";
    if (c.contents != nullptr)
        std::ofstream(path, std::ios::binary) << c.contents;
    ExamHarness exam(path);
    exam.Load();

    // One box only: the database's; the profile is not complained about as well.
    ASSERT_EQ(exam.setup_boxes.size(), 1u);
    EXPECT_NE(exam.setup_boxes[0].find(path), std::string::npos) << exam.setup_boxes[0];

    const Program& p = *exam.program;
    const ExamWindow& w = *exam.view;
    EXPECT_EQ(PaperSize(p), -1);
    EXPECT_EQ(p.ProfileCode, 0);
    EXPECT_EQ(exam.toolkit.GetText(exam.window, tk::prop::kWindowCaption), "");
    EXPECT_EQ(exam.QuestionCaption(), "1、");
    EXPECT_FALSE(w.SheetButtons[99].IsEmpty());
    EXPECT_EQ(exam.Int(exam.c().时钟1, tk::prop::kTimerPeriod), 1000);

    exam.Click(exam.c().下一题);
    exam.Type("5");
    EXPECT_EQ(p.CurrentQuestion, 1);
    exam.ClickSheet(42);
    EXPECT_EQ(exam.QuestionCaption(), "42、");
    EXPECT_EQ(exam.SubmitAndClose(), "对不起,您末通过考试,您的得分为:0分");
    for (int n = 2; n <= 50; ++n)
        EXPECT_EQ(exam.LookOf(n), "plain") << n;
    EXPECT_FALSE(exam.Visible(exam.c().查看题解));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenBankTest,
    ::testing::Values(BrokenFileCase{"missing", nullptr}, BrokenFileCase{"empty", ""},
                      BrokenFileCase{"not_a_database", "this is not an Access file"}),
    [](const ::testing::TestParamInfo<BrokenFileCase>& row) {
        return std::string(row.param.name);
    });

// Texts from the bank and the file system reach message boxes as they are written: markup
// in them is shown, never rendered, and a link in them is no link.
TEST(PlainTextBoxTest, MarkupInAProfileName) {
    ExamHarness exam(
        WriteBank(std::string("<b>km4</b>"), 45000.0, "标记题库", GeneratedQuestions({20, 25, 5})));
    exam.Load();
    ASSERT_EQ(exam.setup_boxes.size(), 1u);
    EXPECT_EQ(exam.setup_boxes[0], UnknownProfileMessage("<b>km4</b>"));
    EXPECT_EQ(exam.setup_box_formats[0], Qt::PlainText);
}

TEST(PlainTextBoxTest, LinkInAFolderName) {
    const std::string folder = MakeTempDir() + "/<a href=http:x>题库";
    std::filesystem::create_directory(folder);
    ExamHarness exam(folder + "/data.mdb");
    exam.Load();
    ASSERT_EQ(exam.setup_boxes.size(), 1u);
    EXPECT_NE(exam.setup_boxes[0].find(folder), std::string::npos) << exam.setup_boxes[0];
    EXPECT_EQ(exam.setup_box_formats[0], Qt::PlainText);
    // The result box too.
    BoxCloser closer;
    exam.Click(exam.c().交卷);
    ASSERT_EQ(closer.formats.size(), 1u);
    EXPECT_EQ(closer.formats[0], Qt::PlainText);
}

TEST(ShortPaperTest, Km1ScoresAndColoursOnlyTheQuestionsItHas) {
    ExamHarness exam(WriteBank("km1", {38, 70}));
    exam.Load();
    ASSERT_EQ(PaperSize(*exam.program), 98);
    AnswerAllRight(exam);
    EXPECT_EQ(exam.SubmitAndClose(), "恭喜您考试过关,您的得分为:98分");
    for (int n = 2; n <= 98; ++n)
        EXPECT_EQ(exam.LookOf(n), "right") << n;
    EXPECT_EQ(exam.LookOf(99), "plain");
    EXPECT_EQ(exam.LookOf(100), "plain");

    // Past the end: no current row, so empty texts in the true/false layout.
    exam.ClickSheet(99);
    EXPECT_EQ(exam.QuestionCaption(), "99、");
    EXPECT_EQ(exam.program->CurrentType, kTrueFalse);
    EXPECT_EQ(exam.LabelText(exam.c().答题状况), "您没有作答");
    // Leaving it in review keeps it plain; leaving a real question re-colours it.
    exam.ClickSheet(5);
    EXPECT_EQ(exam.LookOf(99), "plain");
    exam.ClickSheet(100);
    EXPECT_EQ(exam.LookOf(5), "right");
}

TEST(ShortPaperTest, Km4WithFortyFiveQuestions) {
    ExamHarness exam(WriteBank("km4", {20, 20, 5}));
    exam.Load();
    ASSERT_EQ(PaperSize(*exam.program), 45);
    ASSERT_FALSE(exam.view->SheetButtons[99].IsEmpty());  // four rows
    AnswerAllRight(exam);
    EXPECT_EQ(exam.SubmitAndClose(), "恭喜您考试过关,您的得分为:90分");
    EXPECT_EQ(exam.LookOf(45), "right");
    for (int n = 46; n <= 50; ++n)
        EXPECT_EQ(exam.LookOf(n), "plain") << n;
    // The profile's count ends the colouring: the rest keep the form's look.
    for (int n = 51; n <= 100; ++n)
        EXPECT_EQ(exam.LookOf(n), "untouched") << n;
}

TEST(ShortPaperTest, UnansweredMissingQuestionsEarnNothing) {
    ExamHarness exam(WriteBank("km4", {20, 25, 3}));
    exam.Load();
    ASSERT_EQ(PaperSize(*exam.program), 48);
    EXPECT_EQ(exam.SubmitAndClose(), "对不起,您末通过考试,您的得分为:0分");
}

// A "km1" bank with only 20 + 30 questions yields exactly 50 records, so the sheet has
// two rows while the profile still counts 100 questions.
TEST(FiftyRecordKm1Test, SubmitAndNewPaperStayOnTheBuiltSheet) {
    ExamHarness exam(WriteBank("km1", {20, 30}));
    exam.Load();
    ASSERT_EQ(PaperSize(*exam.program), 50);
    ASSERT_TRUE(exam.view->SheetButtons[50].IsEmpty());
    AnswerAllRight(exam);
    exam.program->Answers[9] = 0;
    try {
        EXPECT_EQ(exam.SubmitAndClose(), "对不起,您末通过考试,您的得分为:49分");
        EXPECT_EQ(exam.LookOf(10), "wrong");
        EXPECT_EQ(exam.LookOf(50), "right");
        exam.Click(exam.c().重新出卷);
    } catch (const FatalRaised& fatal) {
        FAIL() << "fatal error " << fatal.code;
    }
    EXPECT_EQ(exam.program->ExamMode, kAnswering);
    EXPECT_EQ(exam.LookOf(1), "current");
    for (int n = 2; n <= 50; ++n)
        EXPECT_EQ(exam.LookOf(n), "plain") << n;
    for (int n = 1; n <= 100; ++n)
        EXPECT_EQ(exam.program->Answers[n - 1], 0) << n;
}

struct ReplacedBankCase {
    const char* name;
    std::function<void(ExamHarness&)> act;  // done on question 50, the sheet's last
    int current;                            // CurrentQuestion afterwards
};

class ReplacedBankTest : public ::testing::TestWithParam<ReplacedBankCase> {};

// A "km4" paper of fifty built a sheet of fifty buttons; the bank is then replaced by a
// "km1" one and a new paper drawn: a hundred questions on that sheet. The questions past
// the sheet are out of reach, as those past the end of a short paper are.
TEST_P(ReplacedBankTest, NothingLeadsPastTheBuiltSheet) {
    const ReplacedBankCase& c = GetParam();
    const std::string bank = WriteBank("km4", {20, 25, 5});
    ExamHarness exam(bank);
    exam.Load();
    ASSERT_TRUE(exam.view->SheetButtons[50].IsEmpty());
    exam.SubmitAndClose();
    // No answer stored anywhere: every question left unanswered counts as right.
    std::vector<Question> questions = GeneratedQuestions({40, 60});
    for (Question& q : questions)
        q.answer = std::monostate{};
    std::filesystem::rename(WriteBank("km1", 45000.0, "换过的题库", questions), bank);
    try {
        exam.Click(exam.c().重新出卷);
        ASSERT_EQ(PaperSize(*exam.program), 100);
        ASSERT_EQ(exam.program->ProfileCode, kProfileKm1);
        exam.Type("50");
        ASSERT_EQ(exam.program->CurrentQuestion, 50);
        exam.ClearJumpBox();
        c.act(exam);
        EXPECT_EQ(exam.program->CurrentQuestion, c.current);

        // Only the fifty questions on the sheet are scored, though the fifty past it are
        // as unanswered, and as right, as these.
        for (int n = 1; n <= 100; ++n)
            exam.program->Answers[n - 1] = 0;
        EXPECT_EQ(exam.SubmitAndClose(), "对不起,您末通过考试,您的得分为:50分");
        EXPECT_EQ(exam.LookOf(50), "right");
    } catch (const FatalRaised& fatal) {
        FAIL() << "fatal error " << fatal.code;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ReplacedBankTest,
    ::testing::Values(
        // "6" jumps to question 6; "60" lies past the sheet.
        ReplacedBankCase{"jump_box", [](ExamHarness& e) { e.Type("60"); }, 6},
        ReplacedBankCase{"next", [](ExamHarness& e) { e.Click(e.c().下一题); }, 50},
        ReplacedBankCase{"auto_advance", [](ExamHarness& e) { e.ClickLetter('B'); }, 50}),
    [](const ::testing::TestParamInfo<ReplacedBankCase>& row) {
        return std::string(row.param.name);
    });

TEST(FatalErrorTest, IndexPastTheArraysIsFatal) {
    ExamHarness exam(WriteBank("km4", {20, 25, 5}));
    exam.Load();
    try {
        static_cast<void>(exam.program->Answers[100]);
        FAIL() << "no fatal error";
    } catch (const FatalRaised& fatal) {
        EXPECT_EQ(fatal.code, 1);
    }
    try {
        static_cast<void>(exam.view->SheetButtons[-1]);
        FAIL() << "no fatal error";
    } catch (const FatalRaised& fatal) {
        EXPECT_EQ(fatal.code, 4);
    }
}

}  // namespace
}  // namespace mx::test
