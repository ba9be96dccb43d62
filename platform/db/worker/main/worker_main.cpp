// mockexam-dbworker: the one process that runs libmdb. The database layer starts it for
// every connection, with the bank open on descriptor 4 and its socket on descriptor 3:
//   mockexam-dbworker --serve CPU_MS MEMORY_MB PATH
// CPU_MS is the CPU time allowed per request, MEMORY_MB the address space allowed (0: no
// limit), PATH the bank's name, used only where /proc cannot name descriptor 4.
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "db/worker/worker_serve.h"

namespace {

constexpr int kSocket = 3;
constexpr int kBank = 4;
// libmdb can print thousands of lines about one damaged file; only the first is kept.
constexpr rlim_t kDiagnosticsBytes = 64 * 1024;

// libmdb's stderr goes to a file in memory whose first line each answer carries; its size
// is capped (a write beyond the cap fails instead of ending the process).
int CaptureDiagnostics() {
    const int store = memfd_create("mockexam-dbworker-diagnostics", MFD_CLOEXEC);
    if (store < 0)
        return -1;
    signal(SIGXFSZ, SIG_IGN);
    const rlimit cap{kDiagnosticsBytes, kDiagnosticsBytes};
    setrlimit(RLIMIT_FSIZE, &cap);
    if (dup2(store, STDERR_FILENO) < 0) {
        close(store);
        return -1;
    }
    return store;
}

void LimitMemory(unsigned long long megabytes) {
#if defined(__SANITIZE_ADDRESS__)
    (void)megabytes;  // the sanitizer's shadow memory needs the whole address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    (void)megabytes;
#else
    if (megabytes > 0) {
        const rlimit limit{megabytes << 20, megabytes << 20};
        setrlimit(RLIMIT_AS, &limit);
    }
#endif
#else
    if (megabytes > 0) {
        const rlimit limit{megabytes << 20, megabytes << 20};
        setrlimit(RLIMIT_AS, &limit);
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], "--serve") != 0) {
        std::fprintf(stderr,
                     "mockexam-dbworker: the question database's reader, started by mockexam "
                     "and mockexam-bank; not for use by hand\n");
        return 2;
    }
    LimitMemory(std::strtoull(argv[3], nullptr, 10));
    mx::db::WorkerSetup setup;
    setup.socket = kSocket;
    setup.file = kBank;
    setup.path = argv[4];
    setup.cpu_allowance = std::chrono::milliseconds(std::strtoll(argv[2], nullptr, 10));
    setup.diagnostics = CaptureDiagnostics();
    return mx::db::ServeWorker(setup);
}
