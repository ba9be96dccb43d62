/*
 * Reads a bank's question table for printing. The constructor finds the table named "shiti" and
 * looks up nine columns by name once, ignoring ASCII case. At then turns one row's values into a
 * PrintQuestion through that index map. TextOf and IntegerOf convert a cell whichever alternative
 * it holds. The free functions give the config text, type names, answer text and seed text that
 * the printed pages show.
 */
#include "print_questions.h"

#include <QCoreApplication>

#include <variant>

#include "core/ascii_case.h"
#include "core/number_text.h"
#include "core/text_rules.h"
#include "engine/question_bank.h"

namespace mx::editor {
namespace {

// Returns the first column whose name matches ignoring ASCII case, or -1; if two columns match,
// the first wins.
int ColumnIndex(const db::WriteTable& table, const char* name) {
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (SameIgnoringAsciiCase(table.columns[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// Text is taken as is, integers in decimal and doubles as NumberText writes them; any other
// alternative, NULL among them, gives an empty string.
QString TextOf(const db::WriteValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return QString::fromStdString(*text);
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return QString::number(*integer);
    if (const auto* number = std::get_if<double>(&value))
        return QString::fromStdString(NumberText(*number));
    return {};
}

// As the exam's ReadInt reads a column: numbers truncated, text read as an integer.
std::optional<std::int64_t> IntegerOf(const db::WriteValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    // The cast drops the fraction toward zero, so 2.9 reads as 2 and -2.9 as -2.
    if (const auto* number = std::get_if<double>(&value))
        return static_cast<std::int64_t>(*number);
    if (const auto* text = std::get_if<std::string>(&value))
        return TextInteger(*text);
    return std::nullopt;
}

std::int32_t Int32Of(const db::WriteValue& value) {
    // A missing or unreadable value reads as 0.
    return static_cast<std::int32_t>(IntegerOf(value).value_or(0));
}

}  // namespace

PrintQuestionTable::PrintQuestionTable(const db::BankTables& tables)
    : table_(db::FindBankTable(tables, "shiti")) {
    static constexpr const char* kNames[] = {"id",    "type",  "title",   "item1", "item2",
                                             "item3", "item4", "picture", "answer"};
    // Every slot starts at -1, so a missing table or column leaves that field at its default in
    // At.
    columns_.fill(-1);
    if (table_ != nullptr)
        for (std::size_t k = 0; k < columns_.size(); ++k)
            columns_[k] = ColumnIndex(*table_, kNames[k]);
}

int PrintQuestionTable::Rows() const {
    return table_ != nullptr ? static_cast<int>(table_->rows.size()) : 0;
}

PrintQuestion PrintQuestionTable::At(int row) const {
    PrintQuestion question;
    // An out-of-range row or a missing table gives the default question: no id, type 0 and empty
    // texts.
    if (table_ == nullptr || row < 0 || row >= Rows())
        return question;
    const auto& values = table_->rows[static_cast<std::size_t>(row)];
    // cell yields null for a column the table lacks, so each field below is set only when its
    // column exists.
    const auto cell = [&](std::size_t k) -> const db::WriteValue* {
        return columns_[k] >= 0 ? &values[static_cast<std::size_t>(columns_[k])] : nullptr;
    };
    if (const auto* id = cell(0)) {
        // An id is whole and within 32 bits or it is none, so that sorting never merges two.
        const std::optional<std::int64_t> whole =
            std::holds_alternative<std::int64_t>(*id) ? IntegerOf(*id) : std::nullopt;
        if (whole && *whole >= INT32_MIN && *whole <= INT32_MAX)
            question.id = static_cast<std::int32_t>(*whole);
    }
    if (const auto* type = cell(1))
        question.type = Int32Of(*type);
    if (const auto* title = cell(2))
        question.title = TextOf(*title);
    for (std::size_t k = 0; k < 4; ++k)
        if (const auto* item = cell(3 + k))
            question.items[k] = TextOf(*item);
    if (const auto* picture = cell(7))
        question.picture = TextOf(*picture).toStdString();
    if (const auto* answer = cell(8))
        question.answer = Int32Of(*answer);
    return question;
}

QString ConfigText(const db::BankTables& tables, const char* column) {
    const db::WriteTable* config = db::FindBankTable(tables, "config");
    // Only the config table's first row is read.
    if (config == nullptr || config->rows.empty())
        return {};
    const int index = ColumnIndex(*config, column);
    return index >= 0 ? TextOf(config->rows.front()[static_cast<std::size_t>(index)]) : QString();
}

QString TypeName(std::int32_t type) {
    switch (type) {
        case kTrueFalse:
            return QStringLiteral("判断题");
        case kSingleChoice:
            return QStringLiteral("单项选择题");
        case kMultipleChoice:
            return QStringLiteral("多项选择题");
        default:
            // For example, type 7 gives "类型 7".
            return QStringLiteral("类型 %1").arg(type);
    }
}

QString AnswerText(std::int32_t type, std::int32_t answer) {
    if (type == kTrueFalse) {
        if (answer == 1)
            return QStringLiteral("正确");
        if (answer == 2)
            return QStringLiteral("错误");
    } else {
        // Every type other than true/false is read as option letters; when AnswerLetters yields
        // nothing, the fallback below shows the raw code.
        const std::string letters = AnswerLetters(answer);
        if (!letters.empty())
            return QString::fromStdString(letters);
    }
    // For example, a true/false answer of 3 gives "?(3)".
    return QStringLiteral("?(%1)").arg(answer);
}

QString SeedsText(const std::array<double, 3>& seeds) {
    return QString::fromStdString(NumberText(seeds[0]) + "," + NumberText(seeds[1]) + "," +
                                  NumberText(seeds[2]));
}

}  // namespace mx::editor
