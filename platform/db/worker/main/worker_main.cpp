// mockexam-dbworker: the one process that runs libmdb. The database layer starts it with
// its socket on descriptor 3, then sends it the bank's open descriptor (worker_wire.h):
//   mockexam-dbworker --serve
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "db/worker/worker_serve.h"

namespace {

constexpr int kSocket = 3;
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--serve") != 0) {
        std::fprintf(stderr,
                     "mockexam-dbworker: the question database's reader, started by mockexam "
                     "and mockexam-bank; not for use by hand\n");
        return 2;
    }
    mx::db::WorkerSetup setup;
    setup.socket = kSocket;
    setup.diagnostics = CaptureDiagnostics();
    return mx::db::ServeWorker(setup);
}
