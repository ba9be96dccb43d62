#pragma once
// ORDER BY expressions: compiled once to a postfix program over column names,
// bound to a table's column indexes, then evaluated per row without allocating.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/jet_rnd.h"
#include "db/sql_query.h"
#include "db/value.h"

namespace mx::db {

enum class ExprOp : std::uint8_t { Number, Column, Add, Subtract, Negate, Rnd };

struct ExprStep {
    ExprOp op = ExprOp::Number;
    double number = 0;   // Number
    std::string column;  // Column: the name as written
    int position = 0;    // Column: where it was written
};

struct Expr {
    std::vector<ExprStep> steps;  // postfix: operands before their operator
    std::size_t depth = 0;        // the most values evaluation holds at once
};

// The deepest stack `steps` need; 0 if they are not a well-formed program.
std::size_t PostfixDepth(const std::vector<ExprStep>& steps);

// A value in the engine's arithmetic: a double, or NULL, which every operator and
// Rnd pass on.
struct SqlNumber {
    double value = 0;
    bool null = false;
};

// Numbers as they are; dates as their day count; NULL and unreadable fields as NULL;
// text only when all of it (blanks aside) is one decimal number. False for other
// text: the engine calls that a type mismatch.
bool ValueNumber(const Value& value, SqlNumber& number);

// A fault of a SELECT met while running it, at `position` in the SQL (0: not tied to one);
// `name` is the table (SqlNoSuchTable) or the column it is about.
DbError SqlFault(DbErrc code, int position, std::string_view name = {});

// The column of `table` called `name` (case-insensitively), or -1.
std::ptrdiff_t FindColumn(const std::vector<Column>& columns, std::string_view name);

struct BoundStep {
    ExprOp op = ExprOp::Number;
    double number = 0;
    std::size_t column = 0;
};

// An expression whose column names are resolved against one table.
class BoundExpr {
  public:
    // False with `error` at the name for a column the table lacks, or one that can
    // never be a number (binary, OLE, GUID). `expr` must outlive this object.
    bool Bind(const Expr& expr, const std::vector<Column>& columns, DbError& error);

    // The value for `row`; Rnd draws from `rnd`. False when a text field is not a
    // number: `error` names the column. Allocates nothing.
    bool Evaluate(const Row& row, JetRnd& rnd, SqlNumber& result, DbError& error);
    // Marks the columns evaluation reads.
    void MarkColumns(std::vector<bool>& used) const;

  private:
    std::vector<BoundStep> steps_;
    const Expr* source_ = nullptr;  // step i came from source_->steps[i]; names for messages
    std::vector<SqlNumber> stack_;
};

}  // namespace mx::db
