#pragma once
// The worker process's side of the database layer: it opens the bank with libmdb, checks
// it, and answers the requests of worker_wire.h until the other side goes away. Each
// request (the opening included) runs under a CPU-time allowance: libmdb loops forever on
// some malformed files, and the kernel ends such a loop with the process.
#include <chrono>
#include <string>

namespace mx::db {

// Waits on `socket`, the stream to the database layer, for the bank (the Attach message:
// the CPU time allowed per request and the bank's path), then serves its requests until
// the stream ends; the process's exit status.
int ServeWorker(int socket);

// Limits the process to `allowance` more CPU time (user and system): a profiling timer
// for the allowance to the millisecond, and RLIMIT_CPU a second after it in case the
// timer's signal is held off.
void LimitCpuTime(std::chrono::milliseconds allowance);
// Limits the process's address space (0: no limit; none under the address sanitizer,
// whose shadow memory needs the whole of it).
void LimitAddressSpace(unsigned long long megabytes);

}  // namespace mx::db
