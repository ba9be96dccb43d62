/*
 * Builds test banks from the shared question-bank helpers and compares two banks cell by cell.
 * TablesDiffer checks counts, names and columns before any cell and stops at the first mismatch.
 * CellText labels every value with its type in the message, so an int and a double that print
 * alike still read differently.
 */
#pragma once
// Small banks built in code for the editor's tests, and a comparison of whole tables that
// says where two differ (NULL and "" told apart, rows in order).
#include <cstdint>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "db/bank_tables.h"
#include "support/question_bank.h"

namespace mx::editor::test {

// NULL prints as the word NULL and text is quoted, so a NULL cell and an empty string give
// different messages.
inline std::string CellText(const db::WriteValue& value) {
    if (std::holds_alternative<std::monostate>(value))
        return "NULL";
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return "int " + std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value)) {
        std::ostringstream out;
        // Seventeen significant digits print enough of a double to tell apart values that differ
        // only in their last bits.
        out.precision(17);
        out << "double " << *real;
        return out.str();
    }
    // Any value that is not NULL, integer or double is read as text; std::get throws if it is not.
    return "\"" + std::get<std::string>(value) + "\"";
}

// "" when equal, else the first difference.
inline std::string TablesDiffer(const db::BankTables& a, const db::BankTables& b) {
    // Table order matters: tables are compared by position, not looked up by name.
    if (a.tables.size() != b.tables.size())
        return std::to_string(a.tables.size()) + " tables against " +
               std::to_string(b.tables.size());
    for (std::size_t t = 0; t < a.tables.size(); ++t) {
        const db::WriteTable& x = a.tables[t];
        const db::WriteTable& y = b.tables[t];
        if (x.name != y.name)
            return "table " + std::to_string(t) + ": " + x.name + " against " + y.name;
        if (x.columns.size() != y.columns.size())
            return x.name + ": " + std::to_string(x.columns.size()) + " columns against " +
                   std::to_string(y.columns.size());
        for (std::size_t c = 0; c < x.columns.size(); ++c) {
            const db::WriteColumn& p = x.columns[c];
            const db::WriteColumn& q = y.columns[c];
            // Text width counts only for Text columns; for other types text_chars is not compared.
            if (p.name != q.name || p.type != q.type ||
                (p.type == db::WriteType::Text && p.text_chars != q.text_chars))
                return x.name + ": column " + std::to_string(c) + " " + p.name + " against " +
                       q.name;
        }
        if (x.rows.size() != y.rows.size())
            return x.name + ": " + std::to_string(x.rows.size()) + " rows against " +
                   std::to_string(y.rows.size());
        for (std::size_t r = 0; r < x.rows.size(); ++r)
            for (std::size_t c = 0; c < x.columns.size(); ++c)
                if (!(x.rows[r][c] == y.rows[r][c]))
                    return x.name + " row " + std::to_string(r) + " " + x.columns[c].name + ": " +
                           CellText(x.rows[r][c]) + " against " + CellText(y.rows[r][c]);
    }
    return "";
}

// A bank of a few questions of each type, config first, as the bank tool builds them.
inline db::BankTables SmallBank(const std::vector<int>& count_by_type = {3, 3, 2}) {
    db::BankTables bank;
    // Config goes first and shiti second, which tests rely on when they index tables[0] and
    // tables[1].
    bank.tables.push_back(mx::test::ConfigTable(std::string("km4"), 43831.5, std::string("考试")));
    bank.tables.push_back(mx::test::ShitiTable(mx::test::GeneratedQuestions(count_by_type)));
    return bank;
}

}  // namespace mx::editor::test
