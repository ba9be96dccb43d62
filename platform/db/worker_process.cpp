#include "db/worker_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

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

// Address space for the worker: its libraries and heap, plus room for a result as large
// as several copies of the file (a whole table, decoded, is bigger than its pages).
unsigned long long MemoryLimitMb(std::uint64_t file_size) {
    return 1024 + 8 * (file_size >> 20);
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
    // The worker talks only through its socket: libmdb's output to stdout is dropped,
    // and its stderr is summed up by the worker itself.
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

void KeepSpareWorker(std::unique_ptr<WorkerProcess> worker) {
    std::unique_ptr<WorkerProcess> ended;
    Spare& spare = TheSpare();
    const std::lock_guard lock(spare.guard);
    ended = std::move(spare.worker);
    spare.worker = std::move(worker);
    spare.program = WorkerPath();
}

void StopSpareWorker() {
    std::unique_ptr<WorkerProcess> ended;
    Spare& spare = TheSpare();
    const std::lock_guard lock(spare.guard);
    ended = std::move(spare.worker);
}

std::unique_ptr<WorkerProcess> WorkerProcess::Start(int file, const std::string& path,
                                                    std::uint64_t file_size,
                                                    std::chrono::milliseconds cpu_allowance,
                                                    DbError& why) {
    const std::string program = WorkerPath();
    wire::Writer attach(wire::Kind::Attach);
    attach.U32(static_cast<std::uint32_t>(cpu_allowance.count()));
    attach.U32(static_cast<std::uint32_t>(MemoryLimitMb(file_size)));
    attach.Text(path);
    const std::string& frame = attach.Frame();
    // A spare that has ended meanwhile (killed from outside) is replaced by a fresh one.
    // No new spare is started here: the worker comes back when its connection closes.
    std::unique_ptr<WorkerProcess> worker = TakeSpare(program);
    if (worker == nullptr || !wire::SendWithDescriptor(worker->socket_, frame, file)) {
        worker = Spawn(program, why);
        if (worker == nullptr)
            return nullptr;
        if (!wire::SendWithDescriptor(worker->socket_, frame, file)) {
            why.code = DbErrc::HelperFailed;
            why.program = program;
            return nullptr;
        }
    }
    return worker;
}

bool WorkerProcess::Detach() {
    wire::Writer detach(wire::Kind::Detach);
    return Send(detach.Frame());
}

WorkerProcess::~WorkerProcess() {
    close(socket_);
    if (!reaped_) {
        // Idle, the worker would end at the closed socket by itself; one busy in a loop
        // would not until its CPU limit.
        kill(pid_, SIGKILL);
        while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
    }
}

bool WorkerProcess::Send(std::string_view frame) {
    return wire::Send(socket_, frame);
}

bool WorkerProcess::Receive(std::string& payload) {
    return wire::Receive(socket_, payload);
}

WorkerEnd WorkerProcess::Ended(bool stop) {
    if (!reaped_) {
        // A closed socket means the worker has ended or is about to.
        if (stop)
            kill(pid_, SIGKILL);
        while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        if (stop)
            return WorkerEnd::Crashed;
    }
    if (WIFSIGNALED(status_)) {
        const int signal = WTERMSIG(status_);
        return signal == SIGXCPU || signal == SIGPROF || signal == SIGKILL ? WorkerEnd::CpuLimit
                                                                           : WorkerEnd::Crashed;
    }
    return WIFEXITED(status_) && WEXITSTATUS(status_) <= 1 ? WorkerEnd::Exited : WorkerEnd::Crashed;
}

}  // namespace mx::db
