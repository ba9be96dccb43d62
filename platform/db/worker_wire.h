#pragma once
// The messages between the database layer and its worker process (the one process that
// runs libmdb), over a stream socket: each a 32-bit length, then a kind byte and its
// fields. Integers are little-endian; texts are a 32-bit length and the bytes.
//
//   Attach(CPU ms, path)  ->  Checked(stamp)  Opened(status, error, table names)
//                      (the worker opens the path itself)
//   AskColumns(table)  ->  Columns(found, columns, index count, row count)
//   AskQuery(sql)      ->  Columns(result columns) Rows... Done
//   AskScan(table, form)  ->  Rows... Done(status, error)
//
// A worker serves the one bank of its Attach and ends when the other side closes the
// stream. A failed query or scan still ends with Done, which carries the error as a code
// with its parameters, never a sentence: each front end words it.
//
// While the worker works on a request (the Attach included) it sends Progress(kilobytes
// read, CPU ms used) about every kProgressPeriod, whatever else it sends: the other side
// tells a worker that reads slowly from one that waits on a stalled folder or has been
// stopped, and ignores these messages otherwise.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.h"
#include "db/value.h"

namespace mx::db::wire {

enum class Kind : std::uint8_t {
    Opened = 1,
    AskColumns,
    Columns,
    AskQuery,
    AskScan,
    Rows,
    Done,
    Attach,
    Checked,
    Progress,
};

// The values a scan gives: as queries read them, or as the file stores them where that
// differs (currency as an integer count of ten-thousandths), for copying a bank exactly.
enum class ScanForm : std::uint8_t { Read = 0, Stored = 1 };

// How often a busy worker reports its progress.
inline constexpr int kProgressPeriodMs = 250;

// Refused: the checks before libmdb refused the file (the error says why, as it is).
enum class OpenStatus : std::uint8_t { Ok = 0, NotABank, Changed, Refused };

// How a query or scan ended. NotCompiled: the SELECT itself is at fault, and the bank
// was not read.
enum class DoneStatus : std::uint8_t { Failed = 0, Ok = 1, NotCompiled = 2 };

// A message being built; Frame() gives its bytes, length included.
class Writer {
  public:
    explicit Writer(Kind kind);
    void U8(std::uint8_t value);
    void U32(std::uint32_t value);
    void U64(std::uint64_t value);
    void I32(std::int32_t value);
    void Text(std::string_view text);
    void Columns(const std::vector<Column>& columns);
    // The code and what it is about; the file and the stage are the receiver's to add.
    void Error(const DbError& error);
    void RowCells(const Row& row);
    std::size_t Size() const { return bytes_.size(); }
    const std::string& Frame();

  private:
    std::string bytes_;
};

// A received message's fields, read in order; a read past the end or of a malformed
// field leaves the reader failed (Ok() false) and gives zeros.
class Reader {
  public:
    explicit Reader(std::string_view payload);
    Kind MessageKind() const { return kind_; }
    std::uint8_t U8();
    std::uint32_t U32();
    std::uint64_t U64();
    std::int32_t I32();
    std::string Text();
    std::vector<Column> Columns();
    DbError Error();
    bool RowCells(Row& row);
    bool AtEnd() const { return at_ == data_.size(); }
    bool Ok() const { return ok_; }

  private:
    bool Take(std::size_t size, const char** bytes);
    std::string_view data_;
    std::size_t at_ = 0;
    Kind kind_ = Kind::Done;
    bool ok_ = true;
};

// The largest message either side accepts: rows come in batches far smaller, but one row
// may hold a memo or OLE value of many megabytes.
constexpr std::uint32_t kLargestMessage = 1u << 30;

// Sends one message whole; false when the other side is gone.
bool Send(int socket, std::string_view frame);
// Receives one message into `payload` (the kind byte and fields); false at the end of the
// stream, on an error, or for a message longer than kLargestMessage.
bool Receive(int socket, std::string& payload);

}  // namespace mx::db::wire
