/*
 * Thin calls that hand the engine's reader requests to the database layer: start a spare worker
 * early, set its wait hooks, reap ended workers.
 */
#include "engine/bank_reading.h"

#include <utility>

#include "db/worker_process.h"

namespace mx {

void StartBankReaderAhead() {
    db::StartSpareWorker();
}

void ShowWaitsWith(std::function<void(std::chrono::milliseconds waited)> waiting,
                   std::function<void()> over) {
    db::SetWaitHooks({std::move(waiting), std::move(over)});
}

void ReapEndedReaders() {
    db::ReapEndedWorkers();
}

}  // namespace mx
