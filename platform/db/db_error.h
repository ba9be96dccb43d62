#pragma once
// Why the database layer could not do what it was asked: a code and what it is about, never a
// finished sentence. Each front end words it: the window in Chinese (window/db_error_text.h),
// the bank tool in the user's language (tools/db_error_text.h).
#include <cstdint>
#include <string>
#include <string_view>

namespace mx::db {

enum class DbErrc : std::uint8_t {
    None,
    // The file cannot be opened at all.
    Missing,           // no such file
    Inaccessible,      // stat failed (`system`)
    IsFolder,          // a folder, not a file
    NotRegularFile,    // a device, pipe or the like
    NoReadPermission,  // open refused with EACCES
    Unreadable,        // open failed otherwise (`system`)
    ReadFailed,        // reading its first bytes failed (`system`)
    TooLarge,          // over 2 GB, more than a Jet file can hold
    Empty,             // zero bytes
    BeingChanged,      // another program changed it while it was being checked
    Changed,           // changed since it was checked: it cannot be read any more
    HelperMissing,     // the worker program (`program`) is not there
    HelperFailed,      // the worker could not be started (`program`, `system` if known)
    WorkerKilled,      // the worker was killed from outside (not at its own limits)
    WorkerStalled,     // the worker showed no progress for `seconds` (a stalled folder)
    // The file opens, but is not a question bank the program can read (or, met while
    // reading a bank that opened, its data is damaged).
    TooShort,           // shorter than a Jet header
    NotAccess,          // no Jet/ACE signature
    UnknownVersion,     // a signature of a version not known
    Truncated,          // its pages name pages it does not have
    ReadLoops,          // the worker ran out of time on it
    ReadCrashes,        // the worker ended while reading it
    CatalogUnreadable,  // the table of tables cannot be read
    ContentDamaged,     // a page is not what the pages that name it say
    DefinitionDamaged,  // the definition of `table`
    DataDamaged,        // the rows of `table`; `row` (1-based) and `column` when known
    PagesRepeated,      // a data page of `table` comes twice in its scan
    TooManyRows,        // `table` yields more rows than the file can hold
    // Reading a bank that opened.
    TableMissing,  // the bank has no table `table`
    ScanFailed,    // reading `table` failed
    NotConnected,  // the connection is not open
    NotBound,      // the record set has no connection
    BadOpenMode,   // a record set opened with `mode`, not 1 (a SQL statement)
    Cancelled,     // reading the bank `file` was stopped by the one who asked for it
    // A SELECT that cannot be compiled (syntax), at `position`.
    SqlExpectedEnd,
    SqlExpectedInteger,
    SqlExpectedTable,
    SqlExpectedColumn,
    SqlExpectedExpression,
    SqlExpectedWord,  // `text`, a keyword or a sign
    SqlTooDeep,       // expressions nested too deep
    SqlNumberTooLarge,
    SqlUnknownCharacter,  // `text`
    // A SELECT that cannot run on this bank, at `position` (0: not tied to one).
    SqlEmpty,
    SqlNoSuchTable,    // `table`
    SqlNoSuchColumn,   // `column`
    SqlUnionWidths,    // parts of `width` and `other_width` columns
    SqlNotComparable,  // `column` cannot be compared with a number
    SqlNotNumber,      // a value of `column` is not a number
    SqlNotArithmetic,  // `column` cannot take part in arithmetic
};
// The last code: a code read from the worker's messages past it is malformed.
inline constexpr DbErrc kLastDbErrc = DbErrc::SqlNotArithmetic;

// Where the error was met: the framing of its sentence depends on it.
enum class DbStage : std::uint8_t {
    Open,     // opening the bank
    Read,     // reading a bank that opened: a scan or a query
    Compile,  // compiling a SELECT, before the bank is asked
};

struct DbError {
    DbErrc code = DbErrc::None;
    DbStage stage = DbStage::Open;
    std::string file;     // the bank's path as given
    int system = 0;       // errno, when the system said why
    std::string program;  // the worker executable, for HelperMissing/HelperFailed
    std::string table;
    std::string column;
    std::string text;              // SqlExpectedWord, SqlUnknownCharacter
    int position = 0;              // 1-based character in the SQL; 0: not tied to one
    std::int64_t row = 0;          // DataDamaged: 1-based, 0 when not known
    std::int64_t width = 0;        // SqlUnionWidths: the columns of the first part
    std::int64_t other_width = 0;  // and of the part that differs
    int mode = 0;                  // BadOpenMode
    int seconds = 0;               // WorkerStalled: the time waited without progress
};

// An error of `code`, about `table` when one is given; the caller adds the rest it knows.
DbError Failure(DbErrc code, std::string_view table = {});

// Whether the code says the file is no question bank, or its data is damaged.
bool IsNotABank(DbErrc code);
// Whether the code is a fault of the SQL text.
bool IsSqlError(DbErrc code);

}  // namespace mx::db
