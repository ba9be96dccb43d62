#pragma once
// The countdown: the time left until Deadline in 标签时间, refreshed every second by
// 时钟1. It only displays; running out of time changes nothing else.
#include <cstdint>
#include <string>

namespace mx {

struct Program;

constexpr int kTickPeriodMs = 1000;

// Minutes and seconds, unpadded, both truncated toward zero and carrying the sign of
// the difference: 125 -> "2:5", 0 -> "0:0", -61 -> "-1:-1".
std::string CountdownText(std::int64_t seconds_left);

// The seconds from now until Deadline, truncated toward zero, as the local time in whole
// seconds would count them had nobody set the clock since Deadline was fixed. Before any
// paper has fixed a Deadline, against the local time itself.
std::int64_t SecondsLeft(const Program& program);

void StartCountdown(Program& program);
void StopCountdown(Program& program);
void OnTimerTick(Program& program);

}  // namespace mx
