/*
 * Checks the shiti table row by row. StartQuestions finds the column positions once, and drops id
 * and answer when their column kind is unusable. Each row is then checked for its id, for how the
 * paper query counts it, and for its answer and texts under the type the program scores. Its
 * picture and its GBK texts are checked too. Ids and per-type counts are gathered along the way.
 * EndQuestions then reports repeated whole ids, types with fewer rows than the profile draws, and
 * types whose ids are all too large for a seeded order.
 */
#include "bank_lint_state.h"

#include <cmath>

#include "db/sql_expr.h"
#include "finding_words.h"
#include "profile_draws.h"
#include "tool_locale.h"

namespace mx::tools {
namespace {

// The engine hands Rnd a single: from this size on, an id leaves no room for the seed's
// fraction, and the question's place in the random order is the same on every paper.
constexpr double kLargestSeededId = 16777216.0;

}  // namespace

using db::ColumnType;
using lint::ColumnIndex;
using lint::IsIntegerType;
using lint::IsNumericType;
using lint::Number;
using lint::RowPlace;
using lint::TextOf;

void BankLinter::State::StartQuestions(const std::vector<db::Column>& table_columns) {
    columns = table_columns;
    CheckColumnsPresent("shiti", columns,
                        {"id", "type", "title", "item1", "item2", "item3", "item4", "picture",
                         "answer", "explainid"});
    CheckColumnType("id", false);
    CheckColumnType("type", true);
    CheckColumnType("answer", true);
    CheckColumnType("explainid", true);
    const ColumnIndex index{&columns};
    const auto numeric = [&](const char* name, bool integer_only) -> std::optional<std::size_t> {
        const auto at = index.Find(name);
        if (!at)
            return std::nullopt;
        const ColumnType column_type = columns[*at].type;
        return (integer_only ? IsIntegerType(column_type) : IsNumericType(column_type))
                   ? at
                   : std::nullopt;
    };
    // A column of the wrong kind has been reported once for the table already.
    id = numeric("id", false);
    // type is kept whatever its kind, because CountDrawn reads it as the paper query does and
    // ScoredType checks the kind itself.
    type = index.Find("type");
    answer = numeric("answer", true);
    title = index.Find("title");
    picture = index.Find("picture");
    for (int option = 0; option < 4; ++option)
        items[option] = index.Find("item" + std::to_string(option + 1));
    // Each present text column is paired with its name, so every row's GBK check can name the
    // column.
    for (const char* name : {"title", "item1", "item2", "item3", "item4", "picture"}) {
        if (const auto at = index.Find(name))
            gbk_columns.emplace_back(*at, name);
    }
}

void BankLinter::State::QuestionRow(const db::Row& row) {
    // r is the zero-based row index; the place shown is r + 1 until CheckId replaces it with the
    // id.
    const std::size_t r = rows++;
    RowPlace where{r + 1};
    if (const db::Value* id_value = Cell(row, id))
        CheckId(*id_value, r, where);
    // Counting uses the drawn type, not the scored one, so rows the program cannot score still
    // count toward what a paper can draw.
    CountDrawn(row, where);
    if (const std::optional<std::int64_t> question_type = ScoredType(row, where)) {
        if (const db::Value* answer_value = Cell(row, answer))
            CheckAnswer(where, *question_type, *answer_value);
        CheckTexts(row, where, *question_type);
    } else if (const db::Value* title_value = Cell(row, title)) {
        if (lint::IsBlank(TextOf(*title_value))) {
            Add("shiti", where, Translate("the question text is empty"),
                Translate("write the question in title"));
        }
    }
    if (const db::Value* picture_value = Cell(row, picture))
        CheckPicture(where, TextOf(*picture_value));
    // The size test guards rows shorter than the column list, as Cell does.
    for (const auto& [at, name] : gbk_columns) {
        if (at < row.size())
            CheckGbkText("shiti", where, name, row[at]);
    }
}

// The id's own checks; from then on the id names the row, unless it is empty.
void BankLinter::State::CheckId(const db::Value& value, std::size_t r, RowPlace& where) {
    if (std::holds_alternative<db::Null>(value)) {
        Add("shiti", where, Translate("the id is empty"),
            Translate("give the question a positive whole number as its id"));
        return;
    }
    where.id = &value;
    where.id_type = columns[*id].type;
    // A zero or negative id is reported but still collected below, so its repeats are reported
    // too.
    const auto integer = lint::IntegerOf(value);
    if (!integer || *integer <= 0) {
        Add("shiti", where,
            Fill(Translate("the id {id} is not a positive whole number"),
                 {{"id", db::ValueText(value, where.id_type)}}),
            Translate("give the question a positive whole number as its id"));
    }
    // Ids used twice are found once the whole table has been seen.
    if (integer) {
        // Whole ids are collected for ReportRepeatedIds at the end of the table.
        whole_ids.Add(static_cast<std::uint32_t>(r), *integer);
        return;
    }
    const std::string text = db::ValueText(value, where.id_type);
    // Ids that IntegerOf rejects are compared by their text, and a repeat is reported at once
    // against the first row that used it.
    if (const auto [first, inserted] = fractional_ids.emplace(text, static_cast<std::uint32_t>(r));
        !inserted) {
        Add("shiti", IdRowLabel(text, r + 1),
            Fill(Translate("the id {id} is also used by row {row}"),
                 {{"id", text}, {"row", Number(std::int64_t{first->second} + 1)}}),
            Translate("give one of them an id no other question has"));
    }
}

// The paper query selects on the stored value whatever the column's kind, as its
// WHERE compares: numerically, text only when all of it is a number.
void BankLinter::State::CountDrawn(const db::Row& row, const RowPlace& where) {
    const db::Value* type_value = Cell(row, type);
    if (type_value == nullptr)
        return;
    const std::optional<std::int64_t> drawn_type = DrawnType(*type_value, where);
    if (!drawn_type)
        return;
    lint::TypeIds& seen = types[*drawn_type];
    ++seen.drawn;
    db::SqlNumber number;
    const db::Value* id_value = Cell(row, id);
    // A row counts as small when its id is missing, unreadable, null or below 16777216 in absolute
    // value; an id of 20000000 leaves small unchanged.
    if (id_value == nullptr || !db::ValueNumber(*id_value, number) || number.null ||
        std::fabs(number.value) < kLargestSeededId) {
        ++seen.small;
    }
}

// The type under which the paper query selects the row, if any.
std::optional<std::int64_t> BankLinter::State::DrawnType(const db::Value& value,
                                                         const RowPlace& where) {
    // An integer cell is taken as is, even outside 0 to 2, so the counts follow what the query
    // selects.
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    db::SqlNumber number;
    // A value that cannot be read as a number makes the query itself fail, so the row is reported
    // and counted under no type.
    if (!db::ValueNumber(value, number)) {
        Add("shiti", where,
            Fill(Translate("the type \"{type}\" is not a number, so every paper query fails with "
                           "a type mismatch"),
                 {{"type", TextOf(value)}}),
            TypeFix());
        return std::nullopt;
    }
    // Null, fractional or huge values match no integer type, so the row counts toward none: 1.5 is
    // skipped, while 2.0 counts as type 2.
    if (number.null || number.value != std::floor(number.value) || std::fabs(number.value) > 1e18) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(number.value);
}

// The type under which the program shows and scores the question: 0, 1 or 2, read from a
// column of whole numbers; none for any other, which is a finding.
std::optional<std::int64_t> BankLinter::State::ScoredType(const db::Row& row,
                                                          const RowPlace& where) {
    // A non-integer type column was reported for the table, so no row gets scored or
    // answer-checked.
    if (!type || !IsIntegerType(columns[*type].type))
        return std::nullopt;
    const db::Value* type_value = Cell(row, type);
    if (type_value == nullptr)
        return std::nullopt;
    const std::optional<std::int64_t> question_type = lint::IntegerOf(*type_value);
    // Null is tested first, so an empty type gets its own message rather than the invalid-type
    // one.
    if (std::holds_alternative<db::Null>(*type_value)) {
        Add("shiti", where, Translate("the type is empty"), TypeFix());
        return std::nullopt;
    }
    // Example: 3 or -1 is reported here, and that row gets no answer or text checks.
    if (!question_type || *question_type < 0 || *question_type > 2) {
        Add("shiti", where,
            Fill(Translate("the type {type} is not 0, 1 or 2, so no paper ever draws "
                           "the question"),
                 {{"type", db::ValueText(*type_value, ColumnType::Double)}}),
            TypeFix());
        return std::nullopt;
    }
    return question_type;
}

void BankLinter::State::EndQuestions() {
    ReportRepeatedIds();
    for (const TypeDraw& draw : ProfileDraws(profile)) {
        // operator[] inserts a zeroed entry for a type no row had, so that type reads as drawn 0.
        const lint::TypeIds seen = types[draw.type];
        // Example: a profile drawing 50 of type 1, with 42 such rows, asks for 8 more.
        if (seen.drawn < draw.count) {
            Add("shiti", "",
                Fill(Translate("only {count} {kind} questions (type {type}), but the profile "
                               "draws {draws}"),
                     {{"count", Number(seen.drawn)},
                      {"kind", QuestionTypeName(draw.type)},
                      {"type", Number(draw.type)},
                      {"draws", Number(draw.count)}}),
                Fill(Translate("add at least {count} more"),
                     {{"count", Number(draw.count - seen.drawn)}}));
        }
        // Reported only when every counted row of the type has a large id; one small id suppresses
        // it.
        if (seen.drawn > 0 && seen.small == 0) {
            Add("shiti", "",
                Fill(Translate("every {kind} question (type {type}) has an id of 16777216 or "
                               "more, where the random order loses the paper's seed: every "
                               "paper draws the same {kind} questions in the same order"),
                     {{"kind", QuestionTypeName(draw.type)}, {"type", Number(draw.type)}}),
                Translate("renumber the questions with smaller ids, such as 1, 2, 3 and on"));
        }
    }
}

void BankLinter::State::ReportRepeatedIds() {
    // Both row numbers passed to the callback are zero-based, as whole_ids.Add received them,
    // hence the + 1 on each.
    whole_ids.Report([&](std::int64_t value, std::uint32_t row, std::uint32_t first_row) {
        const std::string text = std::to_string(value);
        Add("shiti", IdRowLabel(text, std::size_t{row} + 1),
            Fill(Translate("the id {id} is also used by row {row}"),
                 {{"id", text}, {"row", Number(std::int64_t{first_row} + 1)}}),
            Translate("give one of them an id no other question has"));
    });
}

}  // namespace mx::tools
