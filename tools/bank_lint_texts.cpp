/*
 * Checks the text cells of bank rows: CheckTexts reports a question whose title is blank and each
 * shown option that is blank, and CheckGbk reports cells holding a character that GBK cannot
 * store. CheckGbk finds each named column with a case-insensitive ColumnIndex over the table's
 * columns and passes the cell to CheckGbkText. Every finding goes through Add with the table name,
 * the row's place, a translated message and a translated hint.
 */
#include "bank_lint_state.h"

#include "finding_words.h"
#include "gbk_ranges.h"
#include "tool_locale.h"

namespace mx::tools {

using lint::ColumnIndex;
using lint::RowPlace;

void BankLinter::State::CheckTexts(const db::Row& row, const RowPlace& where,
                                   std::int64_t question_type) {
    // Only a title cell that Cell finds is judged. A non-text cell counts as blank, because TextOf
    // gives "" for it and IsBlank("") is true.
    if (const db::Value* title_value = Cell(row, title);
        title_value && lint::IsBlank(lint::TextOf(*title_value))) {
        Add("shiti", where, Translate("the question text is empty"),
            Translate("write the question in title"));
    }
    // A true/false question shows only its first two options.
    const int shown = question_type == 0 ? 2 : 4;
    for (int option = 1; option <= shown; ++option) {
        // items is 0-based, so option 1 reads items[0].
        const db::Value* item = Cell(row, items[option - 1]);
        // A missing cell is skipped, not reported. A cell holding only spaces or ideographic
        // spaces is reported like an empty one.
        if (item == nullptr || !lint::IsBlank(lint::TextOf(*item)))
            continue;
        const std::string name = "item" + std::to_string(option);
        Add("shiti", where,
            Fill(Translate("option {option} ({column}) is empty but shown for a {kind} "
                           "question"),
                 {{"option", lint::Number(option)},
                  {"column", name},
                  {"kind", QuestionTypeName(question_type)}}),
            question_type == 0 ? Translate("write the option's caption, such as true or false")
                               : Translate("write the option's text"));
    }
}

void BankLinter::State::CheckGbk(const char* table, const std::vector<db::Column>& table_columns,
                                 const db::Row& row, const RowPlace& where,
                                 const std::vector<std::string>& names) {
    // ColumnIndex only points at table_columns, so the vector must outlive this loop.
    const ColumnIndex index{&table_columns};
    for (const std::string& name : names) {
        const auto at = index.Find(name);
        // A name the table lacks, or a row shorter than its column list, is skipped rather than
        // read out of range.
        if (!at || *at >= row.size())
            continue;
        CheckGbkText(table, where, name, row[*at]);
    }
}

void BankLinter::State::CheckGbkText(const char* table, const RowPlace& where,
                                     const std::string& name, const db::Value& value) {
    // Numbers, dates and NULL cells carry no text and produce no finding.
    const std::string* text = std::get_if<std::string>(&value);
    if (text == nullptr)
        return;
    // Only the first character that GBK cannot hold is reported, so a cell yields at most one
    // finding.
    const std::optional<NonGbk> bad = FirstNonGbk(*text);
    if (!bad)
        return;
    Add(table, where,
        Fill(Translate("the {column} text holds '{character}' ({code}), which GBK cannot hold"),
             {{"column", name}, {"character", bad->character}, {"code", bad->code}}),
        Translate("replace that character with one GBK has"));
}

}  // namespace mx::tools
