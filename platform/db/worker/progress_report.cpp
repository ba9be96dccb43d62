#include "db/worker/progress_report.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "db/worker_wire.h"

namespace mx::db {

namespace {

clockid_t ThreadClock(std::uint64_t stored) {
    clockid_t clock{};
    std::memcpy(&clock, &stored, sizeof clock);
    return clock;
}

std::uint64_t CpuMilliseconds(clockid_t clock) {
    timespec used{};
    if (clock_gettime(clock, &used) != 0)
        return 0;
    return static_cast<std::uint64_t>(used.tv_sec) * 1000 +
           static_cast<std::uint64_t>(used.tv_nsec / 1000000);
}

}  // namespace

std::uint64_t BytesReadByThread(int thread_id) {
    // The serving thread's own count: the process's would grow with this thread's reads
    // of /proc, and show progress where there is none. No allocation here: the worker's
    // address space is limited, and a second thread that allocates gets an arena of its own.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/io", thread_id);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[512];
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0)
        return 0;
    text[got] = '\0';
    const char* field = std::strstr(text, "rchar:");
    return field != nullptr ? std::strtoull(field + 6, nullptr, 10) : 0;
}

ProgressReport::ProgressReport(int socket)
    : socket_(socket), serving_thread_(static_cast<int>(gettid())), cpu_clock_(0) {
    clockid_t clock{};
    if (pthread_getcpuclockid(pthread_self(), &clock) == 0)
        std::memcpy(&cpu_clock_, &clock, sizeof clock);
    thread_ = std::thread([this] { Run(); });
}

ProgressReport::~ProgressReport() {
    {
        const std::lock_guard lock(guard_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ProgressReport::Begin() {
    const std::lock_guard lock(guard_);
    busy_ = true;
}

bool ProgressReport::SendLocked(std::string_view frame) {
    return wire::Send(socket_, frame);
}

bool ProgressReport::Send(std::string_view frame) {
    const std::lock_guard lock(guard_);
    return SendLocked(frame);
}

bool ProgressReport::Finish(std::string_view frame) {
    const std::lock_guard lock(guard_);
    busy_ = false;
    return SendLocked(frame);
}

void ProgressReport::Run() {
    const clockid_t clock = ThreadClock(cpu_clock_);
    std::unique_lock lock(guard_);
    for (;;) {
        wake_.wait_for(lock, std::chrono::milliseconds(wire::kProgressPeriodMs));
        if (stop_)
            return;
        if (!busy_)
            continue;
        // Small enough for the string's own buffer: no allocation (see BytesReadByThread).
        wire::Writer report(wire::Kind::Progress);
        report.U32(static_cast<std::uint32_t>(BytesReadByThread(serving_thread_) >> 10));
        report.U32(static_cast<std::uint32_t>(CpuMilliseconds(clock)));
        // A failed send is the serving thread's to notice.
        SendLocked(report.Frame());
    }
}

}  // namespace mx::db
