// TEMPORARY, for the lead to delete once the editor's own bank_findings.cpp is on main: a
// stand-in FindBankProblems so that printing the whole bank links and shows findings. It runs
// the tool's linter over the tables in memory; a finding made while a row is checked belongs
// to that row, the rest (ids used twice, counts) to the bank.
#include <filesystem>

#include "bank_findings.h"
#include "bank_schema.h"
#include "picture_files.h"

namespace mx::editor {

std::vector<EditorFinding> FindBankProblems(const db::BankTables& tables,
                                            const std::string& bank_path) {
    std::vector<EditorFinding> findings;
    int current_row = -1;
    tools::LintOptions options;
    if (!bank_path.empty()) {
        const tools::PictureFolderChoice folder =
            tools::ChoosePictureFolder(std::filesystem::absolute(bank_path).parent_path());
        options.picture_folder = folder.folder;
        options.other_picture_folders = folder.others;
    }
    tools::BankLinter linter(options, [&](const tools::Finding& finding) {
        findings.push_back(EditorFinding{finding, current_row});
    });
    for (const char* name : {tools::kConfigTable, tools::kQuestionTable}) {
        const bool config = name == tools::kConfigTable;
        const db::WriteTable* table = db::FindBankTable(tables, name);
        if (table == nullptr) {
            config ? linter.ConfigMissing() : linter.QuestionsMissing();
            continue;
        }
        std::vector<db::Column> columns;
        for (const db::WriteColumn& column : table->columns)
            columns.push_back(
                db::Column{column.name, tools::ReadTypeOf(column.type),
                           column.type == db::WriteType::Text ? 2 * column.text_chars : 0});
        config ? linter.ConfigColumns(columns) : linter.QuestionColumns(columns);
        db::Row row(table->columns.size());
        for (std::size_t r = 0; r < table->rows.size(); ++r) {
            for (std::size_t c = 0; c < table->columns.size(); ++c)
                row[c] = tools::ReadValueOf(table->rows[r][c], table->columns[c].type);
            current_row = config ? -1 : static_cast<int>(r);
            config ? linter.ConfigRow(row) : linter.QuestionRow(row);
        }
        current_row = -1;
    }
    linter.Finish();
    return findings;
}

}  // namespace mx::editor
