/*
 * Tests date-time arithmetic in which a DateTime counts days from 1899-12-30, with the time of day
 * as a fraction. MakeDateTime, SplitDateTime and the CivilFromDays/DaysFromCivil pair are checked
 * as inverses of each other. DateTimeText, AddMinutes, SecondsBetween and IsBefore are checked on
 * both sides of the epoch, where a negative value's fraction still counts forward from midnight.
 * SystemClock and FixedClock give ClockReadings that pair the local time with a steady millisecond
 * count. WholeSecondsBetween must count seconds as the local time turns them over, whatever the
 * clocks are set to.
 */
#include "core/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace mx {
namespace {

TEST(MakeDateTime, CountsDaysFromTheOleEpoch) {
    // 1900-01-01 is 2 because day 0 is 1899-12-30. 1900-03-01 is 61: 2 + 31 days of January + 28
    // of February, with no leap day in 1900. Month 13 of 2023, December 32 and hour 24 of December
    // 31 all carry over to 45292, the first of January 2024.
    const struct {
        const char* name;
        CivilTime civil;
        DateTime value;
    } cases[] = {
        {"epoch", {1899, 12, 30, 0, 0, 0}, 0.0},
        {"1900-01-01", {1900, 1, 1, 0, 0, 0}, 2.0},
        {"1900-03-01", {1900, 3, 1, 0, 0, 0}, 61.0},
        {"leap day 2000", {2000, 2, 29, 0, 0, 0}, 36585.0},
        {"2024-01-01", {2024, 1, 1, 0, 0, 0}, 45292.0},
        {"noon", {2024, 1, 1, 12, 0, 0}, 45292.5},
        {"six in the morning of day 0", {1899, 12, 30, 6, 0, 0}, 0.25},
        {"day before the epoch", {1899, 12, 29, 0, 0, 0}, -1.0},
        // Before day 0 the fraction still counts forward from midnight.
        {"six in the morning before the epoch", {1899, 12, 29, 6, 0, 0}, -1.25},
        {"evening before the epoch", {1899, 12, 29, 18, 0, 0}, -1.75},
        {"1800-01-01", {1800, 1, 1, 0, 0, 0}, -36522.0},
        {"first OLE day", {100, 1, 1, 0, 0, 0}, -657434.0},
        {"last OLE day", {9999, 12, 31, 0, 0, 0}, 2958465.0},
        {"month carries over", {2023, 13, 1, 0, 0, 0}, 45292.0},
        {"day carries over", {2023, 12, 32, 0, 0, 0}, 45292.0},
        {"hours carry over", {2023, 12, 31, 24, 0, 0}, 45292.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CivilTime& t = c.civil;
        // EXPECT_EQ compares the doubles exactly; quarter and half days are exact in binary, so
        // every expected value here is exact.
        EXPECT_EQ(MakeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second), c.value);
    }
}

TEST(MakeDateTime, WholeSecondsMatchTheDayFraction) {
    // 45418 is 2024-01-01 (45292) plus 126 days, which reaches May 6 in a leap year. The fraction
    // is compared to the last bit, so MakeDateTime must give exactly (h*3600 + m*60 + s) / 86400
    // for whole seconds.
    EXPECT_EQ(MakeDateTime(2024, 5, 6, 7, 8, 9), 45418.0 + (7 * 3600 + 8 * 60 + 9) / 86400.0);
}

TEST(CivilFromDays, InvertsDaysFromCivil) {
    // Every day of four centuries on both sides of the epoch, leap rules included.
    for (std::int64_t days = -80000; days <= 80000; ++days) {
        // ASSERT stops at the first failing day, so a broken leap rule reports that one day
        // instead of thousands of failures.
        const CivilTime civil = CivilFromDays(days);
        ASSERT_EQ(DaysFromCivil(civil.year, civil.month, civil.day), days) << days;
        ASSERT_GE(civil.month, 1);
        ASSERT_LE(civil.month, 12);
        ASSERT_GE(civil.day, 1);
        ASSERT_LE(civil.day, 31);
    }
    // 36585 must split into February 29 of 2000, a leap year because it is divisible by 400.
    const CivilTime leap = CivilFromDays(36585);
    EXPECT_EQ(leap.year, 2000);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
}

TEST(CivilFromDays, ReachesFarPastTheCalendarTypesOfTheLibrary) {
    // Saturated date-times lie millions of years out, beyond std::chrono::year; the
    // calendar repeats every 400 years (146097 days), and so must the dates.
    const struct {
        const char* name;
        CivilTime date;
    } cases[] = {
        {"year 0", {0, 3, 1}},
        {"before year 0", {-1, 12, 31}},
        {"far before", {-5000000, 2, 29}},
        {"past 32767", {40000, 1, 1}},
        {"far after", {27000000, 12, 31}},
    };
    // -5000000 is a multiple of 400, so its February has a 29th. Adding 400 years must add exactly
    // 146097 days even for year 0 and for negative years.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t days = DaysFromCivil(c.date.year, c.date.month, c.date.day);
        EXPECT_EQ(DaysFromCivil(c.date.year + 400, c.date.month, c.date.day), days + 146097);
        const CivilTime back = CivilFromDays(days);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
    }
}

TEST(SplitDateTime, ReturnsWhatMakeDateTimeTook) {
    // The times include 23:59:59 on both sides of the epoch and one second past midnight on day 0
    // and in year 100, where turning the fraction back into whole seconds could tip into the next
    // second or day.
    const CivilTime times[] = {
        {2024, 1, 1, 0, 0, 0},   {2024, 1, 1, 23, 59, 59},   {1899, 12, 29, 6, 0, 0},
        {1899, 12, 30, 0, 0, 1}, {1899, 12, 29, 23, 59, 59}, {1850, 7, 4, 13, 14, 15},
        {100, 1, 1, 0, 0, 1},    {9999, 12, 31, 23, 59, 59},
    };
    for (const auto& t : times) {
        // The trace gives the time as DateTimeText writes it, so a failure names the time that was
        // split.
        SCOPED_TRACE(
            DateTimeText(MakeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second)));
        const CivilTime back =
            SplitDateTime(MakeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second));
        EXPECT_EQ(back.year, t.year);
        EXPECT_EQ(back.month, t.month);
        EXPECT_EQ(back.day, t.day);
        EXPECT_EQ(back.hour, t.hour);
        EXPECT_EQ(back.minute, t.minute);
        EXPECT_EQ(back.second, t.second);
    }
}

TEST(DateTimeText, WritesDateAndTimeOfDay) {
    // A whole-day value writes the date alone. -0.25 has day part 0, so it writes 06:00 of
    // 1899-12-30. Fractions round to the nearest second, so 86399.6 seconds rounds to the next
    // midnight and is written as the bare next date. NaN and infinity give an empty text.
    const struct {
        const char* name;
        DateTime value;
        std::string text;
    } cases[] = {
        {"epoch", 0.0, "1899-12-30"},
        {"midnight gives the date alone", 45292.0, "2024-01-01"},
        {"noon", 45292.5, "2024-01-01 12:00:00"},
        {"one second", MakeDateTime(2024, 1, 1, 0, 0, 1), "2024-01-01 00:00:01"},
        {"before the epoch", -1.25, "1899-12-29 06:00:00"},
        {"negative zero day", -0.25, "1899-12-30 06:00:00"},
        {"nineteenth century", MakeDateTime(1800, 1, 1), "1800-01-01"},
        {"year 100", -657434.0, "0100-01-01"},
        {"rounds up to the next second", 45292.0 + 59.6 / 86400.0, "2024-01-01 00:01:00"},
        {"rounds down", 45292.0 + 59.4 / 86400.0, "2024-01-01 00:00:59"},
        {"rounds into the next day", 45292.0 + 86399.6 / 86400.0, "2024-01-02"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), ""},
        {"infinite", std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateTimeText(c.value), c.text);
    }
}

TEST(AddMinutes, AddsMinutesAsDayFractions) {
    const DateTime now = MakeDateTime(2024, 3, 10, 9, 15, 27);
    // A day has 1440 minutes, so 45 minutes is 45/1440 of a day; the results are compared exactly.
    EXPECT_EQ(AddMinutes(now, 45), now + 45 / 1440.0);
    EXPECT_EQ(AddMinutes(now, 30), now + 30 / 1440.0);
    EXPECT_EQ(DateTimeText(AddMinutes(now, 45)), "2024-03-10 10:00:27");
    // 23:50 plus 20 minutes crosses midnight into February 29, which 2024 has, and -600 minutes
    // goes back over midnight into the previous day.
    EXPECT_EQ(DateTimeText(AddMinutes(MakeDateTime(2024, 2, 28, 23, 50), 20)),
              "2024-02-29 00:10:00");
    EXPECT_EQ(DateTimeText(AddMinutes(now, -600)), "2024-03-09 23:15:27");
}

TEST(AddMinutes, StaysChronologicalBeforeTheEpoch) {
    // Adding 1/24 straight onto -1.25 would give -1.2083, which reads as 05:00 of the same day.
    // AddMinutes must move forward in time instead, and land on 07:00.
    EXPECT_EQ(AddMinutes(-1.25, 60), MakeDateTime(1899, 12, 29, 7));
    EXPECT_EQ(AddMinutes(MakeDateTime(1899, 12, 29, 23, 30), 60),
              MakeDateTime(1899, 12, 30, 0, 30));
    // 06:00 of day 0 minus twelve hours is 18:00 of 1899-12-29, which is -1.75 in this encoding.
    EXPECT_EQ(AddMinutes(0.25, -12 * 60), -1.75);
    EXPECT_EQ(DateTimeText(AddMinutes(MakeDateTime(1850, 1, 1, 23, 0), 90)), "1850-01-02 00:30:00");
}

TEST(SecondsBetween, IsExactForWholeSecondTimes) {
    // A deadline 45 minutes after a start, read against clock times made on their own,
    // for starts spread over a whole day: (later - earlier) * 86400 truncated falls just
    // short of the whole count for many of these.
    const std::int64_t offsets[] = {0, 1, 59, 60, 125, 1799, 2699, 2700, 2701, 2760};
    // Starts every 7 seconds, 12343 of them across the day, each with ten offsets. The deadline
    // minus now must be exactly 2700 minus the offset, and the reverse order must give its
    // negative.
    for (int start_second = 0; start_second < 86400; start_second += 7) {
        const DateTime start = MakeDateTime(2024, 6, 1, 0, 0, start_second);
        const DateTime deadline = AddMinutes(start, 45);
        for (const std::int64_t offset : offsets) {
            const DateTime now =
                MakeDateTime(2024, 6, 1, 0, 0, start_second + static_cast<int>(offset));
            ASSERT_EQ(SecondsBetween(deadline, now), 2700 - offset)
                << start_second << "+" << offset;
            ASSERT_EQ(SecondsBetween(now, deadline), offset - 2700)
                << start_second << "+" << offset;
        }
    }
}

TEST(SecondsBetween, TruncatesTowardZero) {
    const DateTime base = MakeDateTime(2024, 1, 1, 8);
    // 1.6 seconds gives 1 and -1.6 gives -1, so truncation goes toward zero, not down. -1.25 minus
    // -1.75 is 06:00 minus 18:00 of the same day, so -43200, though the raw difference is +0.5
    // day. 2000-01-01 minus 1800-01-01 is 73048 days, which is 6311347200 seconds.
    const struct {
        const char* name;
        DateTime later;
        DateTime earlier;
        std::int64_t seconds;
    } cases[] = {
        {"equal", base, base, 0},
        {"one and a half seconds", base + 1.6 / 86400, base, 1},
        {"minus one and a half seconds", base, base + 1.6 / 86400, -1},
        {"under a second", base + 0.9 / 86400, base, 0},
        {"a day", base + 1, base, 86400},
        {"across the epoch", MakeDateTime(1899, 12, 30, 0, 0, 30),
         MakeDateTime(1899, 12, 29, 23, 59, 30), 60},
        {"before the epoch", -1.25, -1.75, -43200},
        {"centuries", MakeDateTime(2000, 1, 1), MakeDateTime(1800, 1, 1), 6311347200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SecondsBetween(c.later, c.earlier), c.seconds);
    }
}

TEST(IsBefore, ComparesChronologically) {
    // -0.5 and 0.5 both have day part 0 and fraction one half, so both name noon of 1899-12-30 and
    // neither comes before the other.
    const struct {
        const char* name;
        DateTime a;
        DateTime b;
        bool before;
    } cases[] = {
        {"earlier day", 1.0, 2.0, true},
        {"later day", 2.0, 1.0, false},
        {"equal", 45292.5, 45292.5, false},
        {"one second earlier", MakeDateTime(2024, 1, 1, 0, 0, 0), MakeDateTime(2024, 1, 1, 0, 0, 1),
         true},
        // -1.25 is six in the morning, -1.5 noon of the same day.
        {"morning before noon before the epoch", -1.25, -1.5, true},
        {"noon after morning before the epoch", -1.5, -1.25, false},
        {"the two names of a time on day 0", -0.5, 0.5, false},
        {"the two names reversed", 0.5, -0.5, false},
        {"evening before the epoch", -1.75, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsBefore(c.a, c.b), c.before);
    }
}

TEST(SystemClock, GivesWholeSecondsOfThisCentury) {
    // A remainder of 0 milliseconds shows that the DateTime carries no part of a second; the
    // century bounds catch a wrong epoch or a wrong unit.
    const DateTime now = SystemClock{}.Now();
    EXPECT_EQ(SerialMilliseconds(now) % 1000, 0);
    EXPECT_TRUE(IsBefore(MakeDateTime(2000, 1, 1), now));
    EXPECT_TRUE(IsBefore(now, MakeDateTime(2100, 1, 1)));
}

TEST(FixedClock, ShowsWhatItWasSetTo) {
    const DateTime start = MakeDateTime(2024, 1, 1, 10, 0, 0);
    FixedClock clock(start);
    EXPECT_EQ(clock.Now(), start);
    clock.AdvanceSeconds(2700);
    EXPECT_EQ(clock.Now(), AddMinutes(start, 45));
    clock.AdvanceSeconds(-2701);
    EXPECT_EQ(DateTimeText(clock.Now()), "2024-01-01 09:59:59");
    clock.Set(-1.25);
    clock.AdvanceSeconds(3600);
    EXPECT_EQ(clock.Now(), MakeDateTime(1899, 12, 29, 7));
}

TEST(SystemClock, ReadsBothClocksTogether) {
    const SystemClock clock;
    const ClockReading first = clock.Read();
    const ClockReading second = clock.Read();
    EXPECT_EQ(SerialMilliseconds(first.local) % 1000, 0);
    // into_second_ms holds how far into its second the reading was taken, which local leaves out;
    // it must lie in 0 to 999.
    EXPECT_GE(first.into_second_ms, 0);
    EXPECT_LT(first.into_second_ms, 1000);
    EXPECT_GE(second.steady_ms, first.steady_ms);
    // Whatever the steady clock's origin, it counts the time between the two readings as
    // the wall clock did (the two reads are far less than a second apart).
    const std::int64_t wall_seconds = SecondsBetween(second.local, first.local);
    // WholeSecondsBetween works from the readings' steady counts and phases, so agreeing with the
    // wall-clock seconds to within 1 ties the two clocks together.
    const std::int64_t steady_seconds = WholeSecondsBetween(first, second);
    EXPECT_LE(std::abs(wall_seconds - steady_seconds), 1);
}

// One row holds the start's phase within its second, the steady milliseconds that passed, and the
// whole seconds expected. Every row in the table equals (phase + passed) / 1000 rounded down.
struct WholeSecondsCase {
    const char* name;
    std::int64_t into_second_ms;  // of the start
    std::int64_t steady_passed_ms;
    std::int64_t whole_seconds;
};

// Google Test prints a row through this in its messages, so a failure shows the row's name rather
// than raw bytes.
void PrintTo(const WholeSecondsCase& row, std::ostream* out) {
    *out << row.name;
}

class WholeSecondsBetweenTest : public ::testing::TestWithParam<WholeSecondsCase> {};

TEST_P(WholeSecondsBetweenTest, TurnsOverWithTheWallClocksSeconds) {
    const WholeSecondsCase& c = GetParam();
    // The steady clock's origin is arbitrary: a start far from zero counts the same.
    for (const std::int64_t origin : {std::int64_t{0}, std::int64_t{987654321987}}) {
        SCOPED_TRACE(origin);
        const ClockReading start{MakeDateTime(2024, 1, 1, 10), c.into_second_ms, origin};
        // The second reading's local time and phase are left at zero, so the result rests only on
        // the start's phase and the two steady counts.
        const ClockReading now{0.0, 0, origin + c.steady_passed_ms};
        EXPECT_EQ(WholeSecondsBetween(start, now), c.whole_seconds);
    }
}

// Starting 999 ms into a second, 1 ms later the second turns, giving 1. Starting at 500, 1499 ms
// reaches 1999 and gives 1, while 1500 reaches 2000 and gives 2. Going back 501 ms from 500 gives
// -1.
INSTANTIATE_TEST_SUITE_P(Phases, WholeSecondsBetweenTest,
                         ::testing::Values(WholeSecondsCase{"same_instant", 0, 0, 0},
                                           WholeSecondsCase{"short_of_a_second", 0, 999, 0},
                                           WholeSecondsCase{"a_second", 0, 1000, 1},
                                           WholeSecondsCase{"late_start_turns_over_soon", 999, 1,
                                                            1},
                                           WholeSecondsCase{"late_start_not_yet", 999, 0, 0},
                                           WholeSecondsCase{"mid_second_start", 500, 1499, 1},
                                           WholeSecondsCase{"mid_second_start_two", 500, 1500, 2},
                                           WholeSecondsCase{"a_whole_exam", 250, 2700000, 2700},
                                           WholeSecondsCase{"a_week", 1, 604800000, 604800},
                                           WholeSecondsCase{"back_within_the_second", 500, -500, 0},
                                           WholeSecondsCase{"back_past_the_second", 500, -501, -1},
                                           WholeSecondsCase{"back_a_minute", 0, -60000, -60}),
                         [](const ::testing::TestParamInfo<WholeSecondsCase>& row) {
                             // The names become parts of the test names, which Google Test
                             // requires to be letters, digits and underscores.
                             return std::string(row.param.name);
                         });

// While nobody sets the clock, the steady count of whole seconds is the local time's own,
// at every phase of the second: the countdown shows what it showed from the local time.
TEST(WholeSecondsBetween, AgreesWithTheLocalTimeWhileTheClockIsNotSet) {
    // The start lies 30 seconds before an hour turns over.
    FixedClock clock(MakeDateTime(2024, 10, 27, 1, 59, 30));
    for (const std::int64_t start_phase : {0, 1, 250, 999}) {
        // The clock is never rewound between passes, so each pass starts where the previous one
        // stopped, at a different phase of the second.
        clock.AdvanceMilliseconds(start_phase);
        const ClockReading start = clock.Read();
        std::int64_t step = 1;
        for (int i = 0; i < 400; ++i) {
            clock.AdvanceMilliseconds(step);
            // From 1 the steps run 1, 8, 57, 400, 775 and so on, so the readings fall at uneven
            // phases of each second.
            step = step * 7 % 1013 + 1;  // uneven steps of 2 to 1013 ms
            const ClockReading now = clock.Read();
            ASSERT_EQ(WholeSecondsBetween(start, now), SecondsBetween(now.local, start.local))
                << "phase " << start_phase << " step " << i;
        }
    }
}

// The expected readings after a move: steady_ms counts from the clock's creation, and the row's
// setup has already added 600 of those milliseconds.
struct ClockMoveCase {
    const char* name;
    std::function<void(FixedClock&)> move;
    const char* local;  // the local time afterwards, from 2024-03-31 01:59:59.600
    std::int64_t steady_ms;
    std::int64_t into_second_ms;
};

void PrintTo(const ClockMoveCase& row, std::ostream* out) {
    *out << row.name;
}

class FixedClockMoveTest : public ::testing::TestWithParam<ClockMoveCase> {};

// Going back 601 ms from 600 gives steady -1, phase 999 and local time a second earlier. Set to a
// time 45 minutes later moves steady by 2700000 as well. ShiftWallClock leaves steady and phase at
// 600 and moves only the local time.
TEST_P(FixedClockMoveTest, TimePassingMovesBothClocksSettingMovesOnlyTheLocalTime) {
    const ClockMoveCase& c = GetParam();
    FixedClock clock(MakeDateTime(2024, 3, 31, 1, 59, 59));
    clock.AdvanceMilliseconds(600);
    ASSERT_EQ(DateTimeText(clock.Now()), "2024-03-31 01:59:59");
    c.move(clock);
    const ClockReading reading = clock.Read();
    EXPECT_EQ(DateTimeText(reading.local), c.local);
    EXPECT_EQ(reading.steady_ms, c.steady_ms);
    EXPECT_EQ(reading.into_second_ms, c.into_second_ms);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FixedClockMoveTest,
    ::testing::Values(
        ClockMoveCase{"milliseconds_within_the_second",
                      [](FixedClock& c) { c.AdvanceMilliseconds(399); }, "2024-03-31 01:59:59", 999,
                      999},
        ClockMoveCase{"milliseconds_into_the_next_second",
                      [](FixedClock& c) { c.AdvanceMilliseconds(400); }, "2024-03-31 02:00:00",
                      1000, 0},
        ClockMoveCase{"milliseconds_backwards", [](FixedClock& c) { c.AdvanceMilliseconds(-601); },
                      "2024-03-31 01:59:58", -1, 999},
        ClockMoveCase{"seconds", [](FixedClock& c) { c.AdvanceSeconds(61); }, "2024-03-31 02:01:00",
                      61600, 600},
        ClockMoveCase{"set_to_a_later_time",
                      [](FixedClock& c) { c.Set(MakeDateTime(2024, 3, 31, 2, 44, 59)); },
                      "2024-03-31 02:44:59", 2700600, 600},
        ClockMoveCase{"spring_forward", [](FixedClock& c) { c.ShiftWallClock(3600); },
                      "2024-03-31 02:59:59", 600, 600},
        ClockMoveCase{"autumn_back", [](FixedClock& c) { c.ShiftWallClock(-3600); },
                      "2024-03-31 00:59:59", 600, 600},
        ClockMoveCase{"set_days_ahead_then_time_passes",
                      [](FixedClock& c) {
                          // 01:59:59.600, three days on, plus 1.5 seconds is 02:00:01.100, so
                          // phase 100 and steady 600 + 1500 = 2100.
                          c.ShiftWallClock(3 * 86400);
                          c.AdvanceMilliseconds(1500);
                      },
                      "2024-04-03 02:00:01", 2100, 100}),
    [](const ::testing::TestParamInfo<ClockMoveCase>& row) { return std::string(row.param.name); });

TEST(SerialMilliseconds, NotANumberGivesZero) {
    // A NaN date-time counts as 0 milliseconds, and a difference involving NaN counts as 0
    // seconds.
    EXPECT_EQ(SerialMilliseconds(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(SecondsBetween(std::numeric_limits<double>::quiet_NaN(), 0.0), 0);
}

}  // namespace
}  // namespace mx
