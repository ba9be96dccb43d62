/*
 * Checks the config table in two stages. StartConfig judges the columns as soon as they are known.
 * EndConfig judges the single row the program reads, once all rows have been counted. EndConfig
 * also sets profile from ksmode, and EndQuestions uses that profile to get each type's draw count,
 * which is why the shiti steps close config first.
 */
#include "bank_lint_state.h"

#include "engine/explanation_address.h"
#include "engine/paper.h"
#include "finding_words.h"
#include "ksmode_fix.h"
#include "tool_locale.h"

namespace mx::tools {

using db::ColumnType;
using lint::ColumnIndex;
using lint::RowPlace;

void BankLinter::State::StartConfig(const std::vector<db::Column>& table_columns) {
    // Marks config as open, so the first later EndConfig runs the row checks, once.
    config_open = true;
    // Kept for EndConfig, which reads the first row by these columns.
    config_columns = table_columns;
    CheckColumnsPresent("config", config_columns, {"ksmode", "explaindate", "title"});
    if (const auto index = ColumnIndex{&config_columns}.Find("explaindate")) {
        const ColumnType column_type = config_columns[*index].type;
        if (column_type != ColumnType::DateTime) {
            Add("config", "",
                Fill(Translate("the column {column} is {type}, which the program does not "
                               "read as a date"),
                     {{"column", "explaindate"}, {"type", TypeName(column_type)}}),
                Fill(Translate("make {column} a Date/Time column"), {{"column", "explaindate"}}));
        }
    }
}

void BankLinter::State::EndConfig() {
    if (!config_open)
        return;
    config_open = false;
    // With no row the program has nothing to read, so the row checks below are skipped.
    if (config_rows == 0) {
        Add("config", "", Translate("the table has no row"),
            Translate("add one row with ksmode, explaindate and title"));
        return;
    }
    if (config_rows > 1) {
        Add("config", "",
            Fill(Translate("the table has {count} rows; the program reads only the first"),
                 {{"count", lint::Number(static_cast<std::int64_t>(config_rows))}}),
            Translate("delete the other rows"), FindingLevel::Note);
    }
    // Only the first row is checked, labelled row 1, since it is the only one the program reads.
    CheckGbk("config", config_columns, config_first, RowPlace{1}, {"ksmode", "title"});
    CheckExplainBase(config_first);
    const auto ksmode_index = ColumnIndex{&config_columns}.Find("ksmode");
    // A missing ksmode column or a short row leaves profile at its default 0, with no ksmode
    // finding.
    if (!ksmode_index || *ksmode_index >= config_first.size())
        return;
    const std::string ksmode = lint::TextOf(config_first[*ksmode_index]);
    profile = ProfileOf(ksmode);
    // Zero means no profile matched; the fix is worded from the ksmode text itself.
    if (profile == 0) {
        Add("config", RowLabel(1),
            Fill(Translate("ksmode \"{value}\" selects no exam profile"), {{"value", ksmode}}),
            KsmodeFix(ksmode));
    }
}

// The optional explainbase: the program opens explainbase + "/tiku/<id>.html" in the
// browser when that is a web address, and refuses any other, which the desktop would
// open as a file, a program or a share on the user's computer.
void BankLinter::State::CheckExplainBase(const db::Row& row) {
    const auto index = ColumnIndex{&config_columns}.Find("explainbase");
    // explainbase is optional, so a missing column, a short row or an empty text gives no finding.
    if (!index || *index >= row.size())
        return;
    const std::string base = lint::TextOf(row[*index]);
    if (base.empty())
        return;
    if (!IsWebExplainBase(base)) {
        Add("config", RowLabel(1),
            Fill(Translate("explainbase \"{value}\" is not an http or https address, and "
                           "the desktop would open its links as a file, a program or a share "
                           "on this computer; the program refuses it and opens its own "
                           "explanation site instead"),
                 {{"value", base}}),
            Translate("write the address of the site with the pages, such as "
                      "https://tiku.example.org (the program adds /tiku/<explainid>.html)"));
    } else if (base.back() == '/') {
        // A trailing slash still passes as a web address, hence only a note; the doubled slash
        // comes from appending /tiku/.
        Add("config", RowLabel(1),
            Fill(Translate("explainbase \"{value}\" ends in /, so the addresses hold //tiku/"),
                 {{"value", base}}),
            Translate("leave out the / at the end"), FindingLevel::Note);
    }
}

}  // namespace mx::tools
