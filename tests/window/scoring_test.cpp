/*
 * Checks scoring, submission, the countdown, the review screen and the explanation link by driving
 * an `ExamHarness` over a generated bank. Most tests follow the same order: write a bank, `Load`,
 * answer either through the buttons or by writing `Answers` directly, `SubmitAndClose`, then
 * inspect the review state through the toolkit. Parameterised suites pair a case struct with a
 * fixture and name each instance from its `name` field. `AddressCatcher` and `CaughtAddresses`
 * take the place of the desktop's address opener, so clicking 查看题解 records addresses instead of
 * opening them.
 */
#include <gtest/gtest.h>
#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/countdown.h"
#include "engine/scoring.h"
#include "exam_harness.h"

namespace mx::test {

// Receives the addresses the program hands to the desktop.
class AddressCatcher : public QObject {
    Q_OBJECT

  public:
    // Addresses in the order they arrived, one entry per `Open` call.
    std::vector<std::string> opened;

  public slots:
    // `QDesktopServices::setUrlHandler` calls its handler by method name through Qt's meta-object
    // system, so this has to be a slot named "Open".
    void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

namespace {

// Always returns a code different from `stored`: 1 becomes 2, and any other code becomes 1. For
// example, the multiple-choice code 134 becomes 1.
AnswerCode WrongFor(AnswerCode stored) {
    return stored == 1 ? 2 : 1;
}

// Answers question `number` through the quick-answer buttons, as a user would.
void AnswerByButtons(ExamHarness& exam, int number, AnswerCode code) {
    // The button set depends on the type stored for question `number`, not on the code.
    const std::int32_t type = exam.StoredType(number);
    if (type == kTrueFalse) {
        // Code 1 clicks the first judgement button; any other code clicks the second.
        exam.ClickJudge(code == 1);
    } else if (type == kSingleChoice) {
        // Single-choice codes 1 to 4 map to letters A to D; for example, 3 becomes 'C'.
        exam.ClickLetter(static_cast<char>('A' + code - 1));
    } else {
        // Multiple choice clicks each letter that `AnswerLetters` yields for the code, in that
        // order.
        for (const char letter : AnswerLetters(code))
            exam.ClickLetter(letter);
    }
}

// `right` counts the leading paper questions that get their stored answer; the rest get
// `WrongFor`. `score` is the expected points.
struct ScoreCase {
    const char* name;
    const char* ksmode;
    std::vector<int> bank;
    int right;
    int score;
};

class ScoreTest : public ::testing::TestWithParam<ScoreCase> {};

// Writes `Answers` directly, bypassing the buttons, so only the scoring is under test.
TEST_P(ScoreTest, ScoresAgainstTheStoredAnswers) {
    const ScoreCase& c = GetParam();
    ExamHarness exam(WriteBank(c.ksmode, c.bank));
    exam.Load();
    const int size = PaperSize(*exam.program);
    for (int n = 1; n <= size; ++n) {
        const AnswerCode stored = exam.StoredAnswer(n);
        // `Answers` is zero-based, so question n is slot n - 1.
        exam.program->Answers[n - 1] = n <= c.right ? stored : WrongFor(stored);
    }
    // `SubmitAndClose` returns the text of the result box, which `ResultMessage` builds for the
    // expected score.
    EXPECT_EQ(exam.SubmitAndClose(), ResultMessage(c.score));
    EXPECT_EQ(exam.LabelText(exam.c().本次得分), "本次得分:" + std::to_string(c.score) + "分");
}

// The cases straddle each side of the pass mark. km1 gives one point per question, so 90 right
// scores 90. km4 gives two, so 45 right scores 90 and 44 right scores 88.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ScoreTest,
    ::testing::Values(ScoreCase{"km1_ninety_passes", "km1", {40, 60}, 90, 90},
                      ScoreCase{"km1_eighty_nine_fails", "km1", {40, 60}, 89, 89},
                      ScoreCase{"km1_all", "km1", {40, 60}, 100, 100},
                      ScoreCase{"km4_forty_five_passes", "km4", {20, 25, 5}, 45, 90},
                      ScoreCase{"km4_forty_four_fails", "km4", {20, 25, 5}, 44, 88},
                      ScoreCase{"km4_none", "km4", {20, 25, 5}, 0, 0}),
    [](const ::testing::TestParamInfo<ScoreCase>& row) { return std::string(row.param.name); });

// With no answer written anywhere, the result is the fail message with 0 points.
TEST(ScoreTest, UnansweredScoresNothing) {
    ExamHarness exam(WriteBank("km4", {20, 25, 5}));
    exam.Load();
    EXPECT_EQ(exam.SubmitAndClose(), "对不起,您末通过考试,您的得分为:0分");
}

struct FullExamCase {
    const char* name;
    const char* ksmode;
    std::vector<int> bank;
    int wrong_every;  // every n-th question is answered wrongly
    const char* message;
};

class FullExamTest : public ::testing::TestWithParam<FullExamCase> {};

// Answers the whole paper through the buttons, then checks the colouring and verdict after
// submission.
TEST_P(FullExamTest, AnswerEveryQuestionThenReview) {
    const FullExamCase& c = GetParam();
    ExamHarness exam(WriteBank(c.ksmode, c.bank));
    exam.Load();
    const int size = PaperSize(*exam.program);
    for (int n = 1; n <= size; ++n) {
        // Each answer, or the 下一题 click below, must move on by exactly one question; otherwise the
        // loop would answer the wrong question.
        ASSERT_EQ(exam.program->CurrentQuestion, n);
        const AnswerCode stored = exam.StoredAnswer(n);
        // Every `wrong_every`-th question is answered wrongly. For km4 with 8, that is 8, 16, 24,
        // 32, 40 and 48: six wrong and 44 right, which makes 88 points.
        AnswerByButtons(exam, n, n % c.wrong_every == 0 ? WrongFor(stored) : stored);
        // Multiple choices do not move on by themselves.
        if (exam.program->CurrentQuestion == n && n < size)
            exam.Click(exam.c().下一题);
    }
    // Stops before the last question, which is still on screen after its answer, so its look would
    // not be "answered".
    for (int n = 1; n < size; ++n)
        EXPECT_EQ(exam.LookOf(n), "answered") << n;

    // Moves away from question 1 so the check after submission shows that review starts at
    // question 1 wherever the user was.
    exam.ClickSheet(7);
    EXPECT_EQ(exam.SubmitAndClose(), c.message);

    EXPECT_EQ(exam.program->ExamMode, kReviewing);
    EXPECT_EQ(exam.program->CurrentQuestion, 1);
    EXPECT_EQ(exam.QuestionCaption().rfind("1、", 0), 0u);
    EXPECT_EQ(exam.LookOf(1), "current");
    // Question 1 is skipped because it is the current one; every other question shows its verdict
    // colour.
    for (int n = 2; n <= size; ++n) {
        EXPECT_EQ(exam.LookOf(n), n % c.wrong_every == 0 ? "wrong" : "right") << n;
    }
    // Question 1 is never a multiple of `wrong_every` in either profile, so its verdict is the
    // right one.
    EXPECT_TRUE(exam.Visible(exam.c().答题状况));
    EXPECT_EQ(exam.LabelText(exam.c().答题状况), "恭喜您，答对了");
    // In review, leaving a question re-colours it as the submission did.
    exam.Click(exam.c().下一题);
    EXPECT_EQ(exam.LookOf(1), "right");
    // Visiting the wrong question and then leaving it for 3 forces it to be re-coloured. Question
    // 3 is right in both profiles, so the verdict label shows right again.
    exam.ClickSheet(c.wrong_every);
    exam.ClickSheet(3);
    EXPECT_EQ(exam.LookOf(c.wrong_every), "wrong");
    EXPECT_EQ(exam.LabelText(exam.c().答题状况), "恭喜您，答对了");
}

// km1: 100 questions with every tenth wrong gives 90 points and a pass; km4: 6 wrong of 50 gives
// 88 and a fail.
INSTANTIATE_TEST_SUITE_P(
    Profiles, FullExamTest,
    ::testing::Values(FullExamCase{"km1", "km1", {45, 70}, 10, "恭喜您考试过关,您的得分为:90分"},
                      FullExamCase{
                          "km4", "km4", {25, 30, 8}, 8, "对不起,您末通过考试,您的得分为:88分"}),
    [](const ::testing::TestParamInfo<FullExamCase>& row) { return std::string(row.param.name); });

TEST(SubmitTest, MessageBoxComesBeforeTheReview) {
    ExamHarness exam(WriteBank("km4", {20, 25, 5}));
    exam.Load();
    // Answering to match the stored answer is right; either judgement click moves on to the next
    // question.
    exam.ClickJudge(exam.StoredAnswer(1) == 1);  // right, moves to 2
    // The inverted comparison makes question 2 wrong, so only question 1 scores, giving 2 points
    // in km4.
    exam.ClickJudge(exam.StoredAnswer(2) != 1);  // wrong, moves to 3
    exam.ClickSheet(7);

    // Snapshot of the state taken by the callback `SubmitAndClose` runs while the result box is
    // up.
    struct Seen {
        std::int32_t mode;
        std::string score;
        std::string look1;
        std::string look2;
        std::int64_t period;
        bool submit_shown;
        bool verdict_shown;
        std::int32_t current;
    } seen{};
    const std::string message = exam.SubmitAndClose([&] {
        seen = {exam.program->ExamMode,
                exam.LabelText(exam.c().本次得分),
                exam.LookOf(1),
                exam.LookOf(2),
                exam.Int(exam.c().时钟1, tk::prop::kTimerPeriod),
                exam.Visible(exam.c().交卷),
                exam.Visible(exam.c().答题状况),
                exam.program->CurrentQuestion};
    });
    EXPECT_EQ(message, "对不起,您末通过考试,您的得分为:2分");
    // While the box is open the mode is still answering, yet the score label already holds the
    // result.
    EXPECT_EQ(seen.mode, kAnswering);
    EXPECT_EQ(seen.score, "本次得分:2分");
    EXPECT_EQ(seen.look1, "answered");
    EXPECT_EQ(seen.look2, "answered");
    // The timer keeps its 1000 period until the box closes.
    EXPECT_EQ(seen.period, 1000);
    EXPECT_TRUE(seen.submit_shown);
    EXPECT_FALSE(seen.verdict_shown);
    // The user's question, 7, is still current while the box is open.
    EXPECT_EQ(seen.current, 7);

    // Only after the box closes does review begin: the timer is stopped and the answering controls
    // are hidden.
    EXPECT_EQ(exam.program->ExamMode, kReviewing);
    EXPECT_EQ(exam.Int(exam.c().时钟1, tk::prop::kTimerPeriod), 0);
    EXPECT_FALSE(exam.Visible(exam.c().交卷));
    EXPECT_TRUE(exam.Visible(exam.c().重新出卷));
    EXPECT_TRUE(exam.Visible(exam.c().本次得分));
    EXPECT_FALSE(exam.Visible(exam.c().编辑框1));
    EXPECT_FALSE(exam.Visible(exam.c().自动下一题));
    EXPECT_EQ(exam.LookOf(1), "current");
    EXPECT_EQ(exam.LookOf(2), "wrong");
    // Question 3 was never answered, so it counts as wrong too.
    EXPECT_EQ(exam.LookOf(3), "wrong");
    EXPECT_EQ(exam.LabelText(exam.c().答题状况), "恭喜您，答对了");
}

// In the recorded calls, the part after @ follows the current question: 9 while the layout and all
// 50 looks are redrawn, then 1 once review moves to the first question.
TEST(SubmitTest, ViewCallsInOrder) {
    ExamHarness exam(WriteBank("km4", {20, 25, 5}));
    exam.Load();
    exam.ClickSheet(9);
    // Recording starts after `Load`, so set-up calls stay out; `log_looks` adds one entry per
    // sheet button.
    exam.RecordCalls();
    exam.recorder->log_looks = true;
    exam.SubmitAndClose();
    std::vector<std::string> expected = {"Layout@9"};
    for (int n = 1; n <= 50; ++n)
        expected.push_back("Look(" + std::to_string(n) + ")@9");
    for (const char* call : {"Show(0)@1", "Focus(1)@1", "Verdict(0)@1"}) {
        expected.emplace_back(call);
    }
    EXPECT_EQ(exam.recorder->calls, expected);
}

TEST(CountdownTest, TicksWhileTheResultBoxIsOpenAndStopsAfter) {
    ExamHarness exam(WriteBank("km4", {20, 25, 5}));
    exam.Load();
    // A km4 paper gives 30 minutes from the harness's fixed start time.
    const DateTime deadline = exam.program->Deadline;
    EXPECT_EQ(deadline, AddMinutes(TestNow(), 30));
    // Only a tick while the box is open can show the time set when it opened.
    BoxCloser closer([&] { exam.clock.Set(AddMinutes(deadline, -125.0 / 60.0)); }, 1300);
    exam.Click(exam.c().交卷);
    ASSERT_EQ(closer.texts.size(), 1u);
    // 125 seconds displays as minutes:seconds without padding, "2:5".
    EXPECT_EQ(exam.LabelText(exam.c().标签时间), "2:5");
    EXPECT_EQ(exam.Int(exam.c().时钟1, tk::prop::kTimerPeriod), 0);
}

// Past the deadline nothing is submitted: the display just goes negative and the timer keeps
// running.
TEST(CountdownTest, GoesOnPastTheDeadlineWithoutSubmitting) {
    ExamHarness exam(WriteBank("km4", {20, 25, 5}));
    exam.Load();
    const DateTime deadline = exam.program->Deadline;
    const struct {
        std::int64_t before_deadline;
        const char* shown;
    } cases[] = {{1800, "30:0"}, {59, "0:59"}, {0, "0:0"}, {-1, "0:-1"}, {-61, "-1:-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The clock is reset to the deadline for each case, so offsets do not add up across cases.
        exam.clock.Set(deadline);
        exam.clock.AdvanceSeconds(-c.before_deadline);
        // Calls the tick handler directly instead of waiting on the timer.
        OnTimerTick(*exam.program);
        EXPECT_EQ(exam.LabelText(exam.c().标签时间), c.shown);
        EXPECT_EQ(exam.program->ExamMode, kAnswering);
        EXPECT_EQ(exam.Int(exam.c().时钟1, tk::prop::kTimerPeriod), 1000);
    }
}

// A "km4" bank whose answers the review cases below pick from.
std::vector<Question> ReviewQuestions() {
    // 20 true/false and 25 single-choice questions, plus five multiple-choice questions with fixed
    // answers, so the verdict cases can find a known stored code.
    std::vector<Question> questions = GeneratedQuestions({20, 25, 0});
    // Each digit is an option number; as the verdict cases show, 134 reads as "ACD" and 24 as
    // "BD".
    const AnswerCode multiple[] = {24, 134, 13, 2, 1234};
    std::int64_t id = 100;
    for (const AnswerCode answer : multiple) {
        Question q;
        q.id = id++;
        q.type = std::int64_t{2};
        q.title = std::string("多选");
        q.answer = std::int64_t{answer};
        questions.push_back(q);
    }
    return questions;
}

struct VerdictCase {
    const char* name;
    std::int32_t type;
    AnswerCode stored;
    AnswerCode user;
    const char* verdict;
    // The verdict label colour as the toolkit reports it: 0xFF0000 for a right answer, 0x0000FF
    // for a wrong or missing one.
    std::int32_t colour;
    const char* correct;
    const char* look;
};

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, ShowsVerdictAndCorrectAnswer) {
    const VerdictCase& c = GetParam();
    ExamHarness exam(WriteBank("km4", 45000.0, "复习", ReviewQuestions()));
    exam.Load();
    int number = 0;
    // Takes the first paper position whose stored type and answer match the case; the ASSERT fails
    // if the paper holds none.
    for (int n = 1; n <= 50 && number == 0; ++n) {
        if (exam.StoredType(n) == c.type && exam.StoredAnswer(n) == c.stored)
            number = n;
    }
    ASSERT_NE(number, 0);
    // 0 leaves the question unanswered.
    exam.program->Answers[number - 1] = c.user;
    exam.SubmitAndClose();
    // After submission question 1 is current, so clicking `number` brings its verdict on screen.
    exam.ClickSheet(number);
    EXPECT_EQ(exam.LabelText(exam.c().答题状况), c.verdict);
    EXPECT_EQ(exam.Int(exam.c().答题状况, tk::prop::kLabelTextColour), c.colour);
    EXPECT_EQ(exam.LabelText(exam.c().对错), c.correct);
    // Leaves `number` for a different question so that its sheet button is re-coloured; if it is
    // question 1, the test goes to 2.
    exam.ClickSheet(number == 1 ? 2 : 1);
    EXPECT_EQ(exam.LookOf(number), c.look);
}

INSTANTIATE_TEST_SUITE_P(
    Review, VerdictTest,
    ::testing::Values(
        VerdictCase{"judge_right", 0, 1, 1, "恭喜您，答对了", 0xFF0000, "对", "right"},
        VerdictCase{"judge_wrong", 0, 2, 1, "遗憾，您答错了", 0x0000FF, "错", "wrong"},
        VerdictCase{"judge_unanswered", 0, 1, 0, "您没有作答", 0x0000FF, "对", "wrong"},
        VerdictCase{"single_right", 1, 3, 3, "恭喜您，答对了", 0xFF0000, "C", "right"},
        VerdictCase{"single_wrong", 1, 2, 4, "遗憾，您答错了", 0x0000FF, "B", "wrong"},
        VerdictCase{"multiple_b_d", 2, 24, 24, "恭喜您，答对了", 0xFF0000, "BD", "right"},
        VerdictCase{"multiple_missing_one", 2, 134, 13, "遗憾，您答错了", 0x0000FF, "ACD", "wrong"},
        VerdictCase{"multiple_unanswered", 2, 1234, 0, "您没有作答", 0x0000FF, "ABCD", "wrong"}),
    [](const ::testing::TestParamInfo<VerdictCase>& row) { return std::string(row.param.name); });

TEST(ReviewTest, TrueFalseShowsRadiosButNoQuickButtons) {
    ExamHarness exam(WriteBank("km4", {20, 25, 5}));
    exam.Load();
    exam.SubmitAndClose();
    const Program& p = *exam.program;
    const ExamWindow& w = *exam.view;
    // After submission question 1 is current, and in km4 it is a true/false question.
    EXPECT_EQ(p.CurrentType, kTrueFalse);
    EXPECT_TRUE(exam.Visible(w.OptionRadios[0]));
    EXPECT_TRUE(exam.Visible(w.OptionRadios[1]));
    for (int k = 0; k < 2; ++k)
        EXPECT_FALSE(exam.Visible(w.JudgeButtons[k]));
    // In a {20, 25, 5} km4 bank, positions 21 to 45 are single choice, so 30 shows four radios and
    // no letter buttons.
    exam.ClickSheet(30);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(exam.Visible(w.LetterButtons[k]));
    EXPECT_TRUE(exam.Visible(w.OptionRadios[3]));
}

struct ExplainCase {
    const char* name;
    // The null date is `std::monostate`; other dates are day counts, so 1.0 / 86400.0 is one
    // second.
    db::WriteValue explaindate;
    bool shown;
};

class ExplanationTest : public ::testing::TestWithParam<ExplainCase> {};

TEST_P(ExplanationTest, OfferedOnlyAfterTheExplainDate) {
    const ExplainCase& c = GetParam();
    std::vector<Question> questions = GeneratedQuestions({20, 25, 5});
    // Even ids get explainid 0, and such a question never offers an explanation whatever the date.
    for (Question& q : questions) {
        if (std::get<std::int64_t>(q.id) % 2 == 0)
            q.explainid = std::int64_t{0};
    }
    ExamHarness exam(WriteBank("km4", c.explaindate, "题解", questions));
    exam.Load();
    exam.SubmitAndClose();
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        exam.ClickSheet(n);
        std::int32_t explain_id = 0;
        exam.program->记录集1.Move(n - 1);
        exam.program->记录集1.ReadInt("explainid", explain_id);
        // The button shows only when the date allows it and the question has an explanation.
        const bool expected = c.shown && explain_id != 0;
        EXPECT_EQ(exam.Visible(exam.c().查看题解), expected);
        if (expected) {
            EXPECT_EQ(exam.Text(exam.c().查看题解, tk::prop::kTag),
                      "http://tiku.test/tiku/" + std::to_string(explain_id) + ".html");
        }
    }
}

// The explanation appears only when the date is strictly earlier than now; the same second already
// hides it, while a null date shows it.
INSTANTIATE_TEST_SUITE_P(
    Dates, ExplanationTest,
    ::testing::Values(ExplainCase{"null_date", std::monostate{}, true},
                      ExplainCase{"a_day_before", TestNow() - 1.0, true},
                      ExplainCase{"a_second_before", TestNow() - 1.0 / 86400.0, true},
                      ExplainCase{"same_second", TestNow(), false},
                      ExplainCase{"a_day_after", TestNow() + 1.0, false},
                      ExplainCase{"years_after", TestNow() + 3650.0, false}),
    [](const ::testing::TestParamInfo<ExplainCase>& row) { return std::string(row.param.name); });

// config.explainbase, when the bank has it, it is not empty and it makes web addresses,
// replaces the program's base; any other is refused and the program's base stands.
TEST(ExplanationTest, AddressFromTheBanksOwnBase) {
    // Accepted bases start with http or https in any case and have a host. Anything else,
    // including a leading blank, keeps the program's default base.
    const struct {
        const char* name;
        std::optional<db::WriteValue> explainbase;  // nullopt: the bank has no such column
        std::string base;
    } cases[] = {
        {"no_column", std::nullopt, "http://tiku.test"},
        {"null", db::WriteValue{std::monostate{}}, "http://tiku.test"},
        {"empty", db::WriteValue{std::string()}, "http://tiku.test"},
        {"own_site", db::WriteValue{std::string("https://exam.school.example/pages")},
         "https://exam.school.example/pages"},
        {"upper_case_scheme", db::WriteValue{std::string("HTTPS://exam.school.example")},
         "HTTPS://exam.school.example"},
        {"local_folder", db::WriteValue{std::string("file:///srv/tiku")}, "http://tiku.test"},
        {"shell", db::WriteValue{std::string("file:///bin/sh#")}, "http://tiku.test"},
        {"script", db::WriteValue{std::string("javascript:alert(1)//")}, "http://tiku.test"},
        {"share", db::WriteValue{std::string("smb://host/share")}, "http://tiku.test"},
        {"desktop_file", db::WriteValue{std::string("picture/run.desktop#")}, "http://tiku.test"},
        {"no_host", db::WriteValue{std::string("http:")}, "http://tiku.test"},
        {"blank_in_front", db::WriteValue{std::string(" https://exam.school.example")},
         "http://tiku.test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh config table; the column is added only when the case supplies a
        // value.
        db::WriteTable config = ConfigTable("km4", 40000.0, "题解");
        if (c.explainbase) {
            config.columns.push_back({"explainbase", db::WriteType::Text, 255});
            config.rows[0].push_back(*c.explainbase);
        }
        ExamHarness exam(WriteTempBank({config, ShitiTable(GeneratedQuestions({20, 25, 5}))}));
        exam.Load();
        exam.SubmitAndClose();
        exam.ClickSheet(3);
        std::int32_t explain_id = 0;
        // Record 2 is question 3, following the n - 1 indexing used above.
        exam.program->记录集1.Move(2);
        exam.program->记录集1.ReadInt("explainid", explain_id);
        ASSERT_NE(explain_id, 0);
        ASSERT_TRUE(exam.Visible(exam.c().查看题解));
        EXPECT_EQ(exam.Text(exam.c().查看题解, tk::prop::kTag),
                  c.base + "/tiku/" + std::to_string(explain_id) + ".html");
    }
}

// Catches what the toolkit would hand to the desktop while it lives, so that a test opens
// nothing even where the check it tests fails.
class CaughtAddresses {
  public:
    explicit CaughtAddresses(tk::Toolkit& toolkit) : toolkit_(toolkit) {
        // Every address the toolkit would open is collected here instead.
        toolkit_.SetAddressOpener(
            [this](const std::string& address) { opened.push_back(address); });
    }
    // Clears the opener with an empty function so later tests do not call into a destroyed object.
    ~CaughtAddresses() { toolkit_.SetAddressOpener({}); }
    // Copying is deleted because the lambda captures `this`, so a copy would leave the opener
    // writing into the original.
    CaughtAddresses(const CaughtAddresses&) = delete;
    CaughtAddresses& operator=(const CaughtAddresses&) = delete;

    std::vector<std::string> opened;

  private:
    tk::Toolkit& toolkit_;
};

// A bank whose config.explainbase in the config table is `base`, submitted, with question 3
// (which has an explanation) on screen.
std::unique_ptr<ExamHarness> ReviewWithBase(const std::string& base) {
    db::WriteTable config = ConfigTable("km4", 40000.0, "题解");
    config.columns.push_back({"explainbase", db::WriteType::Text, 255});
    // Unlike the table test above, the column is always present, so every base reaches the
    // program.
    config.rows[0].push_back(base);
    auto exam = std::make_unique<ExamHarness>(
        WriteTempBank({config, ShitiTable(GeneratedQuestions({20, 25, 5}))}));
    exam->Load();
    exam->SubmitAndClose();
    exam->ClickSheet(3);
    return exam;
}

struct RefusedBaseCase {
    const char* name;
    const char* base;
};

class RefusedBaseTest : public ::testing::TestWithParam<RefusedBaseCase> {};

// One click on 查看题解 under a bank whose base would open a file, a program or a share
// opens the program's own site, never the bank's address.
TEST_P(RefusedBaseTest, ClickOpensOnlyTheProgramsSite) {
    const std::unique_ptr<ExamHarness> exam = ReviewWithBase(GetParam().base);
    std::int32_t explain_id = 0;
    exam->program->记录集1.Move(2);
    exam->program->记录集1.ReadInt("explainid", explain_id);
    ASSERT_TRUE(exam->Visible(exam->c().查看题解));
    CaughtAddresses caught(exam->toolkit);
    exam->Click(exam->c().查看题解);
    // Exactly one address is opened, built from the program's default base.
    EXPECT_EQ(caught.opened, std::vector<std::string>{"http://tiku.test/tiku/" +
                                                      std::to_string(explain_id) + ".html"});
}

// ... and when the program's own base is no web address either, the click opens nothing.
TEST_P(RefusedBaseTest, ClickOpensNothingWithoutAWebBase) {
    const std::unique_ptr<ExamHarness> exam = ReviewWithBase(GetParam().base);
    // Sets the program's own base to the refused one. Visiting 4 and then 3 redraws question 3, so
    // its tag is rebuilt with that base.
    exam->program->explain_base = GetParam().base;
    exam->ClickSheet(4);
    exam->ClickSheet(3);
    ASSERT_TRUE(exam->Visible(exam->c().查看题解));
    CaughtAddresses caught(exam->toolkit);
    exam->Click(exam->c().查看题解);
    // The streamed `front()` runs only when the expectation fails, which means the vector is
    // non-empty.
    EXPECT_TRUE(caught.opened.empty()) << caught.opened.front();
}

// Each base is refused for either having no web scheme, lacking a host, or carrying a line break
// before a second address.
INSTANTIATE_TEST_SUITE_P(
    Bases, RefusedBaseTest,
    ::testing::Values(RefusedBaseCase{"shell", "file:///bin/sh#"},
                      RefusedBaseCase{"script", "javascript:alert(1)//"},
                      RefusedBaseCase{"share", "smb://host/share"},
                      RefusedBaseCase{"page_data", "data:text/html,x"},
                      RefusedBaseCase{"desktop_file_in_pictures", "picture/run.desktop#"},
                      RefusedBaseCase{"no_host", "http:"},
                      RefusedBaseCase{"line_break", "http://tiku.school.example\nfile:///bin/sh#"}),
    [](const ::testing::TestParamInfo<RefusedBaseCase>& row) {
        return std::string(row.param.name);
    });

// Whatever put an address into the tag, the click hands the desktop only a web page.
TEST(ExplanationTest, ClickOpensNoAddressOfAnotherKind) {
    // 40000.0 is well before the harness's start time, so question 1 offers its explanation after
    // submission.
    ExamHarness exam(WriteBank("km4", {20, 25, 5}, 40000.0));
    exam.Load();
    exam.SubmitAndClose();
    ASSERT_TRUE(exam.Visible(exam.c().查看题解));
    CaughtAddresses caught(exam.toolkit);
    // Writing the tag directly tests the check made at click time, separate from how the tag was
    // built.
    for (const char* address : {"file:///bin/sh", "picture/run.desktop", "smb://host/share"}) {
        exam.toolkit.SetText(exam.c().查看题解, tk::prop::kTag, address);
        exam.Click(exam.c().查看题解);
    }
    EXPECT_TRUE(caught.opened.empty()) << caught.opened.front();
    exam.toolkit.SetText(exam.c().查看题解, tk::prop::kTag, "HTTPS://tiku.test/tiku/1.html");
    exam.Click(exam.c().查看题解);
    // The upper-case scheme is accepted but handed on in lower case.
    EXPECT_EQ(caught.opened, std::vector<std::string>{"https://tiku.test/tiku/1.html"});
}

TEST(ExplanationTest, ClickOpensTheAddress) {
    AddressCatcher catcher;
    // Routes http through Qt's own desktop services to `catcher`; the handler is removed again
    // before the assertions, so it does not outlive this test.
    QDesktopServices::setUrlHandler("http", &catcher, "Open");
    ExamHarness exam(WriteBank("km4", {20, 25, 5}, 40000.0));
    exam.Load();
    exam.SubmitAndClose();
    const std::string address = exam.Text(exam.c().查看题解, tk::prop::kTag);
    exam.Click(exam.c().查看题解);
    QDesktopServices::unsetUrlHandler("http");
    ASSERT_EQ(catcher.opened.size(), 1u);
    EXPECT_EQ(catcher.opened[0], address);
}

TEST(StartNewPaperTest, FreshPaperAnsweringAgain) {
    ExamHarness exam(WriteBank("km4", {20, 25, 5}));
    exam.Load();
    exam.ClickJudge(true);
    exam.ClickJudge(false);
    exam.SubmitAndClose();
    exam.ClickSheet(9);
    // Moves the clock on 10 minutes, so the new deadline can be told apart from the first one.
    exam.clock.AdvanceSeconds(600);
    exam.RecordCalls();
    exam.recorder->log_looks = true;
    exam.Click(exam.c().重新出卷);

    std::vector<std::string> expected;
    for (int n = 1; n <= 50; ++n)
        expected.push_back("Look(" + std::to_string(n) + ")@9");
    // Here the @ part shows that the looks and `Show` still run at 9, while `Focus` and `Layout`
    // follow the move to question 1.
    for (const char* call : {"Show(0)@9", "Focus(1)@1", "Layout@1"}) {
        expected.emplace_back(call);
    }
    EXPECT_EQ(exam.recorder->calls, expected);

    const Program& p = *exam.program;
    const ExamWindow& w = *exam.view;
    // Three reseeds at load and three more for the new paper.
    EXPECT_EQ(exam.random.reseeds, 6);
    EXPECT_EQ(p.Deadline, AddMinutes(exam.clock.Now(), 30));
    EXPECT_EQ(p.ExamMode, kAnswering);
    EXPECT_EQ(p.CurrentQuestion, 1);
    // All 100 answer slots are cleared, not just the 50 on this paper.
    for (int n = 1; n <= 100; ++n)
        EXPECT_EQ(p.Answers[n - 1], 0) << n;
    EXPECT_EQ(exam.LookOf(1), "current");
    for (int n = 2; n <= 50; ++n)
        EXPECT_EQ(exam.LookOf(n), "plain") << n;
    EXPECT_EQ(exam.Int(exam.c().时钟1, tk::prop::kTimerPeriod), 1000);
    EXPECT_TRUE(exam.Visible(exam.c().交卷));
    EXPECT_FALSE(exam.Visible(exam.c().答题状况));
    // Question 1 was drawn while the mode was still Reviewing, so its judgement buttons
    // stay hidden until the user moves; the two radio buttons still answer it.
    EXPECT_FALSE(exam.Visible(w.JudgeButtons[0]));
    EXPECT_TRUE(exam.Visible(w.OptionRadios[0]));
    exam.Click(exam.c().下一题);
    EXPECT_TRUE(exam.Visible(w.JudgeButtons[0]));
}

}  // namespace
}  // namespace mx::test

#include "scoring_test.moc"
