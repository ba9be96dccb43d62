#pragma once
// The rules a question bank should follow for the exam program to show and score
// every question as meant. Run by `check` on a bank file and by `build` on what it
// is writing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/value.h"

namespace mx::tools {

enum class FindingLevel {
    Problem,  // the program would misbehave or show the question wrongly
    Note,     // works as the program reads it, but is worth knowing
};

// Worded in the user's language (tool_locale.h) as it is found; the table is the bank's name.
struct Finding {
    std::string table;
    std::string where;  // "id 17", "row 5" (when the id is unusable) or "" for the table
    std::string what;
    std::string fix;
    FindingLevel level = FindingLevel::Problem;
};

// One line: "shiti id 17: <what>; fix: <fix>" ("note: " in front for notes), or its
// translation.
std::string FindingText(const Finding& finding);

struct LintOptions {
    // Pictures are looked for here; without a folder they are not checked.
    std::optional<std::filesystem::path> picture_folder;
    // Folders beside it whose names differ from it only in letter case, which the program
    // leaves out (tools/picture_files.h, ChoosePictureFolder): noted once, at the first picture.
    std::vector<std::filesystem::path> other_picture_folders;
};

// Where findings go, each as soon as it is known.
using FindingSink = std::function<void(const Finding&)>;

// The rules over rows that arrive one at a time, so that a bank of any size is checked
// without holding its tables: config first (or ConfigMissing), then shiti (or
// QuestionsMissing), then Finish. Findings about a row come with that row, except ids used
// twice and the counts, which are known only at the end of the table.
class BankLinter {
  public:
    BankLinter(const LintOptions& options, FindingSink sink);
    ~BankLinter();
    BankLinter(const BankLinter&) = delete;
    BankLinter& operator=(const BankLinter&) = delete;

    void ConfigMissing();
    void ConfigColumns(const std::vector<db::Column>& columns);
    void ConfigRow(const db::Row& row);
    void QuestionsMissing();
    void QuestionColumns(const std::vector<db::Column>& columns);
    void QuestionRow(const db::Row& row);
    void Finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace mx::tools
