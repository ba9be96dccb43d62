/*
 * Runs the bank tool's linter over the tables held in memory and ties each finding to a question
 * row. Each table's columns and rows are converted from the writer's form to the form the linter
 * reads: the config table first, then the question table. A finding made while a question row is
 * being fed gets that row. A finding made at Finish (such as an id used twice) is matched back to
 * a row by reading its place text.
 */
#include "bank_findings.h"

#include <cctype>
#include <filesystem>

#include "bank_schema.h"
#include "core/ascii_case.h"
#include "finding_words.h"
#include "picture_files.h"

namespace mx::editor {
namespace {

std::vector<db::Column> ReadColumns(const db::WriteTable& table) {
    std::vector<db::Column> columns;
    columns.reserve(table.columns.size());
    for (const db::WriteColumn& column : table.columns) {
        // The sizes the worker reports for the file the writer makes of the table.
        const int size = column.type == db::WriteType::Text ? 2 * column.text_chars : 0;
        columns.push_back({column.name, tools::ReadTypeOf(column.type), size});
    }
    return columns;
}

// The caller's row buffer is reused from row to row. Each cell is converted by its column's type,
// so the stored row needs at least as many values as the table has columns.
void ReadRow(const db::WriteTable& table, std::size_t r, db::Row& row) {
    const auto& values = table.rows[r];
    row.resize(table.columns.size());
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        row[c] = tools::ReadValueOf(values[c], table.columns[c].type);
}

// The row a finding reported after the whole table (an id used twice) names: its place
// reads "id 17 (row 5)" in the user's language, so each number in it is tried as the row
// and the place worded again for that row.
int RowNamedBy(const std::string& where, const db::WriteTable& questions) {
    // The loop does not stop at a match, so the last column named "id" (in any ASCII case) is the
    // one used.
    std::optional<std::size_t> id_column;
    for (std::size_t c = 0; c < questions.columns.size(); ++c)
        if (SameIgnoringAsciiCase(questions.columns[c].name, "id"))
            id_column = c;
    if (!id_column)
        return -1;
    for (std::size_t i = 0; i < where.size();) {
        if (!std::isdigit(static_cast<unsigned char>(where[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        std::size_t number = 0;
        // Digits stop being added once the number reaches rows+1, since it is then out of range
        // anyway. This keeps it from overflowing. With 3 rows, "123" gives 1, then 12, then stops,
        // and the "3" is skipped by the next loop.
        while (end < where.size() && std::isdigit(static_cast<unsigned char>(where[end])) &&
               number < questions.rows.size() + 1) {
            number = number * 10 + static_cast<std::size_t>(where[end] - '0');
            ++end;
        }
        while (end < where.size() && std::isdigit(static_cast<unsigned char>(where[end])))
            ++end;
        i = end;
        if (number == 0 || number > questions.rows.size())
            continue;
        const db::WriteValue& id = questions.rows[number - 1][*id_column];
        std::string text;
        // The id is worded as the place would word it: an integer as it is, a real truncated to a
        // whole number. NULL or text ids cannot be matched.
        if (const auto* integer = std::get_if<std::int64_t>(&id))
            text = std::to_string(*integer);
        else if (const auto* real = std::get_if<double>(&id))
            text = std::to_string(static_cast<std::int64_t>(*real));
        else
            continue;
        // A number counts only if wording the place again for that row gives exactly the same
        // text. For "id 17 (row 5)", 17 is tried and fails; 5 then matches.
        if (tools::IdRowLabel(text, number) == where)
            return static_cast<int>(number - 1);
    }
    return -1;
}

}  // namespace

std::vector<EditorFinding> FindBankProblems(const db::BankTables& tables,
                                            const std::string& bank_path) {
    // The picture folder as `check` chooses it for the bank's file.
    tools::LintOptions options;
    // With no path, the default options are used.
    if (!bank_path.empty()) {
        std::error_code error;
        // Making the path absolute lets parent_path give the bank's folder even for a bare file
        // name.
        const std::filesystem::path file = std::filesystem::absolute(bank_path, error);
        const tools::PictureFolderChoice choice = tools::ChoosePictureFolder(file.parent_path());
        options = tools::LintOptions{choice.folder, choice.others};
    }
    std::vector<EditorFinding> found;
    int current_row = -1;  // the question row being checked, whose findings come with it
    tools::BankLinter linter(options, [&](const tools::Finding& finding) {
        const bool about_row = !finding.where.empty() && finding.table == tools::kQuestionTable;
        found.push_back({finding, about_row ? current_row : -1});
    });
    db::Row row;
    const db::WriteTable* config = db::FindBankTable(tables, tools::kConfigTable);
    if (config) {
        linter.ConfigColumns(ReadColumns(*config));
        for (std::size_t r = 0; r < config->rows.size(); ++r) {
            ReadRow(*config, r, row);
            linter.ConfigRow(row);
        }
    } else {
        linter.ConfigMissing();
    }
    const db::WriteTable* questions = db::FindBankTable(tables, tools::kQuestionTable);
    if (questions) {
        linter.QuestionColumns(ReadColumns(*questions));
        for (std::size_t r = 0; r < questions->rows.size(); ++r) {
            ReadRow(*questions, r, row);
            current_row = static_cast<int>(r);
            linter.QuestionRow(row);
        }
        // Reset so that findings from the calls after the rows are not tied to the last row.
        current_row = -1;
    } else {
        linter.QuestionsMissing();
    }
    // The findings from Finish start at this index; only those need their row found from their
    // text.
    const std::size_t during_rows = found.size();
    linter.Finish();
    for (std::size_t i = during_rows; i < found.size(); ++i) {
        EditorFinding& finding = found[i];
        if (questions && !finding.finding.where.empty() &&
            finding.finding.table == tools::kQuestionTable)
            finding.row = RowNamedBy(finding.finding.where, *questions);
    }
    return found;
}

}  // namespace mx::editor
