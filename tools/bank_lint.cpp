/*
 * Forwards each step of a bank scan to the linter's State, and words findings as single terminal
 * lines. Calls follow the table order: config columns and rows, then shiti columns and rows, then
 * Finish. EndConfig is called at every shiti step and at Finish, but it only acts while
 * config_open is set. Config is therefore judged exactly once, as soon as its rows are all in,
 * whichever step comes next.
 */
#include "bank_lint.h"

#include "bank_lint_state.h"
#include "terminal_text.h"
#include "tool_locale.h"

namespace mx::tools {

BankLinter::BankLinter(const LintOptions& options, FindingSink sink)
    : state_(std::make_unique<State>(options, std::move(sink))) {}
BankLinter::~BankLinter() = default;

void BankLinter::ConfigMissing() {
    state_->Add("config", "", Translate("the table config is missing"),
                Translate("add a table config with the columns ksmode, explaindate and title, "
                          "and one row"));
}

void BankLinter::ConfigColumns(const std::vector<db::Column>& columns) {
    state_->StartConfig(columns);
}

void BankLinter::ConfigRow(const db::Row& row) {
    // Every row is counted but only the first is kept, since it is the one the program reads; the
    // count feeds the "only the first" note.
    if (state_->config_rows++ == 0)
        state_->config_first = row;
}

void BankLinter::QuestionsMissing() {
    state_->EndConfig();
    state_->Add("shiti", "", Translate("the table shiti is missing"),
                Translate("add a table shiti with the columns id, type, title, item1 to item4, "
                          "picture, answer and explainid"));
}

void BankLinter::QuestionColumns(const std::vector<db::Column>& columns) {
    state_->EndConfig();
    state_->StartQuestions(columns);
}

void BankLinter::QuestionRow(const db::Row& row) {
    state_->QuestionRow(row);
}

void BankLinter::Finish() {
    state_->EndConfig();
    // Columns stay empty after QuestionsMissing, so no repeated ids or per-type counts are
    // reported for an absent table.
    if (!state_->columns.empty())
        state_->EndQuestions();
}

std::string FindingText(const Finding& finding) {
    // The finding's parts are worded already; the frame puts them in the language's order.
    const bool note = finding.level == FindingLevel::Note;
    const char* frame = nullptr;
    // An empty where marks a finding about the whole table, so the frame drops the place instead
    // of leaving a gap.
    if (finding.where.empty()) {
        frame = note ? Translate("note: {table}: {what}; fix: {fix}")
                     : Translate("{table}: {what}; fix: {fix}");
    } else {
        frame = note ? Translate("note: {table} {where}: {what}; fix: {fix}")
                     : Translate("{table} {where}: {what}; fix: {fix}");
    }
    // The parts quote the bank's texts, which reach the terminal only escaped.
    return TerminalText(Fill(frame, {{"table", finding.table},
                                     {"where", finding.where},
                                     {"what", finding.what},
                                     {"fix", finding.fix}}));
}

}  // namespace mx::tools
