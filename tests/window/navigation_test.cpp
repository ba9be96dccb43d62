/*
 * Drives a loaded exam through ExamHarness by sheet clicks, the previous and next buttons, the
 * jump box and the answer controls. Each test then checks CurrentQuestion, the stored Answers,
 * which options are checked or visible, the sheet buttons' looks and the order of recorded view
 * calls. Each parameterised case builds its own harness from a freshly written bank, and
 * NavigationTest builds one per test in SetUp. True/false and single-choice answers store an
 * option number, and multiple choice stores the ticked options as ascending digits. With 自动下一题
 * ticked, an answer moves to the next question, except on a multiple choice and on the last
 * question.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/navigation.h"
#include "exam_harness.h"

namespace mx::test {
namespace {

using Calls = std::vector<std::string>;

// A "km4" paper: questions 1-20 true/false, 21-45 single choice, 46-50 multiple choice.
constexpr int kFirstSingle = 21;
// Questions 46 to 50 are therefore multiple choice, kFirstMultiple - 1, that is 45, is the last
// single choice, and 50 is the last question.
constexpr int kFirstMultiple = 46;

class NavigationTest : public ::testing::Test {
  protected:
    // Every fixture test starts from a freshly opened exam on question 1 with 自动下一题 ticked.
    void SetUp() override {
        exam = std::make_unique<ExamHarness>(WriteBank("km4", {25, 30, 6}));
        exam->Load();
    }
    // Writes the check state of 自动下一题 straight through the toolkit, 1 for ticked and 0 for
    // cleared.
    void SetAutoAdvance(bool on) {
        exam->toolkit.SetInt(exam->c().自动下一题, tk::prop::kCheckState, on ? 1 : 0);
    }
    // Takes a 1-based question number while Answers is 0-based, so Answer(46) reads Answers[45].
    AnswerCode Answer(int number) const { return exam->program->Answers[number - 1]; }
    std::int32_t Current() const { return exam->program->CurrentQuestion; }

    std::unique_ptr<ExamHarness> exam;
};

struct OrderCase {
    const char* name;
    int start;       // the question on screen before the action
    bool reviewing;  // submitted first
    std::function<void(ExamHarness&)> act;
    // Each entry reads Name(argument)@question, the last part being the question current at the
    // time of the call. In every expected list, Show and Verdict receive one less than the
    // question moved to, while Focus and Restore receive the question itself: moving to 37 records
    // Show(36) and Focus(37). An empty list means the action must not touch the view.
    Calls calls;
};

class NavigationOrderTest : public ::testing::TestWithParam<OrderCase> {};

// The order is observable: the button left is re-marked by FocusSheetButton while the
// old question is still current, and what is shown depends on when CurrentQuestion moves.
TEST_P(NavigationOrderTest, ViewCallsInOrder) {
    const OrderCase& c = GetParam();
    ExamHarness exam(WriteBank("km4", {25, 30, 6}));
    exam.Load();
    // Submitting comes before the move to the start, so the action runs in review mode.
    if (c.reviewing)
        exam.SubmitAndClose();
    // The starting click happens before recording begins, so only the action's own calls are
    // compared.
    exam.ClickSheet(c.start);
    exam.RecordCalls();
    c.act(exam);
    EXPECT_EQ(exam.recorder->calls, c.calls);
}

// A sheet click shows the new question before it focuses the question's button. Next, previous,
// the jump box and an answer that auto-advances focus the new button first, while CurrentQuestion
// is still old, and then move and show. Review adds Verdict last, and answers given in review
// record nothing. Multiple-choice letters, check boxes and any answer on question 50 stay put.
// Typing 51 moves to 5 at the first digit; the change to 51 lies past the paper and records
// nothing more.
INSTANTIATE_TEST_SUITE_P(
    Operations, NavigationOrderTest,
    ::testing::Values(
        OrderCase{"sheet_click",
                  1,
                  false,
                  [](ExamHarness& e) { e.ClickSheet(37); },
                  {"Show(36)@1", "Focus(37)@1", "Restore(37)@37"}},
        OrderCase{"sheet_click_reviewing",
                  1,
                  true,
                  [](ExamHarness& e) { e.ClickSheet(37); },
                  {"Show(36)@1", "Focus(37)@1", "Restore(37)@37", "Verdict(36)@37"}},
        OrderCase{"next",
                  5,
                  false,
                  [](ExamHarness& e) { e.Click(e.c().下一题); },
                  {"Focus(6)@5", "Show(5)@6", "Restore(6)@6"}},
        OrderCase{"next_reviewing",
                  5,
                  true,
                  [](ExamHarness& e) { e.Click(e.c().下一题); },
                  {"Focus(6)@5", "Show(5)@6", "Restore(6)@6", "Verdict(5)@6"}},
        OrderCase{"previous",
                  5,
                  false,
                  [](ExamHarness& e) { e.Click(e.c().上一题); },
                  {"Focus(4)@5", "Show(3)@4", "Restore(4)@4"}},
        OrderCase{"previous_reviewing",
                  5,
                  true,
                  [](ExamHarness& e) { e.Click(e.c().上一题); },
                  {"Focus(4)@5", "Show(3)@4", "Restore(4)@4", "Verdict(3)@4"}},
        OrderCase{"jump_box",
                  5,
                  false,
                  [](ExamHarness& e) { e.Type("9"); },
                  {"Focus(9)@5", "Show(8)@9", "Restore(9)@9"}},
        OrderCase{"judge_advances_and_restores",
                  5,
                  false,
                  [](ExamHarness& e) { e.ClickJudge(true); },
                  {"Focus(6)@5", "Show(5)@6", "Restore(6)@6"}},
        OrderCase{"radio_advances_and_restores",
                  5,
                  false,
                  [](ExamHarness& e) { e.ClickRadio(2); },
                  {"Focus(6)@5", "Show(5)@6", "Restore(6)@6"}},
        OrderCase{"letter_single_advances",
                  kFirstSingle,
                  false,
                  [](ExamHarness& e) { e.ClickLetter('C'); },
                  {"Focus(22)@21", "Show(21)@22", "Restore(22)@22"}},
        OrderCase{"letter_multiple_stays",
                  kFirstMultiple,
                  false,
                  [](ExamHarness& e) { e.ClickLetter('C'); },
                  {}},
        OrderCase{
            "check_box_stays", kFirstMultiple, false, [](ExamHarness& e) { e.ClickCheck(2); }, {}},
        OrderCase{"last_answer_stays", 50, false, [](ExamHarness& e) { e.ClickCheck(1); }, {}},
        OrderCase{"next_on_last_does_nothing",
                  50,
                  false,
                  [](ExamHarness& e) { e.Click(e.c().下一题); },
                  {}},
        OrderCase{"previous_on_first_does_nothing",
                  1,
                  false,
                  [](ExamHarness& e) { e.Click(e.c().上一题); },
                  {}},
        OrderCase{"jump_past_paper_keeps_first_digit",
                  1,
                  false,
                  [](ExamHarness& e) { e.Type("51"); },
                  {"Focus(5)@1", "Show(4)@5", "Restore(5)@5"}},
        OrderCase{
            "answers_ignored_in_review", 5, true, [](ExamHarness& e) { e.ClickJudge(true); }, {}}),
    [](const ::testing::TestParamInfo<OrderCase>& row) { return std::string(row.param.name); });

// typed is UTF-8 and is split into QChars, so a full-width digit counts as a single change.
struct JumpCase {
    const char* name;
    const char* typed;         // one change per character
    std::vector<int> current;  // CurrentQuestion after each change
};

class JumpToTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(JumpToTest, ReactsToEveryChange) {
    const JumpCase& c = GetParam();
    ExamHarness exam(WriteBank("km4", {25, 30, 6}));
    exam.Load();
    exam.ClickSheet(3);
    std::vector<int> seen;
    const QString typed = QString::fromUtf8(c.typed);
    // Each character is typed separately while the box keeps the earlier ones, so typing 12 is
    // seen first as 1 and then as 12.
    for (const QChar ch : typed) {
        exam.Type(QString(ch).toStdString());
        seen.push_back(exam.program->CurrentQuestion);
    }
    EXPECT_EQ(seen, c.current);
    const int last = seen.empty() ? 3 : seen.back();
    // rfind from position 0 is a prefix test: the caption must begin with the question number
    // followed by 、, for example 12、.
    EXPECT_EQ(exam.QuestionCaption().rfind(std::to_string(last) + "、", 0), 0u)
        << exam.QuestionCaption();
    EXPECT_EQ(exam.LookOf(last), "current");
}

// The jump box reads a leading number. Trailing letters are ignored (12abc stays on 12), a leading
// blank is skipped, a fraction is cut to its integer part (7.9 gives 7), and full-width digits
// count. Text that starts with a letter or a minus sign, a zero, or a number past 50 leaves the
// question where it was, so typing 60 stops at 6.
INSTANTIATE_TEST_SUITE_P(
    Typing, JumpToTest,
    ::testing::Values(
        JumpCase{"one_then_twelve", "12", {1, 12}}, JumpCase{"full_width_digits", "１２", {1, 12}},
        JumpCase{"trailing_letters", "12abc", {1, 12, 12, 12, 12}},
        JumpCase{"letters_first", "a7", {3, 3}}, JumpCase{"leading_blank", " 7", {3, 7}},
        JumpCase{"fraction_truncated", "7.9", {7, 7, 7}}, JumpCase{"past_the_paper", "60", {6, 6}},
        JumpCase{"zero", "0", {3}}, JumpCase{"negative", "-4", {3, 3}}),
    [](const ::testing::TestParamInfo<JumpCase>& row) { return std::string(row.param.name); });

// Emptying the box is a change too, but it neither resets nor moves the current question.
TEST_F(NavigationTest, ClearingTheJumpBoxDoesNothing) {
    exam->Type("8");
    exam->ClearJumpBox();
    EXPECT_EQ(Current(), 8);
}

// radios and boxes list the checked option numbers as digits in ascending order, and are empty
// when nothing is checked.
struct EncodingCase {
    const char* name;
    int question;
    std::function<void(ExamHarness&)> act;
    AnswerCode answer;
    const char* radios;  // checked on screen afterwards (before any move)
    const char* boxes;
};

class AnswerEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(AnswerEncodingTest, StoresTheCode) {
    const EncodingCase& c = GetParam();
    ExamHarness exam(WriteBank("km4", {25, 30, 6}));
    exam.Load();
    // Auto-advance is turned off so the answered question stays current and its checked options
    // can be read.
    exam.toolkit.SetInt(exam.c().自动下一题, tk::prop::kCheckState, 0);
    exam.ClickSheet(c.question);
    c.act(exam);
    EXPECT_EQ(exam.program->Answers[c.question - 1], c.answer);
    EXPECT_EQ(exam.program->CurrentQuestion, c.question);
    EXPECT_EQ(exam.CheckedRadios(), c.radios);
    EXPECT_EQ(exam.CheckedBoxes(), c.boxes);
}

// A judge click stores 1 for right and 2 for wrong, the same codes as the first and second
// true/false radio. A single choice stores its option number, and the last click wins. A multiple
// choice stores its ticked options as ascending digits in any click order, so D, A, C gives 134. A
// second click on a letter unticks it, and unticking everything stores 0.
INSTANTIATE_TEST_SUITE_P(
    Controls, AnswerEncodingTest,
    ::testing::Values(
        EncodingCase{"judge_right", 1, [](ExamHarness& e) { e.ClickJudge(true); }, 1, "1", ""},
        EncodingCase{"judge_wrong", 1, [](ExamHarness& e) { e.ClickJudge(false); }, 2, "2", ""},
        EncodingCase{"judge_changes_mind", 1,
                     [](ExamHarness& e) {
                         e.ClickJudge(true);
                         e.ClickJudge(false);
                     },
                     2, "2", ""},
        EncodingCase{"true_false_radio", 1, [](ExamHarness& e) { e.ClickRadio(2); }, 2, "2", ""},
        EncodingCase{"single_radio", kFirstSingle, [](ExamHarness& e) { e.ClickRadio(3); }, 3, "3",
                     ""},
        EncodingCase{"single_letter", kFirstSingle, [](ExamHarness& e) { e.ClickLetter('D'); }, 4,
                     "4", ""},
        EncodingCase{"single_letter_after_radio", kFirstSingle,
                     [](ExamHarness& e) {
                         e.ClickRadio(1);
                         e.ClickLetter('B');
                     },
                     2, "2", ""},
        EncodingCase{"checks_three_then_one", kFirstMultiple,
                     [](ExamHarness& e) {
                         e.ClickCheck(3);
                         e.ClickCheck(1);
                     },
                     13, "", "13"},
        EncodingCase{"letters_a_c_d", kFirstMultiple,
                     [](ExamHarness& e) {
                         e.ClickLetter('D');
                         e.ClickLetter('A');
                         e.ClickLetter('C');
                     },
                     134, "", "134"},
        EncodingCase{"letter_twice_unticks", kFirstMultiple,
                     [](ExamHarness& e) {
                         e.ClickLetter('B');
                         e.ClickLetter('D');
                         e.ClickLetter('B');
                     },
                     4, "", "4"},
        EncodingCase{"all_unticked_withdraws", kFirstMultiple,
                     [](ExamHarness& e) {
                         e.ClickCheck(2);
                         e.ClickCheck(2);
                     },
                     0, "", ""}),
    [](const ::testing::TestParamInfo<EncodingCase>& row) { return std::string(row.param.name); });

// All three kinds of answer are stored with auto-advance off, and then each question is visited
// again. Returning to 46 re-ticks 1, 3 and 4 and clears the radios, and the unanswered 45 shows no
// boxes. Typing 2 jumps to question 2, where the wrong judge answer, code 2, checks the second
// radio.
TEST_F(NavigationTest, RestoreSelectionChecksTheStoredOptions) {
    SetAutoAdvance(false);
    exam->ClickSheet(kFirstMultiple);
    exam->ClickLetter('A');
    exam->ClickLetter('C');
    exam->ClickLetter('D');
    exam->ClickSheet(kFirstSingle);
    exam->ClickRadio(3);
    exam->ClickSheet(2);
    exam->ClickJudge(false);

    exam->ClickSheet(kFirstMultiple);
    EXPECT_EQ(exam->CheckedBoxes(), "134");
    EXPECT_EQ(exam->CheckedRadios(), "");
    exam->Click(exam->c().上一题);
    EXPECT_EQ(Current(), kFirstMultiple - 1);
    EXPECT_EQ(exam->CheckedBoxes(), "");
    exam->ClickSheet(kFirstSingle);
    EXPECT_EQ(exam->CheckedRadios(), "3");
    exam->Type("2");
    EXPECT_EQ(exam->CheckedRadios(), "2");
}

// Answering question 1 wrong auto-advances to question 2, which already holds answer 1. The screen
// must show that stored answer, not the second radio checked on question 1, and it must survive
// leaving and returning.
TEST_F(NavigationTest, AutoAdvanceRechecksTheNextAnswer) {
    exam->ClickSheet(2);
    exam->ClickJudge(true);  // answers 2, moves to 3
    ASSERT_EQ(Current(), 3);
    exam->ClickSheet(1);
    exam->ClickJudge(false);  // answers 1, moves to 2
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(Answer(2), 1);
    EXPECT_EQ(exam->CheckedRadios(), "1");
    exam->Click(exam->c().上一题);
    exam->Click(exam->c().下一题);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(exam->CheckedRadios(), "1");
}

// What is ticked after an auto-advance is added to the stored answer, so the stored
// answer must be shown: a multiple choice would otherwise lose the options ticked before.
TEST_F(NavigationTest, AutoAdvanceKeepsAMultipleChoiceAnswer) {
    // Question 46 is answered A first. Multiple choice does not auto-advance, so the test leaves
    // through the sheet, answers 45 with letter C and arrives back on 46 by auto-advance, where A
    // must already be ticked.
    exam->ClickSheet(kFirstMultiple);
    exam->ClickLetter('A');
    ASSERT_EQ(Answer(kFirstMultiple), 1);
    exam->ClickSheet(kFirstMultiple - 1);
    exam->ClickLetter('C');  // answers the last single choice, moves on
    ASSERT_EQ(Current(), kFirstMultiple);
    EXPECT_EQ(exam->CheckedBoxes(), "1");
    exam->ClickCheck(2);
    EXPECT_EQ(Answer(kFirstMultiple), 12);
    EXPECT_EQ(exam->CheckedBoxes(), "12");
}

TEST_F(NavigationTest, AutoAdvanceOffKeepsTheQuestion) {
    SetAutoAdvance(false);
    exam->ClickJudge(true);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(exam->LookOf(1), "current");
    EXPECT_EQ(exam->LookOf(2), "untouched");
}

// A separate 100-question paper: the jump box reaches question 100, and letter B there stores 2
// and checks the second radio without moving.
TEST(AutoAdvanceTest, LastQuestionOfThePaperStays) {
    ExamHarness exam(WriteBank("km1", {40, 60}));
    exam.Load();
    exam.Type("100");
    ASSERT_EQ(exam.program->CurrentQuestion, 100);
    exam.ClickLetter('B');
    EXPECT_EQ(exam.program->CurrentQuestion, 100);
    EXPECT_EQ(exam.program->Answers[99], 2);
    EXPECT_EQ(exam.CheckedRadios(), "2");
}

// Looks are read after moving away from a question: one answered and then left by next shows
// answered, and the question moved to shows current.
TEST_F(NavigationTest, SheetLooksWhileAnswering) {
    SetAutoAdvance(false);
    exam->ClickSheet(5);
    exam->ClickJudge(true);
    exam->Click(exam->c().下一题);
    EXPECT_EQ(exam->LookOf(5), "answered");
    EXPECT_EQ(exam->LookOf(6), "current");
    EXPECT_EQ(exam->LookOf(1), "plain");  // left unanswered at the first click

    // A withdrawn multiple-choice answer turns the button back to unanswered.
    exam->ClickSheet(kFirstMultiple);
    exam->ClickCheck(4);
    exam->ClickSheet(kFirstMultiple + 1);
    EXPECT_EQ(exam->LookOf(kFirstMultiple), "answered");
    exam->ClickSheet(kFirstMultiple);
    exam->ClickCheck(4);
    exam->ClickSheet(kFirstMultiple + 1);
    EXPECT_EQ(exam->LookOf(kFirstMultiple), "plain");
}

// One question of each type, then a true/false again to show that leaving a multiple choice hides
// its boxes. True/false shows two radios and the judge buttons, single choice shows four radios
// and the letters, and multiple choice shows four check boxes and the letters.
TEST_F(NavigationTest, OptionsFollowTheQuestionType) {
    const auto& w = *exam->view;
    struct Case {
        int question;
        const char* radios_shown;
        const char* boxes_shown;
        bool judges;
        bool letters;
    };
    const Case cases[] = {
        {1, "12", "", true, false},
        {kFirstSingle, "1234", "", false, true},
        {kFirstMultiple, "", "1234", false, true},
        {2, "12", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        exam->ClickSheet(c.question);
        std::string radios;
        std::string boxes;
        // Builds digit strings of the visible options, for example 12 when only the first two
        // radios show.
        for (int k = 1; k <= 4; ++k) {
            if (exam->Visible(w.OptionRadios[k - 1]))
                radios += static_cast<char>('0' + k);
            if (exam->Visible(w.OptionChecks[k - 1]))
                boxes += static_cast<char>('0' + k);
        }
        EXPECT_EQ(radios, c.radios_shown);
        EXPECT_EQ(boxes, c.boxes_shown);
        EXPECT_EQ(exam->Visible(w.JudgeButtons[0]), c.judges);
        EXPECT_EQ(exam->Visible(w.JudgeButtons[1]), c.judges);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(exam->Visible(w.LetterButtons[k]), c.letters);
        EXPECT_EQ(exam->QuestionCaption().rfind(std::to_string(c.question) + "、题目", 0), 0u);
    }
}

// The text after 题目 in the caption identifies the question, and each option radio's caption must
// read 选项, then that text, a dash and the option number.
TEST_F(NavigationTest, SingleChoiceAfterTrueFalseShowsTheNewTexts) {
    const auto& w = *exam->view;
    exam->ClickSheet(kFirstSingle);
    const std::string caption = exam->QuestionCaption();
    // find and size both count UTF-8 bytes, so the offset lands just past 题目.
    const std::string id = caption.substr(caption.find("题目") + std::string("题目").size());
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(exam->Text(w.OptionRadios[k - 1], tk::prop::kCheckCaption),
                  "选项" + id + "-" + std::to_string(k));
    }
    // Hidden options keep what an earlier question left.
    exam->ClickSheet(1);
    EXPECT_EQ(exam->Text(w.OptionRadios[2], tk::prop::kCheckCaption), "选项" + id + "-3");
    // The first radio takes the true/false text 正确 again.
    EXPECT_EQ(exam->Text(w.OptionRadios[0], tk::prop::kCheckCaption), "正确");
}

}  // namespace
}  // namespace mx::test
