/*
 * Keeps at most one check started ahead in a mutex-guarded, process-wide slot. The constructor
 * fills it, and whichever of TakePrefetchedCheck, DropPrefetchedCheck or the destructor empties it
 * first owns the child and must await or stop it. The destructor therefore stops only its own
 * child, and only while that child is still in the slot.
 */
#include "db/prefetch_check.h"

#include <mutex>
#include <optional>
#include <utility>

#include "db/mdb_database.h"
#include "db/mdb_fence.h"

namespace mx::db {

namespace {

struct Waiting {
    std::string path;
    FileStamp stamp;
    pid_t child = -1;
};

std::mutex waiting_guard;
std::optional<Waiting> waiting;

// The waiting check, no longer waiting.
std::optional<Waiting> TakeWaiting() {
    const std::lock_guard lock(waiting_guard);
    return std::exchange(waiting, std::nullopt);
}

}  // namespace

PrefetchCheck::PrefetchCheck(const std::string& path) {
    const std::lock_guard lock(waiting_guard);
    if (waiting)
        return;
    FileStamp stamp;
    const pid_t child = StartCheck(path, stamp);
    if (child < 0)
        return;
    waiting = Waiting{path, stamp, child};
    child_ = child;
}

PrefetchCheck::~PrefetchCheck() {
    if (child_ < 0)
        return;
    std::optional<Waiting> left;
    {
        const std::lock_guard lock(waiting_guard);
        if (waiting && waiting->child == child_)
            left = std::exchange(waiting, std::nullopt);
    }
    if (left)
        StopFenced(left->child);
}

pid_t TakePrefetchedCheck(const std::string& path, const FileStamp& stamp) {
    std::optional<Waiting> ahead = TakeWaiting();
    if (!ahead)
        return -1;
    // A different name or stamp means the file is not the one checked ahead, so its child is
    // stopped instead of handed over.
    if (ahead->path == path && ahead->stamp == stamp)
        return ahead->child;
    StopFenced(ahead->child);
    return -1;
}

void DropPrefetchedCheck() {
    if (std::optional<Waiting> ahead = TakeWaiting())
        StopFenced(ahead->child);
}

}  // namespace mx::db
