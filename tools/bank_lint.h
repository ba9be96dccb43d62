#pragma once
// The rules a question bank should follow for the exam program to show and score
// every question as meant. Run by `check` on a bank file and by `build` on what it
// is about to write.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "db/value.h"

namespace mx::tools {

struct TableData {
    std::vector<db::Column> columns;
    std::vector<db::Row> rows;
};

// A table that is not there is nullopt.
struct BankData {
    std::optional<TableData> config;
    std::optional<TableData> shiti;
};

enum class FindingLevel {
    Problem,  // the program would misbehave or show the question wrongly
    Note,     // works as the program reads it, but is worth knowing
};

struct Finding {
    std::string table;
    std::string where;  // "id 17", "row 5" (when the id is unusable) or "" for the table
    std::string what;
    std::string fix;
    FindingLevel level = FindingLevel::Problem;
};

// One line: "shiti id 17: <what>; fix: <fix>" ("note: " in front for notes).
std::string FindingText(const Finding& finding);

struct LintOptions {
    // Pictures are looked for here; without a folder they are not checked.
    std::optional<std::filesystem::path> picture_folder;
};

std::vector<Finding> LintBank(const BankData& bank, const LintOptions& options);

bool HasProblems(const std::vector<Finding>& findings);

}  // namespace mx::tools
