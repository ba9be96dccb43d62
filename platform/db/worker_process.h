#pragma once
// The worker process of the database layer, seen from the side that starts it: started
// with posix_spawn (never a fork of this process, which may have started its toolkit's
// threads), given a socket and then the bank's path, and ended with its owner. Each bank
// has a worker of its own; the first may have been started ahead at the program's start,
// so that the first connection does not wait for a process to load.
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.h"

namespace mx::db {

// How a worker that stopped answering ended.
enum class WorkerEnd {
    Exited,    // on its own, having said why in its last answer
    CpuLimit,  // killed at its CPU-time limit: libmdb went round in a loop
    Killed,    // killed from outside (the memory killer of a busy machine, an administrator)
    Stalled,   // no progress for the stall limit (a stalled folder, a stopped worker): ended
    Crashed,   // any other signal or an unexpected exit status
};

// How long a request may go without any progress of the worker (no page read, no CPU
// time used, no answer) before it is given up. A slow folder shows progress however slow
// it is; a stalled network folder or a stopped worker shows none.
inline constexpr std::chrono::seconds kStallLimit{20};
// For tests: another limit (0 goes back to kStallLimit).
void SetStallLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds StallLimit();

// What the waiting thread does while it waits for the worker's answer (the window keeps
// painting and shows that it is busy). `waiting` runs about every kWaitSlice with the
// time since the request was sent; `over` runs once the request is done, if `waiting` ran.
struct WaitHooks {
    std::function<void(std::chrono::milliseconds waited)> waiting;
    std::function<void()> over;
};
inline constexpr std::chrono::milliseconds kWaitSlice{50};
void SetWaitHooks(WaitHooks hooks);

// Marks one request (its Send and Receives) for the hooks: `over` runs when it ends.
class RequestWait {
  public:
    RequestWait() = default;
    ~RequestWait();
    RequestWait(const RequestWait&) = delete;
    RequestWait& operator=(const RequestWait&) = delete;
};

class WorkerProcess {
  public:
    // Starts the worker on the bank at `path` (made absolute here: a spare worker runs
    // in the folder where it was started), with `cpu_allowance` of CPU time per request.
    // The worker opens and checks the file itself. Nothing, with `why`, when it cannot be
    // started.
    static std::unique_ptr<WorkerProcess> Start(const std::string& path,
                                                std::chrono::milliseconds cpu_allowance,
                                                DbError& why);
    // Ends the worker, whatever it is doing, and reaps it.
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Sends a request; its answer's wait starts now.
    bool Send(std::string_view frame);
    // The next message of the answer (progress reports are taken in on the way). False
    // when the worker is gone, sent a malformed stream, or showed no progress for the
    // stall limit.
    bool Receive(std::string& payload);
    // After a failed Send or Receive (`stop` false), or a message that made no sense
    // (`stop` true: the worker is killed first): waits for the worker to end, says how.
    // A stalled worker is killed and reaped here.
    WorkerEnd Ended(bool stop);
    // Reaps the worker if it has ended (killed while idle): no zombie waits for the next
    // request. Never waits.
    void ReapIfEnded();

    pid_t Pid() const { return pid_; }

    // A worker started and waiting for its bank; nothing, with `why`, when none starts.
    static std::unique_ptr<WorkerProcess> Spawn(const std::string& program, DbError& why);

  private:
    WorkerProcess(pid_t pid, int socket);
    // A whole message from what has come in, if there is one.
    bool TakeMessage(std::string& payload);
    void Reaped(int status, const ::rusage& usage);

    pid_t pid_;
    int socket_;
    bool reaped_ = false;
    int status_ = 0;
    std::chrono::milliseconds cpu_used_{0};  // by the ended worker
    std::vector<char> inbox_;                // received: [begin_, end_) not yet taken
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::chrono::steady_clock::time_point request_start_;
    std::chrono::steady_clock::time_point last_progress_;
    std::uint64_t read_kb_ = 0;  // the last progress reported
    std::uint64_t cpu_ms_ = 0;
    bool stalled_ = false;
    bool garbled_ = false;  // a message longer than any the worker sends
};

// Reaps every worker that has ended while idle (the window calls it now and then).
void ReapEndedWorkers();

// The worker executable that Start runs: a path set with SetWorkerPath, else
// mockexam-dbworker beside the running (resolved) executable.
std::string WorkerPath();
// For tests and the benchmarks: the worker to run ("" goes back to looking for it).
void SetWorkerPath(const std::string& path);

// Starts the worker that the next connection takes, unless one is waiting already: at
// the program's start, before the toolkit, it loads while the window is made. It serves
// that one connection's bank and ends with it.
void StartSpareWorker();
// Ends the waiting worker, if any (tests that count child processes).
void StopSpareWorker();

}  // namespace mx::db
