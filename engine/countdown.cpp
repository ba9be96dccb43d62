#include "engine/countdown.h"

#include "core/number_text.h"
#include "engine/program.h"

namespace mx {

std::string CountdownText(std::int64_t seconds_left) {
    // C++ division and remainder both truncate toward zero, so past the deadline both
    // parts carry the minus sign of the difference ("-1:-5").
    return NumberText(seconds_left / 60) + ":" + NumberText(seconds_left % 60);
}

void StartCountdown(Program& program) {
    program.view->SetTickPeriod(kTickPeriodMs);
}

void StopCountdown(Program& program) {
    program.view->SetTickPeriod(0);
}

std::int64_t SecondsLeft(const Program& program) {
    const ClockReading now = program.clock.Read();
    if (!program.deadline_fixed_at)
        return SecondsBetween(program.Deadline, now.local);
    // The exam's length as fixed, less the whole seconds passed since: while nobody sets
    // the clock this is Deadline - now to the second, and setting it changes nothing.
    const ClockReading& fixed = *program.deadline_fixed_at;
    return SecondsBetween(program.Deadline, fixed.local) - WholeSecondsBetween(fixed, now);
}

void OnTimerTick(Program& program) {
    const std::int64_t left = SecondsLeft(program);
    program.view->ShowTimeLeft(CountdownText(left));
}

}  // namespace mx
