#pragma once
// Splits the text of a Jet SELECT into tokens, one at a time, each with its
// 1-based character position for error messages.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mx::db {

enum class TokenKind {
    Name,  // keywords too: the parser tells them apart, case-insensitively
    Number,
    LeftParen,
    RightParen,
    Star,
    Plus,
    Minus,
    Equals,
    Semicolon,
    End,
    Unknown,  // a character no token starts with
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
    int position = 0;       // 1-based, counting characters (UTF-8 code points)
    double number = 0;      // Number: the value
    bool in_range = true;   // Number: false for values a double cannot hold ("1e999")
    bool integral = false;  // Number: digits only, and they fit `integer`
    std::int64_t integer = 0;
};

class SqlLexer {
  public:
    explicit SqlLexer(std::string_view sql) : sql_(sql) {}
    Token Next();

  private:
    int PositionOf(std::size_t offset);
    Token NumberAt(std::size_t start);

    std::string_view sql_;
    std::size_t offset_ = 0;
    // Positions only move forward, so the character count is carried along.
    std::size_t counted_offset_ = 0;
    int counted_chars_ = 0;
};

}  // namespace mx::db
