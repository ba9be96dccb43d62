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
#include <vector>

#include "db/worker_wire.h"

extern char** environ;

namespace mx::db {

namespace {

constexpr const char* kWorkerName = "mockexam-dbworker";
// The worker's descriptors: its socket and the bank (worker/main/worker_main.cpp).
constexpr int kWorkerSocket = 3;
constexpr int kWorkerBank = 4;

std::string& ChosenWorker() {
    static std::string path;
    return path;
}

bool Executable(const std::string& path) {
    return !path.empty() && access(path.c_str(), X_OK) == 0;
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
    if (!error) {
        const std::string beside = (self.parent_path() / kWorkerName).string();
        if (Executable(beside))
            return beside;
    }
#ifdef MOCKEXAM_DBWORKER_BUILT
    if (Executable(MOCKEXAM_DBWORKER_BUILT))
        return MOCKEXAM_DBWORKER_BUILT;
#endif
    return kWorkerName;
}

std::unique_ptr<WorkerProcess> WorkerProcess::Start(int file, const std::string& path,
                                                    std::uint64_t file_size,
                                                    std::chrono::milliseconds cpu_allowance,
                                                    std::string& why) {
    const std::string program = WorkerPath();
    if (!Executable(program)) {
        why = "找不到读取题库的辅助程序 " + program;
        return nullptr;
    }
    Pair sockets;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets.fds) != 0) {
        why = std::string("无法启动读取题库的辅助程序（") + std::strerror(errno) + "）";
        return nullptr;
    }
    // The descriptors are moved to the worker's numbers one after the other: none of
    // the sources may sit on a number an earlier move overwrites.
    Pair high;
    high.fds[0] = fcntl(sockets.fds[1], F_DUPFD_CLOEXEC, kWorkerBank + 1);
    high.fds[1] = fcntl(file, F_DUPFD_CLOEXEC, kWorkerBank + 1);
    if (high.fds[0] < 0 || high.fds[1] < 0) {
        why = std::string("无法启动读取题库的辅助程序（") + std::strerror(errno) + "）";
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The worker talks only through its socket: libmdb's output to stdout is dropped,
    // and its stderr is summed up by the worker itself.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, high.fds[0], kWorkerSocket);
    posix_spawn_file_actions_adddup2(&actions, high.fds[1], kWorkerBank);
    posix_spawn_file_actions_addclosefrom_np(&actions, kWorkerBank + 1);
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
    const std::string cpu = std::to_string(cpu_allowance.count());
    const std::string memory = std::to_string(MemoryLimitMb(file_size));
    std::vector<char*> args = {
        const_cast<char*>(program.c_str()), const_cast<char*>("--serve"),
        const_cast<char*>(cpu.c_str()),     const_cast<char*>(memory.c_str()),
        const_cast<char*>(path.c_str()),    nullptr};
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        why = "无法启动读取题库的辅助程序 " + program + "（" + std::strerror(failed) + "）";
        return nullptr;
    }
    close(sockets.fds[1]);
    sockets.fds[1] = -1;
    const int socket = sockets.fds[0];
    sockets.fds[0] = -1;
    return std::unique_ptr<WorkerProcess>(new WorkerProcess(pid, socket));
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
