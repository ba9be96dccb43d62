#pragma once
// Runs work that may never end or may crash (libmdb on a malformed file) in a forked
// child with a time limit, so that neither reaches the program.
#include <sys/types.h>

#include <chrono>
#include <functional>

namespace mx::db {

enum class FenceOutcome {
    Finished,     // the work ended and returned true
    Failed,       // the work ended and returned false
    TimedOut,     // killed at the time limit
    Crashed,      // ended by a signal or an unexpected exit
    Unavailable,  // no child could be started
};

// The child runs `work` with stdout and stderr silenced and exits; the parent waits at most
// `limit`, then kills it. Nothing the child changes in memory reaches the parent.
FenceOutcome RunFenced(const std::function<bool()>& work, std::chrono::milliseconds limit);

// RunFenced in two halves, for a check started ahead of its result being needed: the
// child (-1 when none could be started), then its outcome, waited for at most `limit`
// from now and killed after. Every started child must be awaited or stopped (reaped).
pid_t StartFenced(const std::function<bool()>& work);
FenceOutcome AwaitFenced(pid_t child, std::chrono::milliseconds limit);
// Kills and reaps a child whose outcome is no longer wanted.
void StopFenced(pid_t child);

}  // namespace mx::db
