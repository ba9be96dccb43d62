#pragma once
// The worker's reports of progress while it works on a request: a thread of its own sends
// Progress messages (worker_wire.h) about every kProgressPeriodMs, with what the serving
// thread has read and the CPU time it has used. A serving thread that waits on a stalled
// folder then shows no progress while the reports still come; a stopped worker sends none.
// Both mean the same to the other side, which gives up after a while.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>

namespace mx::db {

class ProgressReport {
  public:
    // Reports on the calling thread (the one that serves), over `socket`.
    explicit ProgressReport(int socket);
    ~ProgressReport();
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;

    // A request begins: reports go out until Finish.
    void Begin();
    // Sends a message of the request's answer; reports never cut into one.
    bool Send(std::string_view frame);
    // Sends the request's last message; no report follows it, so none waits in the stream
    // while the worker is idle.
    bool Finish(std::string_view frame);

  private:
    void Run();
    bool SendLocked(std::string_view frame);

    int socket_;
    int serving_thread_;  // its id, for its own read count in /proc
    std::uint64_t cpu_clock_;
    std::mutex guard_;
    std::condition_variable wake_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

// What the serving thread has read so far, in bytes (0 when /proc cannot say).
std::uint64_t BytesReadByThread(int thread_id);

}  // namespace mx::db
