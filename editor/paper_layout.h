#pragma once
// Papers laid out for print, as the exam draws them: each paper's questions in the exam's
// order with its seeds shown, an answer sheet after each paper when asked for, and the
// answer keys after all the papers. Pages go to the device one at a time.
#include <QString>

#include <string>
#include <vector>

#include "core/random_source.h"
#include "db/bank_tables.h"
#include "engine/paper.h"
#include "print_options.h"

class QPagedPaintDevice;

namespace mx::editor {

struct PrintOutcome {
    bool cancelled = false;
    QString error;                  // why nothing (or not all) was printed
    std::vector<PaperSeeds> seeds;  // each printed paper's, in order
    int pages = 0;
};

// Checks that the bank draws a paper at all (its profile, the paper's query) before the
// first page; false with outcome.error then, and the device untouched. The papers past the
// seeds given take seeds from `random`, as the exam draws them. The device must have
// its page layout set (ApplyPageSize). False when cancelled (outcome.cancelled) or when the
// device fails.
bool PrintPapers(QPagedPaintDevice& device, const db::BankTables& tables,
                 const std::string& bank_path, const PaperPrintOptions& options,
                 RandomSource& random, PrintOutcome& outcome, const PrintProgress& progress = {});

}  // namespace mx::editor
