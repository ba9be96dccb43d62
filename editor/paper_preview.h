#pragma once
// The paper the exam program would draw from the bank as it stands in the editor: the
// program's own paper SQL, run by the program's own query code over the tables in memory,
// so that unsaved edits show at once and the order is the one the exam would give.
#include <QString>

#include <cstdint>
#include <vector>

#include "db/bank_tables.h"
#include "engine/paper.h"

namespace mx::editor {

struct PaperEntry {
    int number = 0;       // 1-based, as the exam numbers it
    std::int32_t id = 0;  // the question's id
    std::int32_t type = 0;
    std::int32_t answer = 0;
    int row = -1;  // the question table's row with this id, -1 if none
};

struct PaperPreview {
    std::int32_t profile = 0;  // kProfileKm1 / kProfileKm4
    PaperSeeds seeds{};
    std::string sql;
    std::vector<PaperEntry> entries;
};

// False with `error` (in the window's language) when the bank has no usable profile or
// the query fails as the exam's would.
bool DrawPaperFrom(const db::BankTables& tables, const PaperSeeds& seeds, PaperPreview& paper,
                   QString& error);

}  // namespace mx::editor
