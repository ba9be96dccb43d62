/*
 * Splits SQL text into tokens on demand. Each Next skips blanks, records the token's 1-based
 * character position, then sorts the token by its first byte into a number, a bracketed or bare
 * name, or punctuation. Token text is a view into the SQL string, so that string must outlive the
 * tokens. Character counting is carried forward, so PositionOf must only be asked about offsets
 * that never decrease.
 */
#include "db/sql_lexer.h"

#include <charconv>
#include <system_error>

namespace mx::db {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
// Bytes of multi-byte UTF-8 characters count as letters, so Chinese names lex as names.
bool IsNameStart(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || byte >= 0x80;
}
bool IsNamePart(char c) {
    return IsNameStart(c) || IsDigit(c);
}

}  // namespace

// Counts every byte from the last counted offset up to `offset` that is not a continuation byte.
// In "名a", '名' is three bytes, so offset 3 gives one character and position 2. A smaller offset
// than before would return the old count.
int SqlLexer::PositionOf(std::size_t offset) {
    for (; counted_offset_ < offset; ++counted_offset_) {
        // UTF-8 continuation bytes (10xxxxxx) do not start a character.
        if ((static_cast<unsigned char>(sql_[counted_offset_]) & 0xC0) != 0x80) {
            ++counted_chars_;
        }
    }
    return counted_chars_ + 1;
}

Token SqlLexer::Next() {
    while (offset_ < sql_.size() && IsSpace(sql_[offset_])) {
        ++offset_;
    }
    Token token;
    // Taken before the end check, so the End token carries the position just past the last
    // character.
    token.position = PositionOf(offset_);
    if (offset_ == sql_.size()) {
        return token;
    }
    const std::size_t start = offset_;
    const char c = sql_[start];
    // A '.' starts a number only before a digit: ".5" is a number, while a lone '.' becomes an
    // Unknown token.
    if (IsDigit(c) || (c == '.' && start + 1 < sql_.size() && IsDigit(sql_[start + 1]))) {
        Token number = NumberAt(start);
        // NumberAt builds a fresh token, so the position worked out above is copied onto it.
        number.position = token.position;
        return number;
    }
    // Jet quotes names that are not plain words in brackets: [Table 1].
    if (c == '[') {
        const std::size_t close = sql_.find(']', start + 1);
        // An unclosed or empty bracket falls through; '[' is neither a name start nor in the
        // switch, so it becomes Unknown.
        if (close != std::string_view::npos && close > start + 1) {
            offset_ = close + 1;
            token.kind = TokenKind::Name;
            token.text = sql_.substr(start + 1, close - start - 1);
            return token;
        }
    }
    if (IsNameStart(c)) {
        while (offset_ < sql_.size() && IsNamePart(sql_[offset_])) {
            ++offset_;
        }
        token.kind = TokenKind::Name;
        token.text = sql_.substr(start, offset_ - start);
        return token;
    }
    switch (c) {
        case '(':
            token.kind = TokenKind::LeftParen;
            break;
        case ')':
            token.kind = TokenKind::RightParen;
            break;
        case '*':
            token.kind = TokenKind::Star;
            break;
        case '+':
            token.kind = TokenKind::Plus;
            break;
        case '-':
            token.kind = TokenKind::Minus;
            break;
        case '=':
            token.kind = TokenKind::Equals;
            break;
        case ';':
            token.kind = TokenKind::Semicolon;
            break;
        default:
            token.kind = TokenKind::Unknown;
            break;
    }
    // An unknown character is taken whole, so the message can quote it.
    std::size_t length = 1;
    if (token.kind == TokenKind::Unknown) {
        // Takes the continuation bytes as well, so a three-byte '，' is quoted whole and not cut
        // mid-character.
        while (start + length < sql_.size() &&
               (static_cast<unsigned char>(sql_[start + length]) & 0xC0) == 0x80) {
            ++length;
        }
    }
    offset_ = start + length;
    token.text = sql_.substr(start, length);
    return token;
}

// digits [ '.' [digits] ] [ ('e'|'E') ['+'|'-'] digits ], or '.' digits [exponent]:
// the forms "%.13g" writes and a person would type.
Token SqlLexer::NumberAt(std::size_t start) {
    std::size_t end = start;
    bool integral = true;
    while (end < sql_.size() && IsDigit(sql_[end])) {
        ++end;
    }
    if (end < sql_.size() && sql_[end] == '.') {
        integral = false;
        ++end;
        while (end < sql_.size() && IsDigit(sql_[end])) {
            ++end;
        }
    }
    if (end < sql_.size() && (sql_[end] == 'e' || sql_[end] == 'E')) {
        std::size_t digits = end + 1;
        if (digits < sql_.size() && (sql_[digits] == '+' || sql_[digits] == '-')) {
            ++digits;
        }
        // "2e" without digits is the number 2 followed by the name "e".
        if (digits < sql_.size() && IsDigit(sql_[digits])) {
            integral = false;
            end = digits;
            while (end < sql_.size() && IsDigit(sql_[end])) {
                ++end;
            }
        }
    }
    Token token;
    token.kind = TokenKind::Number;
    token.text = sql_.substr(start, end - start);
    const char* first = sql_.data() + start;
    const char* last = sql_.data() + end;
    // The double is parsed from the same text; a value too large for a double, such as "1e999",
    // fails with out_of_range and clears in_range.
    token.in_range = std::from_chars(first, last, token.number).ec == std::errc{};
    if (integral) {
        // Tried only for digit-only text. Twenty digits overflow int64, which leaves integral
        // false while `number` still holds the value.
        token.integral = std::from_chars(first, last, token.integer).ec == std::errc{};
    }
    offset_ = end;
    return token;
}

}  // namespace mx::db
