#include "db/worker_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include "core/little_endian.h"

#include "db/worker_wire.h"

extern char** environ;

namespace mx::db {

namespace {

constexpr const char* kWorkerName = "mockexam-dbworker";
// The worker's socket (worker/main/worker_main.cpp).
constexpr int kWorkerSocket = 3;

std::string& ChosenWorker() {
    static std::string path;
    return path;
}

// Only an absolute path: a bare name would run whatever the current folder holds.
bool Executable(const std::string& path) {
    return path.starts_with('/') && access(path.c_str(), X_OK) == 0;
}

// What one receive takes from the socket at most.
constexpr std::size_t kReceiveChunk = 256 * 1024;

std::chrono::milliseconds stall_limit{kStallLimit};

WaitHooks& Hooks() {
    static WaitHooks hooks;
    return hooks;
}
bool hooks_waited = false;  // `waiting` ran during the request

// The workers alive in this process, for ReapEndedWorkers.
struct Registry {
    std::mutex guard;
    std::set<WorkerProcess*> workers;
};
// Never destroyed: the spare worker, a static of its own, leaves it at exit.
Registry& Workers() {
    static auto* registry = new Registry;
    return *registry;
}

std::chrono::milliseconds CpuTime(const rusage& usage) {
    const auto ms = [](const timeval& t) {
        return static_cast<long long>(t.tv_sec) * 1000 + t.tv_usec / 1000;
    };
    return std::chrono::milliseconds(ms(usage.ru_utime) + ms(usage.ru_stime));
}

// Whether a worker killed by SIGKILL used up its hard CPU limit (the kernel's own SIGKILL
// there); the worker sets only the soft limit, and its hard limit is this process's.
bool AtHardCpuLimit(std::chrono::milliseconds used) {
    rlimit limit{};
    return getrlimit(RLIMIT_CPU, &limit) == 0 && limit.rlim_max != RLIM_INFINITY &&
           used >= std::chrono::seconds(static_cast<long long>(limit.rlim_max));
}

// Closes the descriptors when the start goes wrong half-way.
struct Pair {
    int fds[2] = {-1, -1};
    ~Pair() {
        for (int fd : fds) {
            if (fd >= 0)
                close(fd);
        }
    }
};

}  // namespace

void SetStallLimit(std::chrono::milliseconds limit) {
    stall_limit = limit.count() > 0 ? limit : std::chrono::milliseconds(kStallLimit);
}

std::chrono::milliseconds StallLimit() {
    return stall_limit;
}

void SetWaitHooks(WaitHooks hooks) {
    Hooks() = std::move(hooks);
}

RequestWait::~RequestWait() {
    if (hooks_waited && Hooks().over)
        Hooks().over();
    hooks_waited = false;
}

void ReapEndedWorkers() {
    Registry& registry = Workers();
    const std::lock_guard lock(registry.guard);
    for (WorkerProcess* worker : registry.workers)
        worker->ReapIfEnded();
}

void SetWorkerPath(const std::string& path) {
    ChosenWorker() = path;
}

std::string WorkerPath() {
    if (!ChosenWorker().empty())
        return ChosenWorker();
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Only there: a copy of the program without its worker must say so (HelperMissing,
    // naming the place) rather than run a worker of another build or another version.
    if (!error)
        return (self.parent_path() / kWorkerName).string();
    return kWorkerName;
}

std::unique_ptr<WorkerProcess> WorkerProcess::Spawn(const std::string& program, DbError& why) {
    if (!Executable(program)) {
        why.code = DbErrc::HelperMissing;
        why.program = program;
        return nullptr;
    }
    Pair sockets;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets.fds) != 0) {
        why.code = DbErrc::HelperFailed;
        why.system = errno;
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The worker talks only through its socket: what libmdb prints about a damaged file
    // (thousands of lines, some) goes nowhere, and nothing of it reaches the user.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, sockets.fds[1], kWorkerSocket);
    posix_spawn_file_actions_addclosefrom_np(&actions, kWorkerSocket + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Signals this process ignores or blocks stay so across exec: the limits' signals
    // must end the worker, and nothing of this process's may be held off.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGPROF, SIGXCPU, SIGXFSZ, SIGTERM, SIGINT, SIGHUP})
        sigaddset(&defaults, signal);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> args = {const_cast<char*>(program.c_str()), const_cast<char*>("--serve"),
                               nullptr};
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        why.code = DbErrc::HelperFailed;
        why.program = program;
        why.system = failed;
        return nullptr;
    }
    const int socket = sockets.fds[0];
    sockets.fds[0] = -1;
    return std::unique_ptr<WorkerProcess>(new WorkerProcess(pid, socket));
}

namespace {

struct Spare {
    std::mutex guard;
    std::string program;
    std::unique_ptr<WorkerProcess> worker;
};

Spare& TheSpare() {
    static Spare spare;
    return spare;
}

std::unique_ptr<WorkerProcess> TakeSpare(const std::string& program) {
    Spare& spare = TheSpare();
    const std::lock_guard lock(spare.guard);
    if (spare.program != program)
        spare.worker.reset();
    return std::move(spare.worker);
}

}  // namespace

void StartSpareWorker() {
    const std::string program = WorkerPath();
    Spare& spare = TheSpare();
    const std::lock_guard lock(spare.guard);
    if (spare.worker != nullptr && spare.program == program)
        return;
    DbError why;
    spare.worker = WorkerProcess::Spawn(program, why);
    spare.program = program;
}

void StopSpareWorker() {
    std::unique_ptr<WorkerProcess> ended;
    Spare& spare = TheSpare();
    const std::lock_guard lock(spare.guard);
    ended = std::move(spare.worker);
}

std::unique_ptr<WorkerProcess> WorkerProcess::Start(const std::string& path,
                                                    std::chrono::milliseconds cpu_allowance,
                                                    DbError& why) {
    const std::string program = WorkerPath();
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    wire::Writer attach(wire::Kind::Attach);
    attach.U32(static_cast<std::uint32_t>(cpu_allowance.count()));
    attach.Text(failed ? path : absolute.string());
    const std::string& frame = attach.Frame();
    // A spare that has ended meanwhile (killed from outside) is replaced by a fresh one.
    // No new spare is started here: only the program's first bank is opened at start-up.
    std::unique_ptr<WorkerProcess> worker = TakeSpare(program);
    if (worker != nullptr)
        worker->ReapIfEnded();
    if (worker == nullptr || worker->reaped_ || !worker->Send(frame)) {
        worker = Spawn(program, why);
        if (worker == nullptr)
            return nullptr;
        if (!worker->Send(frame)) {
            why.code = DbErrc::HelperFailed;
            why.program = program;
            return nullptr;
        }
    }
    return worker;
}

WorkerProcess::WorkerProcess(pid_t pid, int socket) : pid_(pid), socket_(socket) {
    Registry& registry = Workers();
    const std::lock_guard lock(registry.guard);
    registry.workers.insert(this);
}

WorkerProcess::~WorkerProcess() {
    {
        Registry& registry = Workers();
        const std::lock_guard lock(registry.guard);
        registry.workers.erase(this);
    }
    close(socket_);
    if (!reaped_) {
        // Idle, the worker would end at the closed socket by itself; one busy in a loop
        // would not until its CPU limit, nor one stopped or waiting on a stalled folder.
        kill(pid_, SIGKILL);
        while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
    }
}

void WorkerProcess::Reaped(int status, const rusage& usage) {
    reaped_ = true;
    status_ = status;
    cpu_used_ = CpuTime(usage);
}

void WorkerProcess::ReapIfEnded() {
    if (reaped_)
        return;
    int status = 0;
    rusage usage{};
    pid_t got = 0;
    while ((got = wait4(pid_, &status, WNOHANG, &usage)) < 0 && errno == EINTR) {
    }
    if (got == pid_)
        Reaped(status, usage);
}

bool WorkerProcess::Send(std::string_view frame) {
    request_start_ = std::chrono::steady_clock::now();
    last_progress_ = request_start_;
    return wire::Send(socket_, frame);
}

bool WorkerProcess::TakeMessage(std::string& payload) {
    const std::size_t have = end_ - begin_;
    if (have < 4)
        return false;
    const auto size = static_cast<std::uint32_t>(LoadLe(inbox_.data() + begin_, 4));
    if (size == 0 || size > wire::kLargestMessage) {
        garbled_ = true;
        return false;
    }
    if (have - 4 < size)
        return false;
    payload.assign(inbox_.data() + begin_ + 4, size);
    begin_ += 4 + size;
    if (begin_ == end_)
        begin_ = end_ = 0;
    return true;
}

bool WorkerProcess::Receive(std::string& payload) {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        while (TakeMessage(payload)) {
            wire::Reader in(payload);
            if (in.MessageKind() != wire::Kind::Progress) {
                last_progress_ = Clock::now();
                return true;
            }
            const std::uint64_t read_kb = in.U32();
            const std::uint64_t cpu_ms = in.U32();
            if (in.Ok() && (read_kb != read_kb_ || cpu_ms != cpu_ms_)) {
                read_kb_ = read_kb;
                cpu_ms_ = cpu_ms;
                last_progress_ = Clock::now();
            }
        }
        if (garbled_ || stalled_)
            return false;
        pollfd ready{socket_, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(kWaitSlice.count()));
        if (polled < 0 && errno != EINTR)
            return false;
        if (polled > 0) {
            // Room for a chunk after what is not yet taken; the buffer only grows (to the
            // largest message seen), so it is not cleared for every chunk.
            if (begin_ > 0) {
                std::memmove(inbox_.data(), inbox_.data() + begin_, end_ - begin_);
                end_ -= begin_;
                begin_ = 0;
            }
            if (inbox_.size() - end_ < kReceiveChunk)
                inbox_.resize(end_ + kReceiveChunk);
            const ssize_t got = recv(socket_, inbox_.data() + end_, kReceiveChunk, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                return false;
            if (got > 0)
                end_ += static_cast<std::size_t>(got);
            // Part of a long message: rows on their way are progress. (A whole message is
            // judged when it is taken.)
            if (got > 0 && end_ - begin_ >= 5 &&
                static_cast<wire::Kind>(inbox_[begin_ + 4]) != wire::Kind::Progress)
                last_progress_ = Clock::now();
            continue;
        }
        const auto now = Clock::now();
        if (now - last_progress_ >= stall_limit) {
            stalled_ = true;
            return false;
        }
        if (Hooks().waiting) {
            hooks_waited = true;
            Hooks().waiting(
                std::chrono::duration_cast<std::chrono::milliseconds>(now - request_start_));
        }
    }
}

WorkerEnd WorkerProcess::Ended(bool stop) {
    if (stalled_ || garbled_)
        stop = true;
    if (!reaped_) {
        // A closed socket means the worker has ended or is about to.
        if (stop)
            kill(pid_, SIGKILL);
        int status = 0;
        rusage usage{};
        while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        Reaped(status, usage);
        if (stalled_)
            return WorkerEnd::Stalled;
        if (stop)
            return WorkerEnd::Crashed;
    }
    if (stalled_)
        return WorkerEnd::Stalled;
    if (WIFSIGNALED(status_)) {
        const int signal = WTERMSIG(status_);
        if (signal == SIGXCPU || signal == SIGPROF)
            return WorkerEnd::CpuLimit;
        if (signal == SIGKILL)
            return AtHardCpuLimit(cpu_used_) ? WorkerEnd::CpuLimit : WorkerEnd::Killed;
        return WorkerEnd::Crashed;
    }
    return WIFEXITED(status_) && WEXITSTATUS(status_) <= 1 ? WorkerEnd::Exited : WorkerEnd::Crashed;
}

}  // namespace mx::db
