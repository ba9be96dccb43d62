#pragma once
// The questions of a bank in memory as a printout shows them: the question table's columns
// found by name (as the exam reads them), each row as plain values, and the words a paper
// uses for types and answers.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/bank_tables.h"

namespace mx::editor {

struct PrintQuestion {
    std::optional<std::int32_t> id;  // none when NULL or not a whole number
    std::int32_t type = 0;
    QString title;
    std::array<QString, 4> items;
    std::string picture;  // the stored name
    std::int32_t answer = 0;
};

class PrintQuestionTable {
  public:
    explicit PrintQuestionTable(const db::BankTables& tables);
    int Rows() const;
    PrintQuestion At(int row) const;

  private:
    const db::WriteTable* table_ = nullptr;
    std::array<int, 9> columns_{};  // id, type, title, item1..item4, picture, answer; -1 if absent
};

// The config row's column as text ("" when the table, the row or the column is missing).
QString ConfigText(const db::BankTables& tables, const char* column);

// "判断题", "单项选择题", "多项选择题"; another type by its number.
QString TypeName(std::int32_t type);

// The right answer as a key shows it: "正确"/"错误" for true/false, the letters for a choice
// ("ACD"), "?" with the code when no option is named.
QString AnswerText(std::int32_t type, std::int32_t answer);

// "0.1234567,0.25,0.5": as `mockexam-bank paper --seeds` takes them, each written as the
// paper's SQL writes it, so that they draw the same paper again.
QString SeedsText(const std::array<double, 3>& seeds);

}  // namespace mx::editor
