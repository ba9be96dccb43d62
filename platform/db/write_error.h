#pragma once
// Why the Jet4 writer refused a table or a row, or could not write the file: a code and what
// it is about, never a finished sentence. The bank tool words it in the user's language.
#include <cstdint>
#include <string>

namespace mx::db {

enum class WriteErrc : std::uint8_t {
    None,
    // A table as declared cannot be laid out.
    TableNameTaken,      // `table` repeats another's name, or the catalog's, in any case
    TableNameEmpty,      // a table has an empty name
    TableNameNotUtf8,    // the name of a table is not UTF-8
    TableNameTooLong,    // the name of `table` is over `limit` characters
    ColumnNameEmpty,     // a column of `table` has an empty name
    ColumnNameNotUtf8,   // the name of a column of `table` is not UTF-8
    ColumnNameTooLong,   // the name of `column` of `table` is over `limit` characters
    ColumnCount,         // `table` declares `count` columns, not 1 to `limit`
    ColumnNameTaken,     // `column` repeats another column's name in `table`
    TextSizeInvalid,     // the text `column` of `table` is declared `count` characters wide
    DefinitionTooLarge,  // the definition of `table` does not fit one page
    BinarySizeInvalid,   // the binary `column` of `table` is declared `count` bytes wide
    // A row of `table` (the `row`-th given, 1-based) that cannot be stored; `column` when
    // one value is at fault.
    ValueCount,          // the row has `count` values for `limit` columns
    ExpectsNumber,       // text for a number or date column
    NotFinite,           // an infinite or NaN number
    ExpectsInteger,      // a fraction or text for an integer column
    OutOfRange,          // `value` outside `low`..`high`
    ExpectsText,         // a number for a text or memo column
    OleNotNull,          // an OLE column takes only NULL
    TextNotUtf8,         // the text is not UTF-8
    TextStartsWithMark,  // the text begins with U+FEFF, which readers take for Jet's compressed
                         // form
    TextTooLong,         // `count` characters for a column of `limit`
    MemoTooLong,         // a memo over `limit` bytes as UCS-2
    RowTooLong,          // `count` bytes, over the `limit` a page holds
    NumberTooLarge,      // a number beyond what a currency or single column holds
    NotGuid,             // text for a GUID column that is not one
    BytesTooLong,        // `count` bytes for a binary or OLE column of `limit`
    // The file.
    FileTooLarge,   // more than a Jet file can hold (2 GB)
    CannotWrite,    // writing `file` failed (`system`)
    CannotReplace,  // renaming the finished file to `file` failed (`system`)
    NotStarted,     // Finish before Start, or after a failed Start
};
inline constexpr WriteErrc kLastWriteErrc = WriteErrc::NotStarted;

struct WriteError {
    WriteErrc code = WriteErrc::None;
    std::string file;  // CannotWrite: the temporary file; CannotReplace: the target
    int system = 0;    // errno
    std::string table;
    std::string column;
    std::int64_t row = 0;  // 1-based; 0 when not about a row
    std::int64_t value = 0;
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::int64_t count = 0;
    std::int64_t limit = 0;
};

}  // namespace mx::db
