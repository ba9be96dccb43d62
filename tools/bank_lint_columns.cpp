/*
 * Schema checks for both tables. One finding is reported for each required name the table lacks,
 * and one for each shiti column whose type the program cannot read as a number or an integer. Both
 * look only at the columns, so they run once, when a table's columns arrive.
 */
#include "bank_lint_state.h"

#include "finding_words.h"
#include "tool_locale.h"

namespace mx::tools {

using db::ColumnType;
using lint::ColumnIndex;

// Columns the program reads by name: each one missing is a finding.
void BankLinter::State::CheckColumnsPresent(const char* table,
                                            const std::vector<db::Column>& table_columns,
                                            const std::vector<std::string>& names) {
    const ColumnIndex index{&table_columns};
    for (const std::string& name : names) {
        if (!index.Find(name)) {
            Add(table, "", Fill(Translate("the column {column} is missing"), {{"column", name}}),
                Fill(Translate("add the column {column} to the table {table}"),
                     {{"column", name}, {"table", table}}));
        }
    }
}

void BankLinter::State::CheckColumnType(const char* name, bool integer_only) {
    // A missing column was already reported by CheckColumnsPresent, so it is skipped here rather
    // than reported twice.
    const auto index = ColumnIndex{&columns}.Find(name);
    if (!index)
        return;
    const ColumnType column_type = columns[*index].type;
    // integer_only picks the narrower test: id accepts any numeric type, while type, answer and
    // explainid must be integers.
    if (integer_only ? lint::IsIntegerType(column_type) : lint::IsNumericType(column_type))
        return;
    Add("shiti", "",
        Fill(integer_only ? Translate("the column {column} is {type}, which the program "
                                      "does not read as an integer")
                          : Translate("the column {column} is {type}, which the program "
                                      "cannot use as a number"),
             {{"column", name}, {"type", TypeName(column_type)}}),
        Fill(Translate("make {column} a Long Integer column"), {{"column", name}}));
}

}  // namespace mx::tools
