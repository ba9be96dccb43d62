#pragma once
// What `mockexam-bank check` finds, for the bank in memory: the tool's own rules
// (tools/bank_lint.h) run over the tables the editor holds, each finding tied to the row
// of the question it concerns.
#include <string>
#include <vector>

#include "bank_lint.h"
#include "db/bank_tables.h"

namespace mx::editor {

struct EditorFinding {
    tools::Finding finding;  // worded as the tool words it (the user's language)
    int row = -1;            // the question table's row it concerns; -1 for the bank or a table
};

// Pictures are looked for in the `picture` folder beside `bank_path` ("" for a new bank:
// pictures are then not checked).
std::vector<EditorFinding> FindBankProblems(const db::BankTables& tables,
                                            const std::string& bank_path);

}  // namespace mx::editor
