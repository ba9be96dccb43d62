#pragma once
// Date-times on the OLE automation scale: days since 1899-12-30, fraction = time of day.
#include <cstdint>
#include <string>

namespace mx {

using DateTime = double;

// Local civil time -> DateTime (no time zone involved; the scale is local time).
DateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
DateTime AddMinutes(DateTime when, double minutes);
// (later - earlier) in seconds, truncated toward zero.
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
