#pragma once
// What BankLinter keeps between the rows it is given, and its checks, by table: the
// columns (bank_lint_columns.cpp), config (bank_lint_config.cpp), the questions
// (bank_lint_questions.cpp), their answers (bank_lint_answers.cpp), texts
// (bank_lint_texts.cpp) and pictures (bank_lint_pictures.cpp). Only the linter's files
// include it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bank_lint.h"
#include "bank_lint_values.h"
#include "picture_files.h"
#include "repeated_ids.h"

namespace mx::tools {

namespace lint {

struct TypeIds {
    std::int64_t drawn = 0;  // rows the paper query selects for this type
    std::int64_t small = 0;  // of which with an id below kLargestSeededId
};

}  // namespace lint

struct BankLinter::State {
    State(const LintOptions& lint_options, FindingSink finding_sink)
        : options(lint_options), sink(std::move(finding_sink)) {}

    LintOptions options;
    FindingSink sink;

    // config: only the first row matters to the program; the others are counted.
    bool config_open = false;
    std::vector<db::Column> config_columns;
    std::size_t config_rows = 0;
    db::Row config_first;
    std::int32_t profile = 0;

    // shiti
    std::vector<db::Column> columns;
    std::optional<std::size_t> id, type, title, answer, picture;
    std::optional<std::size_t> items[4];
    std::size_t rows = 0;
    RepeatedIds whole_ids;                                // ids that are whole numbers
    std::map<std::string, std::uint32_t> fractional_ids;  // the rare others, by text
    std::map<std::int64_t, lint::TypeIds> types;          // as the paper query counts them
    std::vector<std::pair<std::size_t, std::string>> gbk_columns;
    bool picture_folders_noted = false;

    void Add(std::string table, std::string where, std::string what, std::string fix,
             FindingLevel level = FindingLevel::Problem) {
        sink(Finding{std::move(table), std::move(where), std::move(what), std::move(fix), level});
    }
    void Add(std::string table, const lint::RowPlace& where, std::string what, std::string fix,
             FindingLevel level = FindingLevel::Problem) {
        Add(std::move(table), where.Text(), std::move(what), std::move(fix), level);
    }

    const db::Value* Cell(const db::Row& row, const std::optional<std::size_t>& at) const {
        return at && *at < row.size() ? &row[*at] : nullptr;
    }

    // Columns (bank_lint_columns.cpp)
    void CheckColumnsPresent(const char* table, const std::vector<db::Column>& table_columns,
                             const std::vector<std::string>& names);
    void CheckColumnType(const char* name, bool integer_only);

    // config (bank_lint_config.cpp)
    void StartConfig(const std::vector<db::Column>& table_columns);
    void EndConfig();
    void CheckExplainBase(const db::Row& row);

    // shiti (bank_lint_questions.cpp)
    void StartQuestions(const std::vector<db::Column>& table_columns);
    void QuestionRow(const db::Row& row);
    void CheckId(const db::Value& value, std::size_t r, lint::RowPlace& where);
    void CountDrawn(const db::Row& row, const lint::RowPlace& where);
    std::optional<std::int64_t> DrawnType(const db::Value& value, const lint::RowPlace& where);
    std::optional<std::int64_t> ScoredType(const db::Row& row, const lint::RowPlace& where);
    void EndQuestions();
    void ReportRepeatedIds();

    // Answers (bank_lint_answers.cpp)
    void CheckAnswer(const lint::RowPlace& where, std::int64_t question_type,
                     const db::Value& value);
    void CheckMultipleAnswer(const lint::RowPlace& where, const std::string& text,
                             std::optional<std::int64_t> number);

    // Texts (bank_lint_texts.cpp)
    void CheckTexts(const db::Row& row, const lint::RowPlace& where, std::int64_t question_type);
    void CheckGbk(const char* table, const std::vector<db::Column>& table_columns,
                  const db::Row& row, const lint::RowPlace& where,
                  const std::vector<std::string>& names);
    void CheckGbkText(const char* table, const lint::RowPlace& where, const std::string& name,
                      const db::Value& value);

    // Pictures (bank_lint_pictures.cpp)
    void CheckPicture(const lint::RowPlace& where, const std::string& name);
    void NoteLeniency(const lint::RowPlace& where, const std::string& name,
                      const PictureLookup& lookup);
};

}  // namespace mx::tools
