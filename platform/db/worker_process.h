#pragma once
// The worker process of the database layer, seen from the side that starts it: started
// with posix_spawn (never a fork of this process, which may have started its toolkit's
// threads), given a socket and then the bank's open descriptor, and ended with its owner.
// One worker is kept waiting for a bank: started ahead at the program's start, or handed
// back by a connection that closed its bank in good order. A new connection then does not
// wait for a process to load.
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "db/db_error.h"

namespace mx::db {

// How a worker that stopped answering ended.
enum class WorkerEnd {
    Exited,    // on its own, having said why in its last answer
    CpuLimit,  // killed at its CPU-time limit: libmdb went round in a loop
    Crashed,   // any other signal or an unexpected exit status
};

class WorkerProcess {
  public:
    // Starts the worker on the bank open as `file` (`path` names it, for where /proc
    // cannot), with `cpu_allowance` of CPU time per request and an address-space limit
    // fit for a file of `file_size` bytes. Nothing, with `why`, when it cannot
    // be started.
    static std::unique_ptr<WorkerProcess> Start(int file, const std::string& path,
                                                std::uint64_t file_size,
                                                std::chrono::milliseconds cpu_allowance,
                                                DbError& why);
    // Ends the worker, whatever it is doing, and reaps it.
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    bool Send(std::string_view frame);
    bool Receive(std::string& payload);
    // After a failed Send or Receive (`stop` false), or a message that made no sense
    // (`stop` true: the worker is killed first): waits for the worker to end, says how.
    WorkerEnd Ended(bool stop);

    // Ends the work on the bank; the worker then waits for another. False if it is gone.
    bool Detach();

    // A worker started and waiting for its bank; nothing, with `why`, when none starts.
    static std::unique_ptr<WorkerProcess> Spawn(const std::string& program, DbError& why);

  private:
    WorkerProcess(pid_t pid, int socket) : pid_(pid), socket_(socket) {}
    pid_t pid_;
    int socket_;
    bool reaped_ = false;
    int status_ = 0;
};

// The worker executable that Start runs: a path set with SetWorkerPath, else
// mockexam-dbworker beside the running (resolved) executable.
std::string WorkerPath();
// For tests and the benchmarks: the worker to run ("" goes back to looking for it).
void SetWorkerPath(const std::string& path);

// Starts the worker that the next connection takes, unless one is waiting already: at
// the program's start, before the toolkit, it loads while the window is made.
void StartSpareWorker();
// Keeps a detached worker for the next connection (one waiting already is ended).
void KeepSpareWorker(std::unique_ptr<WorkerProcess> worker);
// Ends the waiting worker, if any (tests that count child processes).
void StopSpareWorker();

}  // namespace mx::db
