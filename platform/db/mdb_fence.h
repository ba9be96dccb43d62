#pragma once
// Runs work that may never end or may crash (libmdb on a malformed file) in a forked
// child with a time limit, so that neither reaches the program.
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

}  // namespace mx::db
