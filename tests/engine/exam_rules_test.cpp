// The exam rules driven with no window: navigation, answers, submission, a new paper and the
// countdown, over real banks, with a view that records what the rules ask of the window.
// The orders of calls are those the real window's tests pin.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/countdown.h"
#include "engine/load_paper.h"
#include "engine/navigation.h"
#include "engine/scoring.h"
#include "recording_view.h"
#include "support/bank_fixture.h"

namespace mx::test {
namespace {

using Calls = std::vector<std::string>;

// A "km4" paper of such a bank: questions 1-20 true/false, 21-45 single, 46-50 multiple.
constexpr int kFirstSingle = 21;
constexpr int kFirstMultiple = 46;

// Each test writes a fresh bank to a temporary file through this helper, and ExamRun then uses
// that file's folder as the program's directory.
std::string Bank(const std::string& ksmode, const std::vector<int>& counts,
                 db::WriteValue explaindate = 45000.0) {
    return WriteTempBank({ConfigTable(ksmode, std::move(explaindate), "模拟考试"),
                          ShitiTable(GeneratedQuestions(counts))});
}

// The user's moves, as the window's controls raise them.
void Tick(ExamRun& run, int option) {
    // The box is flipped before RecordChecks, so the rules read the boxes through OptionTicked as
    // the user left them, as after a real click. The option is 1-based, from 1 to 4.
    run.view->ticked[static_cast<std::size_t>(option - 1)] =
        !run.view->ticked[static_cast<std::size_t>(option - 1)];
    RecordChecks(*run.program);
}

TEST(EngineWithoutWindowTest, NeedsNoApplication) {
    // Linked without Qt, the rules run here with no QApplication; the set-up asks the view
    // for the title, the countdown, the layout and question 1, in the window's order.
    ExamRun run(Bank("km4", {25, 30, 6}));
    run.SetUp();
    // The @ suffix shows that CurrentQuestion is 0 while the paper loads and becomes 1 between the
    // focus of button 1 and the countdown.
    EXPECT_EQ(run.view->calls, (Calls{"Title(模拟考试)@0", "TwoRows@0", "Focus(1)@0",
                                      "Tick(1000)@1", "Layout@1", "Show(0)@1"}));
    EXPECT_EQ(run.program->CurrentQuestion, 1);
    // rfind with position 0 tests only whether the title starts with the prefix.
    EXPECT_EQ(run.view->question.title.rfind("题目", 0), 0u) << run.view->question.title;
    EXPECT_TRUE(run.view->answering);
}

// One row per user action: the question on screen first, whether the paper was submitted, the
// action, and the exact view calls it must cause.
struct OrderCase {
    const char* name;
    int start;       // the question on screen before the action
    bool reviewing;  // submitted first
    std::function<void(ExamRun&)> act;
    // Empty means the action must leave the question view and the answer sheet untouched.
    Calls calls;
};

class EngineOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(EngineOrderTest, ViewCallsInOrder) {
    const OrderCase& c = GetParam();
    ExamRun run(Bank("km4", {25, 30, 6}));
    run.SetUp();
    // Submitting before moving to the start means the reviewing rows act in review mode, where
    // every move also asks for a verdict.
    if (c.reviewing)
        run.Submit();
    // Every row reaches its start question by the same sheet click, then clears the log so only
    // the action's own calls are compared.
    SelectFromSheet(*run.program, std::to_string(c.start));
    run.view->view_calls.clear();
    c.act(run);
    EXPECT_EQ(run.view->view_calls, c.calls);
}

// Show takes a 0-based position; Focus and Restore take 1-based numbers. From question 5, next
// gives Focus(6)@5 while 5 is still current, then Show(5)@6 for question 6, then Restore(6). A
// sheet click shows the question before focusing it, while next, previous and the jump box focus
// first. A letter or a tick on a multiple-choice question only changes boxes, so it causes no view
// call.
INSTANTIATE_TEST_SUITE_P(
    Operations, EngineOrderTest,
    ::testing::Values(
        OrderCase{"sheet_click",
                  1,
                  false,
                  [](ExamRun& r) { SelectFromSheet(*r.program, "37"); },
                  {"Show(36)@1", "Focus(37)@1", "Restore(37)@37"}},
        OrderCase{"sheet_click_reviewing",
                  1,
                  true,
                  [](ExamRun& r) { SelectFromSheet(*r.program, "37"); },
                  {"Show(36)@1", "Focus(37)@1", "Restore(37)@37", "Verdict(36)@37"}},
        OrderCase{"next",
                  5,
                  false,
                  [](ExamRun& r) { GoNext(*r.program); },
                  {"Focus(6)@5", "Show(5)@6", "Restore(6)@6"}},
        OrderCase{"next_reviewing",
                  5,
                  true,
                  [](ExamRun& r) { GoNext(*r.program); },
                  {"Focus(6)@5", "Show(5)@6", "Restore(6)@6", "Verdict(5)@6"}},
        OrderCase{"previous",
                  5,
                  false,
                  [](ExamRun& r) { GoPrevious(*r.program); },
                  {"Focus(4)@5", "Show(3)@4", "Restore(4)@4"}},
        OrderCase{"previous_reviewing",
                  5,
                  true,
                  [](ExamRun& r) { GoPrevious(*r.program); },
                  {"Focus(4)@5", "Show(3)@4", "Restore(4)@4", "Verdict(3)@4"}},
        OrderCase{"jump_box",
                  5,
                  false,
                  [](ExamRun& r) { JumpTo(*r.program, "9"); },
                  {"Focus(9)@5", "Show(8)@9", "Restore(9)@9"}},
        OrderCase{"judge_advances_and_restores",
                  5,
                  false,
                  [](ExamRun& r) { RecordJudge(*r.program, "正确"); },
                  {"Focus(6)@5", "Show(5)@6", "Restore(6)@6"}},
        OrderCase{"radio_advances_and_restores",
                  5,
                  false,
                  [](ExamRun& r) { RecordRadio(*r.program, "2"); },
                  {"Focus(6)@5", "Show(5)@6", "Restore(6)@6"}},
        OrderCase{"letter_single_advances",
                  kFirstSingle,
                  false,
                  [](ExamRun& r) { RecordLetter(*r.program, "C"); },
                  {"Focus(22)@21", "Show(21)@22", "Restore(22)@22"}},
        OrderCase{"letter_multiple_stays",
                  kFirstMultiple,
                  false,
                  [](ExamRun& r) { RecordLetter(*r.program, "C"); },
                  {}},
        OrderCase{"check_box_stays", kFirstMultiple, false, [](ExamRun& r) { Tick(r, 2); }, {}},
        OrderCase{"last_answer_stays", 50, false, [](ExamRun& r) { Tick(r, 1); }, {}},
        OrderCase{
            "next_on_last_does_nothing", 50, false, [](ExamRun& r) { GoNext(*r.program); }, {}},
        OrderCase{"previous_on_first_does_nothing",
                  1,
                  false,
                  [](ExamRun& r) { GoPrevious(*r.program); },
                  {}},
        OrderCase{"jump_past_paper_does_nothing",
                  1,
                  false,
                  [](ExamRun& r) { JumpTo(*r.program, "51"); },
                  {}},
        OrderCase{"auto_advance_off_stays",
                  5,
                  false,
                  [](ExamRun& r) {
                      // With auto-advance off, a true/false answer is stored but the view stays on
                      // question 5 with no call at all.
                      r.view->auto_advance = false;
                      RecordJudge(*r.program, "错误");
                  },
                  {}},
        OrderCase{"answers_ignored_in_review",
                  5,
                  true,
                  [](ExamRun& r) { RecordJudge(*r.program, "正确"); },
                  {}}),
    [](const ::testing::TestParamInfo<OrderCase>& row) { return std::string(row.param.name); });

struct EncodingCase {
    const char* name;
    int question;
    std::function<void(ExamRun&)> act;
    // 1 to 4 for a single choice. A multiple choice stores its ticked boxes as digits in box
    // order, and 0 means unanswered.
    AnswerCode answer;
    std::array<bool, 4> radios;  // on screen afterwards
    std::array<bool, 4> ticked;
};

class EngineAnswerTest : public ::testing::TestWithParam<EncodingCase> {};

// The code stored for what the user did, and the option controls as the rules leave them.
TEST_P(EngineAnswerTest, StoresTheCode) {
    const EncodingCase& c = GetParam();
    ExamRun run(Bank("km4", {25, 30, 6}));
    run.SetUp();
    // Auto-advance is off so the view stays on the question and the stored code and the boxes can
    // be read there. The check on CurrentQuestion then proves no move happened.
    run.view->auto_advance = false;
    SelectFromSheet(*run.program, std::to_string(c.question));
    c.act(run);
    // Answers is indexed from 0, so question n is Answers[n - 1].
    EXPECT_EQ(run.program->Answers[c.question - 1], c.answer);
    EXPECT_EQ(run.program->CurrentQuestion, c.question);
    EXPECT_EQ(run.view->radios, c.radios);
    EXPECT_EQ(run.view->ticked, c.ticked);
}

constexpr std::array<bool, 4> kNone{};

// A radio answer given by its tag stores 2 yet leaves the radios untouched, so the rules do not
// set the radio the user clicked. A judge answer or a letter does set its radio. E has no option,
// so it stores 0 and sets no radio.
INSTANTIATE_TEST_SUITE_P(
    Controls, EngineAnswerTest,
    ::testing::Values(EncodingCase{"judge_right",
                                   1,
                                   [](ExamRun& r) { RecordJudge(*r.program, "正确"); },
                                   1,
                                   {true, false, false, false},
                                   kNone},
                      EncodingCase{"judge_wrong",
                                   1,
                                   [](ExamRun& r) { RecordJudge(*r.program, "错误"); },
                                   2,
                                   {false, true, false, false},
                                   kNone},
                      EncodingCase{"radio_by_tag", 1,
                                   [](ExamRun& r) { RecordRadio(*r.program, "2"); }, 2, kNone,
                                   kNone},
                      EncodingCase{"single_letter",
                                   kFirstSingle,
                                   [](ExamRun& r) { RecordLetter(*r.program, "D"); },
                                   4,
                                   {false, false, false, true},
                                   kNone},
                      EncodingCase{"single_letter_of_no_option", kFirstSingle,
                                   [](ExamRun& r) { RecordLetter(*r.program, "E"); }, 0, kNone,
                                   kNone},
                      EncodingCase{"checks_three_then_one",
                                   kFirstMultiple,
                                   [](ExamRun& r) {
                                       // Ticking 3 before 1 still stores 13, because the digits
                                       // follow box order, not click order.
                                       Tick(r, 3);
                                       Tick(r, 1);
                                   },
                                   13,
                                   kNone,
                                   {true, false, true, false}},
                      EncodingCase{"letters_a_c_d",
                                   kFirstMultiple,
                                   [](ExamRun& r) {
                                       // Typing D, A and then C ticks boxes 4, 1 and 3, which are
                                       // stored as 134.
                                       RecordLetter(*r.program, "D");
                                       RecordLetter(*r.program, "A");
                                       RecordLetter(*r.program, "C");
                                   },
                                   134,
                                   kNone,
                                   {true, false, true, true}},
                      EncodingCase{"letter_twice_unticks",
                                   kFirstMultiple,
                                   [](ExamRun& r) {
                                       // Typing B a second time unticks box 2, leaving only D,
                                       // which is stored as 4.
                                       RecordLetter(*r.program, "B");
                                       RecordLetter(*r.program, "D");
                                       RecordLetter(*r.program, "B");
                                   },
                                   4,
                                   kNone,
                                   {false, false, false, true}},
                      EncodingCase{"all_unticked_withdraws", kFirstMultiple,
                                   [](ExamRun& r) {
                                       // Unticking the only ticked box leaves none, which stores
                                       // 0, the same as never answering.
                                       Tick(r, 2);
                                       Tick(r, 2);
                                   },
                                   0, kNone, kNone}),
    [](const ::testing::TestParamInfo<EncodingCase>& row) { return std::string(row.param.name); });

TEST(EngineSubmitTest, ScoresThenAnnouncesThenReviews) {
    ExamRun run(Bank("km4", {20, 25, 5}));
    run.SetUp();
    // Questions 1-45 right, 46-50 wrong: 90 points at two a question.
    for (int n = 1; n <= 50; ++n)
        run.program->Answers[n - 1] = n <= 45 ? run.StoredAnswerOf(n) : 9;
    // Starting on question 9 shows which calls come before review returns the view to question 1.
    SelectFromSheet(*run.program, "9");
    run.view->calls.clear();
    run.Submit();
    // After the score and the message, the layout switches, the tick period is set to 0, every
    // sheet button gets its look, and then question 1 is shown, focused and given its verdict.
    Calls expected = {"Score(本次得分:90分)@9", "Message(恭喜您考试过关,您的得分为:90分)@9",
                      "Layout@9", "Tick(0)@9"};
    for (int n = 1; n <= 50; ++n)
        expected.push_back("Look(" + std::to_string(n) + ")@9");
    for (const char* call : {"Show(0)@1", "Focus(1)@1", "Verdict(0)@1"})
        expected.emplace_back(call);
    EXPECT_EQ(run.view->calls, expected);
    EXPECT_EQ(run.program->ExamMode, kReviewing);
    EXPECT_FALSE(run.view->answering);
    // looks[44] is button 45, the last right answer, and looks[45] is button 46, the first wrong
    // one. Button 1 ends as Current because its focus comes after the looks.
    EXPECT_EQ(run.view->looks[44], SheetLook::Right);
    EXPECT_EQ(run.view->looks[45], SheetLook::Wrong);
    EXPECT_EQ(run.view->looks[0], SheetLook::Current);
}

// A "km1" paper of fifty on the sheet of a first "km4" paper: the questions past the sheet
// are never scored, and only the sheet's buttons are marked.
TEST(EngineSubmitTest, OnlyTheSheetIsScoredAndMarked) {
    ExamRun run(Bank("km1", {40, 60, 0}));
    // Repeats SetUp by hand so SheetSize can be forced to 50 between loading and submitting. The
    // focus, countdown and first show are skipped.
    run.program->Answers = CheckedArray<AnswerCode>(100);
    LoadPaper(*run.program);
    run.program->SheetSize = 50;
    for (int n = 1; n <= 100; ++n)
        run.program->Answers[n - 1] = run.StoredAnswerOf(n);
    run.program->CurrentQuestion = 1;
    run.program->ExamMode = kAnswering;
    run.view->calls.clear();
    run.Submit();
    // All 100 answers are right, yet both the caption and the 50 Look calls stop at SheetSize.
    EXPECT_EQ(run.view->calls.front(), "Score(本次得分:50分)@1");
    int marked = 0;
    for (const std::string& call : run.view->calls)
        marked += call.rfind("Look(", 0) == 0 ? 1 : 0;
    EXPECT_EQ(marked, 50);
}

struct VerdictCase {
    const char* name;
    int question;       // 1-based, of a km4 paper of the default bank
    int answer_offset;  // 0: the stored answer; 1: a wrong one; -1: none
    db::WriteValue explaindate;
    bool right;
    bool answered;
    bool explanation;
};

class EngineVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(EngineVerdictTest, SaysWhatTheReviewShows) {
    const VerdictCase& c = GetParam();
    ExamRun run(Bank("km4", {20, 25, 5}, c.explaindate));
    run.SetUp();
    const AnswerCode stored = run.StoredAnswerOf(c.question);
    // A wrong answer is the stored one plus 10, for example 1 becomes 11, which never equals the
    // stored answer. An offset of -1 stores 0, as unanswered.
    run.program->Answers[c.question - 1] = c.answer_offset < 0    ? 0
                                           : c.answer_offset == 0 ? stored
                                                                  : stored + 10;
    run.Submit();
    // Selecting after submitting puts that question's verdict in view->verdict.
    SelectFromSheet(*run.program, std::to_string(c.question));
    const Verdict& v = run.view->verdict;
    EXPECT_EQ(v.right, c.right);
    EXPECT_EQ(v.answered, c.answered);
    const std::int32_t type = run.TypeOf(c.question);
    // A true/false verdict gives the right answer as text; the other types give it as letters.
    EXPECT_EQ(v.correct, type == kTrueFalse ? JudgementText(stored) : AnswerLetters(stored));
    EXPECT_EQ(v.explanation.has_value(), c.explanation);
    if (v.explanation) {
        // The address is the base given in ExamRun followed by /tiku/, the question's explainid
        // and .html.
        EXPECT_EQ(*v.explanation, "http://tiku.test/tiku/" +
                                      std::to_string(run.StoredExplainId(c.question)) + ".html");
    }
}

// An unanswered multiple choice is neither right nor answered, yet it still gets its explanation.
INSTANTIATE_TEST_SUITE_P(
    Reviews, EngineVerdictTest,
    ::testing::Values(
        // 45000 is 2023-03-15, before "now": the explanations are open.
        VerdictCase{"true_false_right", 1, 0, 45000.0, true, true, true},
        VerdictCase{"single_wrong", kFirstSingle, 1, 45000.0, false, true, true},
        VerdictCase{"multiple_unanswered", kFirstMultiple, -1, 45000.0, false, false, true},
        // 46000 is 2025-12-09, after "now": no explanation yet.
        VerdictCase{"explanations_not_yet_open", 1, 0, 46000.0, true, true, false}),
    [](const ::testing::TestParamInfo<VerdictCase>& row) { return std::string(row.param.name); });

TEST(EngineNewPaperTest, ResetsAndAnswersAgain) {
    ExamRun run(Bank("km4", {20, 25, 5}));
    run.SetUp();
    // Question 1 is answered first, so the new paper has something to clear.
    RecordJudge(*run.program, "正确");
    run.Submit();
    SelectFromSheet(*run.program, "9");
    run.view->calls.clear();
    run.view->view_calls.clear();
    // With log_looks set, the sheet's resetting looks show up among view_calls.
    run.view->log_looks = true;
    StartNewPaper(*run.program);
    // All 50 looks and the first show happen while question 9 is still current. Only then do the
    // focus and the layout move to question 1.
    Calls expected;
    for (int n = 1; n <= 50; ++n)
        expected.push_back("Look(" + std::to_string(n) + ")@9");
    for (const char* call : {"Show(0)@9", "Focus(1)@1", "Layout@1"})
        expected.emplace_back(call);
    EXPECT_EQ(run.view->view_calls, expected);
    // The paper is read again (title and window first), the countdown restarted last.
    EXPECT_EQ(run.view->calls.front(), "Title(模拟考试)@9");
    EXPECT_EQ(run.view->calls.back(), "Tick(1000)@1");
    EXPECT_EQ(run.program->ExamMode, kAnswering);
    // All 100 slots are cleared, not only the 50 on the sheet.
    for (int n = 1; n <= 100; ++n)
        EXPECT_EQ(run.program->Answers[n - 1], 0) << n;
}

TEST(EngineCountdownTest, ShowsTheTimeLeftOnEachTick) {
    ExamRun run(Bank("km4", {20, 25, 5}));
    run.SetUp();
    run.view->calls.clear();
    // The first tick, with no time passed, shows km4's full 30 minutes. Seconds are not padded, so
    // it reads 30:0.
    OnTimerTick(*run.program);
    // After 125 seconds, 30:00 less 2:05 leaves 27:55.
    run.clock.AdvanceSeconds(125);
    OnTimerTick(*run.program);
    // Setting the clock an hour on moves nothing: the countdown runs on the steady clock.
    run.clock.ShiftWallClock(3600);
    OnTimerTick(*run.program);
    EXPECT_EQ(run.view->calls, (Calls{"Time(30:0)@1", "Time(27:55)@1", "Time(27:55)@1"}));
}

TEST(EngineLoadPaperTest, UnknownProfileIsSaidAndMissingBankIsTheDatabasesBox) {
    ExamRun unknown(Bank("km9", {20, 25, 5}));
    unknown.SetUp();
    // An unknown profile is reported in a message right after the title, and no database error is
    // raised.
    EXPECT_EQ(unknown.view->calls[1], "Message(" + UnknownProfileMessage("km9") + ")@0");
    EXPECT_TRUE(unknown.view->errors.empty());

    // The path names a file that does not exist in a fresh folder. The first call is then the
    // error for the config query, with code Missing.
    ExamRun missing(MakeTempDir() + "/data.mdb");
    missing.SetUp();
    ASSERT_EQ(missing.view->errors.size(), 1u);
    EXPECT_EQ(missing.view->errors[0].code, db::DbErrc::Missing);
    EXPECT_EQ(missing.view->calls[0], "DbError(select * from config)@0");
}

TEST(EngineExplanationTest, OpensOnlyWebPages) {
    ExamRun run(Bank("km4", {20, 25, 5}));
    run.SetUp();
    // A file address, a relative path and an smb share are each refused. Only the HTTPS address is
    // opened, even with its scheme in capitals.
    for (const char* address : {"file:///bin/sh", "picture/run.desktop", "smb://host/share",
                                "HTTPS://tiku.test/tiku/1.html"}) {
        run.view->explanation_address = address;
        OpenExplanation(*run.program);
    }
    Calls opened;
    // Only the Open calls are kept, so other logging does not affect the comparison.
    for (const std::string& call : run.view->calls) {
        if (call.rfind("Open(", 0) == 0)
            opened.push_back(call);
    }
    EXPECT_EQ(opened, Calls{"Open(HTTPS://tiku.test/tiku/1.html)@1"});
}

}  // namespace
}  // namespace mx::test
