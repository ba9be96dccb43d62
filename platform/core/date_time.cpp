#include "core/date_time.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

namespace mx {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kMillisecondsPerDay = kSecondsPerDay * 1000;
// 1970-01-01 is day 25569 of the OLE scale.
constexpr std::int64_t kUnixEpochDay = 25569;
// The Gregorian calendar repeats every 400 years, which are this many days.
constexpr std::int64_t kDaysPerEra = 146097;
// Far beyond the OLE calendar (years 100..9999) yet small enough that milliseconds fit.
constexpr double kDayLimit = 1e10;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

std::int64_t DaysFromCivil(int year, int month, int day) {
    // The month carried over into the year first; then the year brought into the 400
    // years from 1970, which <chrono> counts, since the calendar repeats every 400 years.
    const std::int64_t month_index = std::int64_t{month} - 1;
    const std::int64_t y = year + FloorDiv(month_index, 12);
    const std::int64_t era = FloorDiv(y - 1970, 400);
    const std::chrono::year_month_day first{
        std::chrono::year{static_cast<int>(y - era * 400)},
        std::chrono::month{static_cast<unsigned>(month_index - FloorDiv(month_index, 12) * 12 + 1)},
        std::chrono::day{1}};
    const std::int64_t unix_days =
        era * kDaysPerEra + std::chrono::sys_days{first}.time_since_epoch().count();
    return unix_days + kUnixEpochDay + (std::int64_t{day} - 1);
}

CivilTime CivilFromDays(std::int64_t days) {
    const std::int64_t unix_days = days - kUnixEpochDay;
    const std::int64_t era = FloorDiv(unix_days, kDaysPerEra);
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{unix_days - era * kDaysPerEra}}};
    CivilTime civil;
    civil.year = static_cast<int>(int{date.year()} + era * 400);
    civil.month = static_cast<int>(unsigned{date.month()});
    civil.day = static_cast<int>(unsigned{date.day()});
    return civil;
}

std::int64_t SerialMilliseconds(DateTime when) {
    if (std::isnan(when))
        return 0;
    if (when > kDayLimit)
        when = kDayLimit;
    if (when < -kDayLimit)
        when = -kDayLimit;
    // The whole day and the time of day are taken apart before scaling, so the time of
    // day keeps all its precision and rounds to the millisecond it was meant to be.
    const double day = std::trunc(when);
    const double fraction = std::fabs(when - day);
    return static_cast<std::int64_t>(day) * kMillisecondsPerDay +
           std::llround(fraction * static_cast<double>(kMillisecondsPerDay));
}

DateTime FromSerialMilliseconds(std::int64_t milliseconds) {
    const std::int64_t day = FloorDiv(milliseconds, kMillisecondsPerDay);
    const std::int64_t time_of_day = milliseconds - day * kMillisecondsPerDay;
    // One division, so a whole-second time gives the same value as MakeDateTime.
    const double fraction =
        static_cast<double>(time_of_day) / static_cast<double>(kMillisecondsPerDay);
    const auto whole = static_cast<double>(day);
    return day >= 0 ? whole + fraction : whole - fraction;
}

CivilTime SplitDateTime(DateTime when) {
    const std::int64_t seconds = FloorDiv(SerialMilliseconds(when) + 500, 1000);
    const std::int64_t day = FloorDiv(seconds, kSecondsPerDay);
    const std::int64_t time_of_day = seconds - day * kSecondsPerDay;
    CivilTime civil = CivilFromDays(day);
    civil.hour = static_cast<int>(time_of_day / 3600);
    civil.minute = static_cast<int>(time_of_day / 60 % 60);
    civil.second = static_cast<int>(time_of_day % 60);
    return civil;
}

DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t seconds = DaysFromCivil(year, month, day) * kSecondsPerDay +
                                 std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
    return FromSerialMilliseconds(seconds * 1000);
}

DateTime AddMinutes(DateTime when, double minutes) {
    const DateTime sum = when + minutes / 1440.0;
    if (when >= 0 && sum >= 0)
        return sum;
    // Before day 0 the fraction runs the other way, so the sum of raw values would move
    // the time of day backwards; there the minutes go through the straight time line.
    if (std::isnan(sum))
        return sum;
    const double milliseconds = std::clamp(minutes * 60000.0, -1e18, 1e18);
    return FromSerialMilliseconds(SerialMilliseconds(when) + std::llround(milliseconds));
}

std::int64_t SecondsBetween(DateTime later, DateTime earlier) {
    // Each time is first rounded to its millisecond: the difference of two whole-second
    // times is then an exact count, where (later - earlier) * 86400 can land just below it.
    return (SerialMilliseconds(later) - SerialMilliseconds(earlier)) / 1000;
}

bool IsBefore(DateTime a, DateTime b) {
    return SerialMilliseconds(a) < SerialMilliseconds(b);
}

namespace {

// `value` in decimal digits, with zeros in front up to `width` characters (a sign counts),
// as "%0*d" writes it; to_chars, so that no locale can change the digits.
void AppendPadded(std::string& text, int value, int width) {
    std::array<char, 16> digits{};
    const auto magnitude =
        static_cast<unsigned>(value < 0 ? -static_cast<long long>(value) : value);
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const auto length = static_cast<int>(result.ptr - digits.data());
    if (value < 0)
        text += '-';
    const int zeros = width - length - (value < 0 ? 1 : 0);
    if (zeros > 0)
        text.append(static_cast<std::size_t>(zeros), '0');
    text.append(digits.data(), result.ptr);
}

}  // namespace

std::string DateTimeText(DateTime when) {
    if (!std::isfinite(when))
        return "";
    const CivilTime civil = SplitDateTime(when);
    std::string text;
    AppendPadded(text, civil.year, 4);
    text += '-';
    AppendPadded(text, civil.month, 2);
    text += '-';
    AppendPadded(text, civil.day, 2);
    if (civil.hour != 0 || civil.minute != 0 || civil.second != 0) {
        text += ' ';
        AppendPadded(text, civil.hour, 2);
        text += ':';
        AppendPadded(text, civil.minute, 2);
        text += ':';
        AppendPadded(text, civil.second, 2);
    }
    return text;
}

std::int64_t WholeSecondsBetween(const ClockReading& start, const ClockReading& now) {
    return FloorDiv(start.into_second_ms + (now.steady_ms - start.steady_ms), 1000);
}

ClockReading SystemClock::Read() const {
    // CLOCK_BOOTTIME rather than CLOCK_MONOTONIC: both ignore the clock being set, but only
    // the boot clock goes on while the machine is suspended, and a suspended machine's wall
    // clock has gone on too.
#ifdef CLOCK_BOOTTIME
    constexpr clockid_t kSteadyClock = CLOCK_BOOTTIME;
#else
    constexpr clockid_t kSteadyClock = CLOCK_MONOTONIC;
#endif
    timespec steady{};
    timespec wall{};
    clock_gettime(kSteadyClock, &steady);
    clock_gettime(CLOCK_REALTIME, &wall);
    std::tm local{};
    localtime_r(&wall.tv_sec, &local);
    ClockReading reading;
    reading.local = MakeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                 local.tm_hour, local.tm_min, local.tm_sec);
    reading.into_second_ms = wall.tv_nsec / 1000000;
    reading.steady_ms = std::int64_t{steady.tv_sec} * 1000 + steady.tv_nsec / 1000000;
    return reading;
}

void FixedClock::Set(DateTime now) {
    steady_ms_ += SerialMilliseconds(now) - SerialMilliseconds(now_);
    now_ = now;
}

void FixedClock::AdvanceSeconds(std::int64_t seconds) {
    steady_ms_ += seconds * 1000;
    ShiftWallClock(seconds);
}

void FixedClock::AdvanceMilliseconds(std::int64_t milliseconds) {
    steady_ms_ += milliseconds;
    const std::int64_t into = into_second_ms_ + milliseconds;
    const std::int64_t whole = FloorDiv(into, 1000);
    if (whole != 0)
        ShiftWallClock(whole);
    into_second_ms_ = into - whole * 1000;
}

void FixedClock::ShiftWallClock(std::int64_t seconds) {
    now_ = FromSerialMilliseconds(SerialMilliseconds(now_) + seconds * 1000);
}

}  // namespace mx
