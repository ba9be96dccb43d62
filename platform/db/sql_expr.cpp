/*
 * Evaluates the numeric expressions of the SQL subset. PostfixDepth checks a postfix step list and
 * finds the stack depth it needs. BoundExpr::Bind resolves column names to indexes of one table's
 * columns once, and Evaluate then runs the steps over each row on a stack sized from the
 * expression's depth. ValueNumber is the single conversion of a cell to a number and is also used
 * by the executor's WHERE test. SqlFault and FindColumn build errors and look up columns for both.
 */
#include "db/sql_expr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "core/ascii_case.h"
#include "db/sql_lexer.h"

namespace mx::db {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Surrounding blanks are dropped and one sign is taken by hand, since from_chars accepts no
// leading '+'. For example, " -1.5 " gives -1.5 and "1e3" gives 1000, while "1.5x" fails because
// the whole text must be consumed.
bool TextNumber(std::string_view text, double& number) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would also take "inf", "nan" and a second sign; Jet takes none of them.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) {
        return false;
    }
    double parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Out-of-range text such as "1e999" also fails through ec.
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    number = negative ? -parsed : parsed;
    return true;
}

// Binary and GUID columns hold strings too, but never numbers.
bool CanBeNumber(ColumnType type) {
    return type != ColumnType::Binary && type != ColumnType::Ole && type != ColumnType::Guid;
}

}  // namespace

// Simulates the stack: operands push, Add and Subtract pop two and push one, and Negate and Rnd
// replace the top. Any list that underflows or does not end with exactly one value gives 0, an
// empty list included. For example, 1, col, Add, Negate peaks at 2 and ends with 1, so the depth
// is 2.
std::size_t PostfixDepth(const std::vector<ExprStep>& steps) {
    std::size_t held = 0;
    std::size_t deepest = 0;
    for (const ExprStep& step : steps) {
        switch (step.op) {
            case ExprOp::Number:
            case ExprOp::Column:
                ++held;
                break;
            case ExprOp::Add:
            case ExprOp::Subtract:
                if (held < 2) {
                    return 0;
                }
                --held;
                break;
            case ExprOp::Negate:
            case ExprOp::Rnd:
                if (held < 1) {
                    return 0;
                }
                break;
        }
        deepest = std::max(deepest, held);
    }
    return held == 1 ? deepest : 0;
}

// Only text can fail. A non-numeric string returns false with number left as reset, which differs
// from NULL: that returns true with null set.
bool ValueNumber(const Value& value, SqlNumber& number) {
    number = SqlNumber{};
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        number.value = static_cast<double>(*integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        number.value = *real;
    } else if (const auto* date = std::get_if<DateValue>(&value)) {
        number.value = date->days;
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        return TextNumber(*text, number.value);
    } else {
        number.null = true;  // NULL, or a field the reader could not decode
    }
    return true;
}

DbError SqlFault(DbErrc code, int position, std::string_view name) {
    DbError error;
    error.code = code;
    error.stage = DbStage::Read;
    error.position = position;
    (code == DbErrc::SqlNoSuchTable ? error.table : error.column) = name;
    return error;
}

std::ptrdiff_t FindColumn(const std::vector<Column>& columns, std::string_view name) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (SameIgnoringAsciiCase(columns[i].name, name)) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

// Steps are built locally and stored only when every column exists and can hold numbers, so a
// failed Bind leaves any earlier binding untouched.
bool BoundExpr::Bind(const Expr& expr, const std::vector<Column>& columns, DbError& error) {
    std::vector<BoundStep> steps;
    steps.reserve(expr.steps.size());
    for (const ExprStep& step : expr.steps) {
        BoundStep bound{step.op, step.number, 0};
        if (step.op == ExprOp::Column) {
            const std::ptrdiff_t index = FindColumn(columns, step.column);
            if (index < 0) {
                error = SqlFault(DbErrc::SqlNoSuchColumn, step.position, step.column);
                return false;
            }
            bound.column = static_cast<std::size_t>(index);
            if (!CanBeNumber(columns[bound.column].type)) {
                error = SqlFault(DbErrc::SqlNotArithmetic, step.position, step.column);
                return false;
            }
        }
        steps.push_back(bound);
    }
    steps_ = std::move(steps);
    source_ = &expr;
    // The stack is sized once, at least 1, so Evaluate never grows it; it relies on the stored
    // depth covering the steps.
    stack_.assign(std::max<std::size_t>(expr.depth, 1), SqlNumber{});
    return true;
}

void BoundExpr::MarkColumns(std::vector<bool>& used) const {
    for (const BoundStep& step : steps_) {
        if (step.op == ExprOp::Column && step.column < used.size())
            used[step.column] = true;
    }
}

// No underflow is checked here, so the steps must have passed PostfixDepth. NULL spreads through
// Add and Subtract, Negate keeps the flag, and Rnd leaves a NULL argument as it is.
bool BoundExpr::Evaluate(const Row& row, JetRnd& rnd, SqlNumber& result, DbError& error) {
    std::size_t held = 0;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const BoundStep& step = steps_[i];
        switch (step.op) {
            case ExprOp::Number:
                stack_[held++] = SqlNumber{step.number, false};
                break;
            case ExprOp::Column:
                // A row shorter than its table reads as NULL rather than past the end.
                if (step.column >= row.size()) {
                    stack_[held++] = SqlNumber{0, true};
                } else if (!ValueNumber(row[step.column], stack_[held++])) {
                    // steps_ and source_->steps line up one to one, so the same index finds the
                    // original step's position and name.
                    const ExprStep& source = source_->steps[i];
                    error = SqlFault(DbErrc::SqlNotNumber, source.position, source.column);
                    return false;
                }
                break;
            case ExprOp::Add:
            case ExprOp::Subtract: {
                const SqlNumber right = stack_[--held];
                SqlNumber& left = stack_[held - 1];
                left.null = left.null || right.null;
                left.value =
                    step.op == ExprOp::Add ? left.value + right.value : left.value - right.value;
                break;
            }
            case ExprOp::Negate:
                stack_[held - 1].value = -stack_[held - 1].value;
                break;
            case ExprOp::Rnd: {
                SqlNumber& top = stack_[held - 1];
                if (!top.null) {
                    // Rnd advances the shared generator, so its values depend on the order in
                    // which rows are evaluated.
                    top.value = static_cast<double>(rnd.Next(top.value));
                }
                break;
            }
        }
    }
    // A NULL result always reports value 0, whatever arithmetic ran on its placeholder.
    result = stack_[0];
    if (result.null) {
        result.value = 0;
    }
    return true;
}

}  // namespace mx::db
