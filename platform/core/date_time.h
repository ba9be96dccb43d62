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

// The one seam through which the program learns the time.
class Clock {
  public:
    virtual ~Clock() = default;
    // The local time in whole seconds.
    virtual DateTime Now() const = 0;
};

class SystemClock final : public Clock {
  public:
    DateTime Now() const override;
};

// A clock for tests: it shows what it was set to.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(DateTime now) : now_(now) {}
    DateTime Now() const override { return now_; }
    void Set(DateTime now) { now_ = now; }
    void AdvanceSeconds(std::int64_t seconds);

  private:
    DateTime now_;
};

}  // namespace mx
