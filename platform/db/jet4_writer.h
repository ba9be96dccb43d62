#pragma once
// Writes Jet4 (.mdb) files that libmdb and mdb-export read: used by the bank tool
// and by every test that needs a bank.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "db/write_error.h"

namespace mx::db {

// The column types of Access files that the writer stores. Numeric (decimal) columns are
// not among them: the reader gives their values as doubles, which cannot hold every
// decimal of 28 digits.
enum class WriteType {
    Byte,
    Int,
    Long,
    Double,
    DateTime,
    Text,
    Memo,
    Boolean,   // yes/no: kept in the row's NULL mask, so it is never NULL
    Currency,  // a 64-bit count of ten-thousandths
    Single,    // a 4-byte float
    Guid,      // a replication ID, 16 bytes
    Binary,    // up to `binary_bytes` bytes inside the row
    Ole,       // bytes of any length, stored as memo data is
};

struct WriteColumn {
    std::string name;
    WriteType type = WriteType::Long;
    int text_chars = 255;    // Text only: the column's size in characters (1..255)
    int binary_bytes = 255;  // Binary only: the column's size in bytes (1..255)
};

// std::monostate is NULL; integers for Byte/Int/Long; double for Double and DateTime
// (days since 1899-12-30); UTF-8 text for Text and Memo.
// Integers also fit Double and DateTime columns. Text sizes count UTF-16 units, so a
// character outside the BMP takes two. Memo values are kept inside the row when short and
// on long-value pages otherwise (up to 16 MB as UCS-2, the most libmdb reads back); a row must
// still fit in 4060 bytes, Access's limit, so long texts belong in memo columns.
//
// The other types:
// - Boolean: an integer, 0 for no and any other for yes; NULL is stored as no (a yes/no
//   column has no NULL, and readers give 0 for it).
// - Currency: an integer is the amount in ten-thousandths (12.5 is 125000), exactly as
//   stored; a double is the amount itself, rounded to the nearest ten-thousandth.
// - Single: a double (or an integer), rounded to the nearest float.
// - Guid: text as the reader gives it, "{0A1B2C3D-0A1B-0A1B-0A1B-0A1B2C3D4E5F}" (either
//   case of the hex digits, the braces optional).
// - Binary and Ole: the bytes in a string. OLE data is kept as memo data is (up to 16 MB).
using WriteValue = std::variant<std::monostate, std::int64_t, double, std::string>;

struct WriteTable {
    std::string name;
    std::vector<WriteColumn> columns;
    std::vector<std::vector<WriteValue>> rows;
};

// The whole file as bytes; `error` (if given) says why it failed (a value that does
// not fit its column, a row too long for a page, ...). Empty result on failure.
std::string Jet4FileBytes(const std::vector<WriteTable>& tables, WriteError* error = nullptr);
// Replaces the file `path` leads to as core/file_replacement.h does (a link is followed,
// the file's mode, owner and group kept), so a failure leaves nothing.
bool WriteJet4File(const std::string& path, const std::vector<WriteTable>& tables,
                   WriteError* error = nullptr);

// The same, a row at a time: pages go to the file as they fill, so that a bank of any
// size is written in little memory. Start with the tables (their rows, if any, are
// written first), add rows in any order, then Finish; a writer dropped before Finish
// leaves nothing behind. Every call fails once one has failed.
class Jet4Writer {
  public:
    Jet4Writer();
    ~Jet4Writer();
    Jet4Writer(const Jet4Writer&) = delete;
    Jet4Writer& operator=(const Jet4Writer&) = delete;

    bool Start(const std::string& path, const std::vector<WriteTable>& tables, WriteError& error);
    // A row of the `table`-th table given to Start.
    bool AddRow(std::size_t table, const std::vector<WriteValue>& row, WriteError& error);
    bool Finish(WriteError& error);

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace mx::db
