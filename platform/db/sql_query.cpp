// The SELECT compiler: one function per grammar rule, each with its rule above it.
#include "db/sql_query.h"

#include <array>
#include <utility>

#include "core/ascii_case.h"
#include "db/sql_expr.h"
#include "db/sql_lexer.h"

namespace mx::db {

namespace {

// Reserved words cannot name a table or a column.
constexpr std::array<std::string_view, 10> kKeywords = {"SELECT", "TOP", "FROM", "WHERE", "ORDER",
                                                        "BY",     "ASC", "DESC", "UNION", "ALL"};

// Deeper nesting than any real query has is refused before it can exhaust the stack.
constexpr int kMaxNesting = 200;

// Recursive descent with one token of lookahead in token_. Every failure goes through Fail, which
// fills the caller's DbError, and the false return then unwinds each rule.
class Parser {
  public:
    // Reads the first token, so the lookahead is filled before any rule runs.
    Parser(std::string_view sql, DbError& error) : lexer_(sql), error_(error) { Advance(); }

    // query := select | '(' select ')' { UNION ALL '(' select ')' } [';']
    bool ParseQuery(Query& query) {
        // Only a leading '(' allows UNION ALL; a bare SELECT must be the whole query.
        if (token_.kind == TokenKind::LeftParen) {
            do {
                if (!Expect(TokenKind::LeftParen, "(")) {
                    return false;
                }
                // The part is added before it is parsed; on failure the half-filled Query is
                // thrown away by CompileQuery.
                SelectPart& part = query.parts.emplace_back();
                if (!ParseSelect(part) || !Expect(TokenKind::RightParen, ")")) {
                    return false;
                }
            } while (AcceptKeyword("UNION") && ExpectKeyword("ALL"));
            if (failed_) {
                return false;
            }
        } else if (!ParseSelect(query.parts.emplace_back())) {
            return false;
        }
        // A single trailing ';' is optional; any other leftover token is reported as
        // SqlExpectedEnd at its position.
        if (token_.kind == TokenKind::Semicolon) {
            Advance();
        }
        if (token_.kind != TokenKind::End) {
            return Fail(DbErrc::SqlExpectedEnd);
        }
        return true;
    }

  private:
    // select := SELECT [TOP n] * FROM table [WHERE column = integer]
    //           [ORDER BY expr [ASC|DESC]]
    bool ParseSelect(SelectPart& part) {
        part.position = token_.position;
        if (!ExpectKeyword("SELECT")) {
            return false;
        }
        if (AcceptKeyword("TOP")) {
            // TOP takes only an integral Number token, so "TOP 1.5" and "TOP -1" (the '-' is its
            // own token) both fail.
            if (token_.kind != TokenKind::Number || !token_.integral) {
                return Fail(DbErrc::SqlExpectedInteger);
            }
            part.top = token_.integer;
            Advance();
        }
        if (!Expect(TokenKind::Star, "*") || !ExpectKeyword("FROM")) {
            return false;
        }
        // The name's position is kept so faults met while running, such as a missing table, can
        // point at it.
        part.table_position = token_.position;
        if (!ExpectName(part.table, DbErrc::SqlExpectedTable)) {
            return false;
        }
        if (AcceptKeyword("WHERE")) {
            part.where_position = token_.position;
            std::string column;
            if (!ExpectName(column, DbErrc::SqlExpectedColumn) || !Expect(TokenKind::Equals, "=") ||
                !ParseInteger(part.where_value)) {
                return false;
            }
            part.where_column = std::move(column);
        }
        if (AcceptKeyword("ORDER")) {
            if (!ExpectKeyword("BY")) {
                return false;
            }
            auto order = std::make_shared<Expr>();
            if (!ParseExpr(*order, 0)) {
                return false;
            }
            // The stack depth is worked out once here, so evaluation can size its stack without
            // allocating per row.
            order->depth = PostfixDepth(order->steps);
            part.order = std::move(order);
            if (AcceptKeyword("DESC")) {
                part.descending = true;
            } else {
                // ASC is optional and changes nothing, since ascending is the default.
                AcceptKeyword("ASC");
            }
        }
        return true;
    }

    // expr := term { ('+'|'-') term }
    bool ParseExpr(Expr& expr, int nesting) {
        if (!ParseTerm(expr, nesting)) {
            return false;
        }
        // Each operator is pushed after its right term, which makes the sum left-associative: "a -
        // b - c" becomes a b Subtract c Subtract.
        while (token_.kind == TokenKind::Plus || token_.kind == TokenKind::Minus) {
            const ExprOp op = token_.kind == TokenKind::Plus ? ExprOp::Add : ExprOp::Subtract;
            Advance();
            if (!ParseTerm(expr, nesting)) {
                return false;
            }
            expr.steps.push_back(ExprStep{op, 0, {}, 0});
        }
        return true;
    }

    // term := number | column | Rnd '(' expr ')' | '(' expr ')' | '-' term
    bool ParseTerm(Expr& expr, int nesting) {
        // Nesting grows by one for each '(', unary '-' and Rnd argument, so 200 nested parentheses
        // or 200 minus signs in a row fail with SqlTooDeep.
        if (nesting >= kMaxNesting) {
            return Fail(DbErrc::SqlTooDeep);
        }
        switch (token_.kind) {
            case TokenKind::Number:
                if (!token_.in_range) {
                    return Fail(DbErrc::SqlNumberTooLarge);
                }
                expr.steps.push_back(ExprStep{ExprOp::Number, token_.number, {}, 0});
                Advance();
                return true;
            case TokenKind::LeftParen:
                Advance();
                return ParseExpr(expr, nesting + 1) && Expect(TokenKind::RightParen, ")");
            case TokenKind::Minus:
                Advance();
                if (!ParseTerm(expr, nesting + 1)) {
                    return false;
                }
                expr.steps.push_back(ExprStep{ExprOp::Negate, 0, {}, 0});
                return true;
            case TokenKind::Name:
                break;
            default:
                return Fail(DbErrc::SqlExpectedExpression);
        }
        // Keeps keywords out of expressions: "ORDER BY DESC" fails and is not read as a column
        // named DESC.
        if (IsKeyword(token_.text)) {
            return Fail(DbErrc::SqlExpectedExpression);
        }
        // Copied before Advance overwrites token_; its text still views the SQL string.
        const Token name = token_;
        Advance();
        // Rnd is a function only when a '(' follows; otherwise it names a column.
        if (SameIgnoringAsciiCase(name.text, "Rnd") && token_.kind == TokenKind::LeftParen) {
            Advance();
            if (!ParseExpr(expr, nesting + 1) || !Expect(TokenKind::RightParen, ")")) {
                return false;
            }
            expr.steps.push_back(ExprStep{ExprOp::Rnd, 0, {}, 0});
            return true;
        }
        // The name and its position are kept so binding can report a missing column where it was
        // written.
        expr.steps.push_back(ExprStep{ExprOp::Column, 0, std::string(name.text), name.position});
        return true;
    }

    // integer := ['-'] digits
    bool ParseInteger(std::int64_t& value) {
        // The lexer never puts a sign inside a number, so the '-' is read as its own token and
        // applied here.
        const bool negative = token_.kind == TokenKind::Minus;
        if (negative) {
            Advance();
        }
        if (token_.kind != TokenKind::Number || !token_.integral) {
            return Fail(DbErrc::SqlExpectedInteger);
        }
        value = negative ? -token_.integer : token_.integer;
        Advance();
        return true;
    }

    // A linear, ASCII case-insensitive search over the ten reserved words.
    static bool IsKeyword(std::string_view word) {
        for (std::string_view keyword : kKeywords) {
            if (SameIgnoringAsciiCase(word, keyword)) {
                return true;
            }
        }
        return false;
    }

    void Advance() { token_ = lexer_.Next(); }

    bool AcceptKeyword(std::string_view keyword) {
        if (token_.kind == TokenKind::Name && SameIgnoringAsciiCase(token_.text, keyword)) {
            Advance();
            return true;
        }
        return false;
    }

    bool ExpectKeyword(std::string_view keyword) {
        if (AcceptKeyword(keyword)) {
            return true;
        }
        return Fail(DbErrc::SqlExpectedWord, keyword);
    }

    bool Expect(TokenKind kind, std::string_view shown) {
        if (token_.kind == kind) {
            Advance();
            return true;
        }
        return Fail(DbErrc::SqlExpectedWord, shown);
    }

    // Reserved words cannot be names: "FROM WHERE" fails with the given code, such as
    // SqlExpectedTable.
    bool ExpectName(std::string& name, DbErrc expected) {
        if (token_.kind != TokenKind::Name || IsKeyword(token_.text)) {
            return Fail(expected);
        }
        name = std::string(token_.text);
        Advance();
        return true;
    }

    // Reports at the current token. A character no token starts with is named
    // instead of what was expected: that is the likelier mistake.
    bool Fail(DbErrc expected, std::string_view word = {}) {
        // Starts from an empty DbError, so nothing left from an earlier failure carries into this
        // one.
        error_ = DbError{};
        error_.stage = DbStage::Compile;
        error_.position = token_.position;
        error_.code = expected;
        error_.text = word;
        if (token_.kind == TokenKind::Unknown) {
            error_.code = DbErrc::SqlUnknownCharacter;
            error_.text = token_.text;
        }
        // Lets ParseQuery tell a failed ALL apart from a UNION loop that simply ended.
        failed_ = true;
        return false;
    }

    SqlLexer lexer_;
    Token token_;
    DbError& error_;
    bool failed_ = false;
};

}  // namespace

std::optional<Query> CompileQuery(std::string_view sql, DbError& error) {
    Query query;
    DbError found;
    // The parser writes into a local error, so the caller's `error` is changed only when compiling
    // fails.
    Parser parser(sql, found);
    if (!parser.ParseQuery(query)) {
        error = std::move(found);
        return std::nullopt;
    }
    return query;
}

}  // namespace mx::db
