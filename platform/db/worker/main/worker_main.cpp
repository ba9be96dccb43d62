// mockexam-dbworker: the one process that runs libmdb. The database layer starts it with
// its socket on descriptor 3 and its other output on /dev/null (what libmdb prints about a
// damaged file goes nowhere), then sends it the bank's path (worker_wire.h):
//   mockexam-dbworker --serve
#include <cstdio>
#include <cstring>

#include "db/worker/worker_serve.h"

namespace {

constexpr int kSocket = 3;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--serve") != 0) {
        std::fprintf(stderr,
                     "mockexam-dbworker: the question database's reader, started by mockexam "
                     "and mockexam-bank; not for use by hand\n");
        return 2;
    }
    return mx::db::ServeWorker(kSocket);
}
