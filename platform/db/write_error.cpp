/*
 * Gives each write error code a fixed name, for logs and tests rather than for users. The table
 * has one slot per code up to kLastWriteErrc, and the enum value is the index.
 */
#include "db/write_error.h"

#include <array>

namespace mx::db {

const char* WriteErrcName(WriteErrc code) {
    // The names go in enum order: a code added to WriteErrc needs its name at the same position,
    // or every later name shifts.
    static constexpr std::array<const char*, static_cast<std::size_t>(kLastWriteErrc) + 1> kNames =
        {
            "None",
            "TableNameTaken",
            "TableNameEmpty",
            "TableNameNotUtf8",
            "TableNameTooLong",
            "ColumnNameEmpty",
            "ColumnNameNotUtf8",
            "ColumnNameTooLong",

            "ColumnCount",
            "ColumnNameTaken",
            "TextSizeInvalid",
            "DefinitionTooLarge",
            "BinarySizeInvalid",
            "ValueCount",
            "ExpectsNumber",
            "NotFinite",
            "ExpectsInteger",
            "OutOfRange",
            "ExpectsText",
            "OleNotNull",
            "TextNotUtf8",
            "TextStartsWithMark",
            "TextTooLong",
            "MemoTooLong",
            "RowTooLong",
            "NumberTooLarge",
            "NotGuid",
            "BytesTooLong",
            "FileTooLarge",
            "CannotWrite",
            "CannotReplace",
            "NotStarted",
        };
    const auto index = static_cast<std::size_t>(code);
    // A byte cast to WriteErrc beyond the last code gets "Unknown" instead of reading past the
    // table.
    return index < kNames.size() ? kNames[index] : "Unknown";
}

}  // namespace mx::db
