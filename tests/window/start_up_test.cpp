#include <gtest/gtest.h>

#include "core/number_text.h"
#include "engine/paper.h"
#include "exam_harness.h"
#include "support/comma_locale.h"
#include "window/start_up.h"

namespace mx::test {
namespace {

using tk::prop::kButtonCaption;
using tk::prop::kLeft;
using tk::prop::kTag;
using tk::prop::kTop;

TEST(SheetRowsTest, TwoRowsOnlyForExactlyFifty) {
    EXPECT_EQ(SheetRows(50), 2);
    for (int count : {100, 98, 49, 51, 1, 0, -1}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(SheetRows(count), 4);
    }
}

TEST(OnWindowCreatedTest, ViewsRunInTheSetUpOrder) {
    ExamHarness exam(WriteBank("km4", {20, 25, 5}));
    exam.RecordCalls();
    exam.recorder->log_looks = true;
    exam.Load();
    // Button 1 is focused before the options exist, with no question current yet; the
    // layout follows the mode, and question 1 becomes current before it is shown.
    EXPECT_EQ(exam.recorder->calls,
              (std::vector<std::string>{"Focus(1)@0", "Layout@1", "Show(0)@1"}));
    EXPECT_EQ(exam.program->CurrentQuestion, 1);
}

struct PaperCase {
    const char* name;
    const char* ksmode;
    std::vector<int> bank;  // questions per type in the bank
    int paper_size;
    int rows;
    int window_height;
    int frame_height;
    int minutes;
};

class StartUpTest : public ::testing::TestWithParam<PaperCase> {};

TEST_P(StartUpTest, BuildsTheWindowForThePaper) {
    const PaperCase& p = GetParam();
    ExamHarness exam(WriteBank(p.ksmode, p.bank, 45000.0, "驾驶员理论考试"));
    exam.Load();
    Program& program = *exam.program;
    ExamWindow& window = *exam.view;
    tk::Toolkit& toolkit = exam.toolkit;

    EXPECT_TRUE(exam.setup_boxes.empty());
    EXPECT_EQ(toolkit.GetText(exam.window, tk::prop::kWindowCaption), "驾驶员理论考试");
    EXPECT_EQ(PaperSize(program), p.paper_size);
    EXPECT_EQ(toolkit.GetInt(exam.window, tk::prop::kHeight), p.window_height);
    EXPECT_EQ(toolkit.GetInt(exam.c().分组框1, tk::prop::kHeight), p.frame_height);
    EXPECT_EQ(program.Deadline, AddMinutes(TestNow(), p.minutes));
    EXPECT_EQ(program.ProfileCode, ProfileOf(p.ksmode));
    EXPECT_EQ(program.ExplainDate, 45000.0);
    // Three draws, each after a fresh seeding.
    EXPECT_EQ(exam.random.reseeds, 3);
    EXPECT_EQ(exam.random.draws, 3);

    // The sheet: rows of 25 numbered left to right, inside the group box.
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE(n);
        const tk::ControlRef button = window.SheetButtons[n - 1];
        const int row = (n - 1) / 25 + 1;
        const int col = (n - 1) % 25 + 1;
        if (row > p.rows) {
            EXPECT_TRUE(button.IsEmpty());
            continue;
        }
        ASSERT_FALSE(button.IsEmpty());
        EXPECT_EQ(toolkit.GetInt(button, kLeft), 31 * col - 25);
        EXPECT_EQ(toolkit.GetInt(button, kTop), 30 * row - 18);
        EXPECT_EQ(toolkit.GetText(button, tk::prop::kSuperCaption), NumberText(n));
        EXPECT_EQ(toolkit.GetText(button, kTag), NumberText(n));
        EXPECT_TRUE(exam.Visible(button));
        EXPECT_EQ(exam.LookOf(n), n == 1 ? "current" : "untouched");
    }

    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        for (const tk::ControlRef option :
             {window.OptionChecks[k - 1], window.OptionRadios[k - 1]}) {
            EXPECT_EQ(toolkit.GetInt(option, kLeft), 30);
            EXPECT_EQ(toolkit.GetInt(option, kTop), 40 * k + 60);
            EXPECT_EQ(toolkit.GetText(option, kTag), NumberText(k));
        }
        const tk::ControlRef letter = window.LetterButtons[k - 1];
        EXPECT_EQ(toolkit.GetInt(letter, kLeft), 16 + 45 * (k - 1));
        EXPECT_EQ(toolkit.GetInt(letter, kTop), 300);
        EXPECT_EQ(toolkit.GetText(letter, kButtonCaption),
                  std::string(1, static_cast<char>('A' + k - 1)));
    }
    EXPECT_EQ(toolkit.GetInt(window.JudgeButtons[0], kLeft), 16);
    EXPECT_EQ(toolkit.GetInt(window.JudgeButtons[1], kLeft), 106);
    EXPECT_EQ(toolkit.GetInt(window.JudgeButtons[0], kTop), 300);
    EXPECT_EQ(toolkit.GetInt(window.JudgeButtons[1], kTop), 300);
    EXPECT_EQ(toolkit.GetText(window.JudgeButtons[0], kButtonCaption), "正确");
    EXPECT_EQ(toolkit.GetText(window.JudgeButtons[1], kButtonCaption), "错误");

    // Ends answering, question 1 on screen, the countdown started but not yet shown.
    EXPECT_EQ(program.ExamMode, kAnswering);
    EXPECT_EQ(program.CurrentQuestion, 1);
    EXPECT_EQ(exam.QuestionCaption().rfind("1、题目", 0), 0u) << exam.QuestionCaption();
    EXPECT_EQ(toolkit.GetInt(exam.c().时钟1, tk::prop::kTimerPeriod), 1000);
    EXPECT_EQ(exam.LabelText(exam.c().标签时间), "");
    EXPECT_TRUE(exam.Visible(exam.c().交卷));
    EXPECT_FALSE(exam.Visible(exam.c().重新出卷));
    EXPECT_FALSE(exam.Visible(exam.c().答题状况));
    EXPECT_TRUE(exam.Visible(exam.c().编辑框1));
    // The first question is a true/false one: two radios and the judgement buttons.
    EXPECT_EQ(program.CurrentType, kTrueFalse);
    EXPECT_TRUE(exam.Visible(window.JudgeButtons[0]));
    EXPECT_FALSE(exam.Visible(window.LetterButtons[0]));
    EXPECT_TRUE(exam.Visible(window.OptionRadios[1]));
    EXPECT_FALSE(exam.Visible(window.OptionRadios[2]));
}

TEST_P(StartUpTest, PaperFollowsTheTypeGroups) {
    const PaperCase& p = GetParam();
    ExamHarness exam(WriteBank(p.ksmode, p.bank));
    exam.Load();
    const int true_false = std::min(p.bank[0], ProfileOf(p.ksmode) == 1 ? 40 : 20);
    const int single = std::min(p.bank[1], ProfileOf(p.ksmode) == 1 ? 60 : 25);
    for (int n = 1; n <= p.paper_size; ++n) {
        SCOPED_TRACE(n);
        const std::int32_t expected = n <= true_false ? 0 : n <= true_false + single ? 1 : 2;
        EXPECT_EQ(exam.StoredType(n), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Papers, StartUpTest,
    ::testing::Values(PaperCase{"km1_full", "km1", {45, 70, 5}, 100, 4, 538, 133, 45},
                      PaperCase{"km4_full", "km4", {30, 30, 8}, 50, 2, 478, 73, 30},
                      PaperCase{"km1_short", "km1", {38, 70, 0}, 98, 4, 538, 133, 45},
                      PaperCase{"km1_fifty", "km1", {20, 30, 0}, 50, 2, 538, 133, 45},
                      PaperCase{"km4_short", "km4", {20, 20, 5}, 45, 4, 478, 73, 30}),
    [](const ::testing::TestParamInfo<PaperCase>& row) { return std::string(row.param.name); });

struct LocalePaperCase {
    const char* name;
    const char* ksmode;
    std::vector<int> bank;
    int paper_size;
};

class CommaLocalePaperTest : public ::testing::TestWithParam<LocalePaperCase> {};

// The program runs in the user's locale, which the toolkit sets for the whole process; one
// that writes a decimal comma must not reach the seeds in the paper query, on the first
// paper or on a new one. The fixed seeds include one written in exponent form.
TEST_P(CommaLocalePaperTest, DrawsTheWholePaperWithoutAnErrorBox) {
    const LocalePaperCase& p = GetParam();
    // The toolkit sets the process locale from the environment when it starts, so it is
    // started first and the comma locale put over it, as a German user's would be.
    SharedToolkit();
    const CommaLocaleScope comma;
    ASSERT_EQ(comma.Error(), "");
    ExamHarness exam(WriteBank(p.ksmode, p.bank));
    exam.random.values = {6014128, 42, 5000000};
    exam.Load();
    EXPECT_TRUE(exam.setup_boxes.empty()) << exam.setup_boxes.front();
    EXPECT_EQ(PaperSize(*exam.program), p.paper_size);
    EXPECT_EQ(exam.QuestionCaption().rfind("1、题目", 0), 0u) << exam.QuestionCaption();

    exam.SubmitAndClose();
    BoxCloser closer;
    exam.Click(exam.c().重新出卷);
    EXPECT_TRUE(closer.texts.empty()) << closer.texts.front();
    EXPECT_EQ(PaperSize(*exam.program), p.paper_size);
}

INSTANTIATE_TEST_SUITE_P(Papers, CommaLocalePaperTest,
                         ::testing::Values(LocalePaperCase{"km1", "km1", {45, 70}, 100},
                                           LocalePaperCase{"km4", "km4", {30, 30, 8}, 50}),
                         [](const ::testing::TestParamInfo<LocalePaperCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace mx::test
