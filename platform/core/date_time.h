#pragma once
// Date-times on the OLE automation scale: days since 1899-12-30, fraction = time of day.
#include <cstdint>
#include <string>

namespace mx {

using DateTime = double;

// A date of the proleptic Gregorian calendar and a time of day.
struct CivilTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Days from 1899-12-30 to the date (negative before it). A month outside 1..12 or a day
// past the month's end carries over, as 2024-13-01 is 2025-01-01.
std::int64_t DaysFromCivil(int year, int month, int day);
// The date `days` days after 1899-12-30; the time of day is midnight.
CivilTime CivilFromDays(std::int64_t days);

// Milliseconds since 1899-12-30 00:00 on a straight time line, rounded to the nearest
// millisecond. On the OLE scale a date before day 0 still counts its fraction forward
// (-1.25 is 1899-12-29 06:00), so raw values do not subtract; these do. Not a number
// gives 0; values far outside the calendar saturate.
std::int64_t SerialMilliseconds(DateTime when);
DateTime FromSerialMilliseconds(std::int64_t milliseconds);
// The date and time of day of `when`, rounded to the nearest second.
CivilTime SplitDateTime(DateTime when);

// Local civil time -> DateTime (no time zone involved; the scale is local time).
DateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// when + minutes/1440 days; for dates before 1899-12-30, the time `minutes` later (to
// the millisecond).
DateTime AddMinutes(DateTime when, double minutes);
// (later - earlier) in seconds, truncated toward zero; exact for whole-second times.
std::int64_t SecondsBetween(DateTime later, DateTime earlier);
// Chronological comparison; equal times are not "before".
bool IsBefore(DateTime a, DateTime b);
// "YYYY-MM-DD HH:MM:SS", or "YYYY-MM-DD" when there is no time part.
std::string DateTimeText(DateTime when);

// One reading of the program's two clocks, taken together.
struct ClockReading {
    // The local time in whole seconds.
    DateTime local = 0;
    // How far the wall clock was into that second: 0 to 999 milliseconds.
    std::int64_t into_second_ms = 0;
    // Milliseconds on a clock that runs at the pace of real time and is never set: a
    // daylight-saving change, the user or network time setting the clock leave it alone.
    // Its origin is arbitrary, so only differences between readings mean anything.
    std::int64_t steady_ms = 0;
};

// The whole seconds the local time counts from `start` to `now` had nobody set the clock in
// between: the steady time passed, counted from the wall clock's second boundary, so the
// count turns over at the moments the local time's seconds do. Negative when `now` was read
// before `start`.
std::int64_t WholeSecondsBetween(const ClockReading& start, const ClockReading& now);

// The one seam through which the program learns the time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual ClockReading Read() const = 0;
    // The local time in whole seconds.
    DateTime Now() const { return Read().local; }
};

// The wall clock of the system in local time; the steady clock counts from boot and goes on
// while the machine sleeps, as the wall clock does.
class SystemClock final : public Clock {
  public:
    ClockReading Read() const override;
};

// A clock for tests. Set and the Advance calls are time passing: the steady clock moves with
// the local time. ShiftWallClock is the clock being set (by hand, by network time, by a
// daylight-saving change): only the local time moves.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(DateTime now) : now_(now) {}
    ClockReading Read() const override { return {now_, into_second_ms_, steady_ms_}; }
    // Time passes until the local time shows `now` (backwards too, as a test may want).
    void Set(DateTime now);
    void AdvanceSeconds(std::int64_t seconds);
    // Time passes below the second: the local time turns over when the wall clock's
    // milliseconds pass a whole second.
    void AdvanceMilliseconds(std::int64_t milliseconds);
    void ShiftWallClock(std::int64_t seconds);

  private:
    DateTime now_;
    std::int64_t into_second_ms_ = 0;
    std::int64_t steady_ms_ = 0;
};

}  // namespace mx
