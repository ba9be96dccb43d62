// The countdown while the machine's clock is set: a daylight-saving change, the user or
// network time moving it by an hour or by days. The time left follows the time that has
// passed, second by second, as it does while nobody touches the clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "engine/countdown.h"
#include "exam_harness.h"

namespace mx::test {
namespace {

struct ClockChangeCase {
    const char* name;
    const char* ksmode;
    std::int64_t exam_seconds;
    // Seconds into the exam -> how far the clock is set at that moment.
    std::map<std::int64_t, std::int64_t> shifts;
};

void PrintTo(const ClockChangeCase& row, std::ostream* out) {
    *out << row.name;
}

class ClockChangeTest : public ::testing::TestWithParam<ClockChangeCase> {};

// Every second from the start to past the deadline, a tick: the label shows the exam's
// length less the seconds passed, and nothing but the label changes.
TEST_P(ClockChangeTest, EveryTickShowsTheTimePassedNotTheClock) {
    const ClockChangeCase& c = GetParam();
    ExamHarness exam(WriteBank(c.ksmode, {20, 25, 5}));
    exam.Load();
    const DateTime deadline = exam.program->Deadline;
    ASSERT_EQ(SecondsBetween(deadline, TestNow()), c.exam_seconds);
    for (std::int64_t passed = 0; passed <= c.exam_seconds + 70; ++passed) {
        if (passed > 0)
            exam.clock.AdvanceSeconds(1);
        const auto shift = c.shifts.find(passed);
        if (shift != c.shifts.end())
            exam.clock.ShiftWallClock(shift->second);
        OnTimerTick(*exam.program);
        ASSERT_EQ(exam.LabelText(exam.c().标签时间), CountdownText(c.exam_seconds - passed))
            << passed << " seconds in, clock at " << DateTimeText(exam.clock.Now());
        ASSERT_EQ(exam.program->ExamMode, kAnswering) << passed;
    }
    EXPECT_EQ(exam.program->Deadline, deadline);
    EXPECT_EQ(exam.Int(exam.c().时钟1, tk::prop::kTimerPeriod), 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ClockChangeTest,
    ::testing::Values(
        ClockChangeCase{"unchanged", "km4", 1800, {}},
        // With 25:25 left the clock goes back an hour: read from the clock, 85:2x.
        ClockChangeCase{"autumn_back_an_hour", "km1", 2700, {{1175, -3600}}},
        // Five minutes in the clock goes forward an hour: read from the clock, -35:-xx.
        ClockChangeCase{"spring_forward_an_hour", "km4", 1800, {{300, 3600}}},
        ClockChangeCase{"at_the_first_second", "km4", 1800, {{1, 3600}}},
        ClockChangeCase{"in_the_last_second", "km4", 1800, {{1799, -3600}}},
        ClockChangeCase{"after_the_deadline", "km4", 1800, {{1830, -3600}}},
        ClockChangeCase{"set_days_ahead", "km1", 2700, {{60, 3 * 86400}}},
        ClockChangeCase{"set_a_day_back", "km4", 1800, {{10, -86400}}},
        ClockChangeCase{"set_back_and_forward_again",
                        "km1",
                        2700,
                        {{100, -86400 - 17}, {101, 86400 + 17}, {2000, 3600}, {2001, -7200}}}),
    [](const ::testing::TestParamInfo<ClockChangeCase>& row) {
        return std::string(row.param.name);
    });

// A tick comes at whatever point of the second the timer fires; the text turns over when
// the local time's second does, set clock or not.
TEST(ClockChangeBetweenTicks, TextTurnsOverWithTheLocalTimesSecond) {
    ExamHarness exam(WriteBank("km4", {20, 25, 5}));
    exam.clock.AdvanceMilliseconds(700);
    exam.Load();
    const struct {
        std::int64_t advance_ms;
        std::int64_t shift;
        const char* shown;
    } steps[] = {{299, 0, "30:0"},     {1, 0, "29:59"},   {0, 3600, "29:59"}, {999, 0, "29:59"},
                 {1, -86400, "29:58"}, {600, 0, "29:58"}, {400, 0, "29:57"}};
    for (const auto& step : steps) {
        exam.clock.AdvanceMilliseconds(step.advance_ms);
        exam.clock.ShiftWallClock(step.shift);
        OnTimerTick(*exam.program);
        EXPECT_EQ(exam.LabelText(exam.c().标签时间), step.shown);
    }
}

TEST(ClockChangeWhileSubmitting, TicksUnderTheResultBoxShowTheTimePassedThenStop) {
    ExamHarness exam(WriteBank("km4", {20, 25, 5}));
    exam.Load();
    exam.clock.AdvanceSeconds(295);
    // Only a tick while the box is open can show the time reached when it opened.
    BoxCloser closer(
        [&] {
            exam.clock.ShiftWallClock(3600);
            exam.clock.AdvanceSeconds(5);
        },
        1300);
    exam.Click(exam.c().交卷);
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(exam.LabelText(exam.c().标签时间), "25:0");
    EXPECT_EQ(exam.Int(exam.c().时钟1, tk::prop::kTimerPeriod), 0);
    EXPECT_EQ(exam.program->ExamMode, kReviewing);
}

TEST(ClockChangeAcrossPapers, ANewPaperCountsFromItsOwnStart) {
    ExamHarness exam(WriteBank("km4", {20, 25, 5}));
    exam.Load();
    exam.clock.AdvanceSeconds(100);
    exam.clock.ShiftWallClock(-2 * 86400);
    exam.SubmitAndClose();
    exam.clock.AdvanceSeconds(50);
    exam.clock.ShiftWallClock(3600);
    exam.Click(exam.c().重新出卷);
    // The deadline is the local time the clock shows now, as set.
    EXPECT_EQ(exam.program->Deadline, AddMinutes(exam.clock.Now(), 30));
    OnTimerTick(*exam.program);
    EXPECT_EQ(exam.LabelText(exam.c().标签时间), "30:0");
    exam.clock.AdvanceSeconds(1);
    exam.clock.ShiftWallClock(-3600);
    OnTimerTick(*exam.program);
    EXPECT_EQ(exam.LabelText(exam.c().标签时间), "29:59");
}

// A bank replaced by one without a profile draws no paper and keeps the deadline: the
// countdown goes on from the first paper's start.
TEST(ClockChangeAcrossPapers, AKeptDeadlineKeepsItsStart) {
    const std::string bank = WriteBank("km4", {20, 25, 5});
    ExamHarness exam(bank);
    exam.Load();
    const DateTime deadline = exam.program->Deadline;
    exam.clock.AdvanceSeconds(600);
    exam.SubmitAndClose();
    std::filesystem::rename(WriteBank("km2", {20, 25, 5}), bank);
    exam.clock.ShiftWallClock(3600);
    {
        BoxCloser closer;
        exam.Click(exam.c().重新出卷);
        ASSERT_EQ(closer.texts.size(), 1u);
    }
    ASSERT_EQ(exam.program->ProfileCode, kProfileKm4);
    EXPECT_EQ(exam.program->Deadline, deadline);
    OnTimerTick(*exam.program);
    EXPECT_EQ(exam.LabelText(exam.c().标签时间), "20:0");
}

// No profile at the start: there is no exam time to count, and the label shows the local
// time's distance from a Deadline of 0, as it always has.
TEST(ClockChangeWithoutAPaper, CountsAgainstTheLocalTime) {
    ExamHarness exam(WriteBank("km2", {20, 25, 5}));
    exam.Load();
    ASSERT_EQ(exam.program->Deadline, 0.0);
    exam.clock.ShiftWallClock(3600);
    const std::int64_t left = SecondsBetween(0.0, exam.clock.Now());
    EXPECT_EQ(SecondsLeft(*exam.program), left);
    OnTimerTick(*exam.program);
    EXPECT_EQ(exam.LabelText(exam.c().标签时间), CountdownText(left));
}

}  // namespace
}  // namespace mx::test
