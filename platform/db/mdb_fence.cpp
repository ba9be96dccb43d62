#include "db/mdb_fence.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace mx::db {

namespace {

constexpr int kExitFinished = 0;
constexpr int kExitFailed = 3;

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// Waits for the child until `limit`; true when it has ended (status filled in).
bool WaitUntil(pid_t pid, std::chrono::milliseconds limit, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const int pidfd = OpenPidFd(pid);
    auto nap = std::chrono::microseconds(200);
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            if (pidfd >= 0)
                close(pidfd);
            return done == pid;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (pidfd >= 0) {
            pollfd watch{pidfd, POLLIN, 0};
            poll(&watch, 1, static_cast<int>(left.count()) + 1);
        } else {
            // No pidfd (old kernel): poll waitpid with growing naps.
            const auto sleep_for = std::min<std::chrono::microseconds>(nap, left);
            timespec ts{0, static_cast<long>(sleep_for.count()) * 1000};
            nanosleep(&ts, nullptr);
            nap = std::min(nap * 2, std::chrono::microseconds(20000));
        }
    }
    if (pidfd >= 0)
        close(pidfd);
    return false;
}

}  // namespace

pid_t StartFenced(const std::function<bool()>& work) {
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid < 0 ? -1 : pid;
    // A child started ahead may outlive a parent that ends without waiting for it (a
    // fatal error ends the program with _exit); a loop in libmdb must not go on alone.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(kExitFailed);
    // libmdb writes warnings and page dumps about damaged pages to stderr and
    // stdout: keep them quiet here.
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
    }
    const bool ok = work();
    // _exit: no atexit handlers or static destructors of the parent's program.
    _exit(ok ? kExitFinished : kExitFailed);
}

FenceOutcome AwaitFenced(pid_t child, std::chrono::milliseconds limit) {
    int status = 0;
    if (!WaitUntil(child, limit, status)) {
        StopFenced(child);
        return FenceOutcome::TimedOut;
    }
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == kExitFinished)
            return FenceOutcome::Finished;
        if (WEXITSTATUS(status) == kExitFailed)
            return FenceOutcome::Failed;
    }
    return FenceOutcome::Crashed;
}

void StopFenced(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

FenceOutcome RunFenced(const std::function<bool()>& work, std::chrono::milliseconds limit) {
    const pid_t pid = StartFenced(work);
    if (pid < 0)
        return FenceOutcome::Unavailable;
    return AwaitFenced(pid, limit);
}

}  // namespace mx::db
