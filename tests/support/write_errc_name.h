/*
 * Gives each bank writer error code the fixed name of its enumerator by indexing a constant table
 * with the code's numeric value. The lookup holds only while the table lists the names in the
 * enumeration's own order, one name for each value from zero to db::kLastWriteErrc. A value past
 * the end of the table yields "Unknown" rather than a read beyond it.
 */
#pragma once
// A bank writer's error code by name ("OutOfRange"), for test failures and the fuzz
// target's report; the front ends word the error themselves.
#include <array>
#include <cstddef>

#include "db/write_error.h"

namespace mx::test {

inline const char* WriteErrcName(db::WriteErrc code) {
    // Sized as the last code plus one, so every value from zero up to db::kLastWriteErrc has a
    // slot; adding a code to the enumeration means adding its name at the same position here.
    static constexpr std::array<const char*, static_cast<std::size_t>(db::kLastWriteErrc) + 1>
        kNames = {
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
    // The enumeration's underlying value is the index: a code equal to db::kLastWriteErrc lands on
    // the table's last entry.
    const auto index = static_cast<std::size_t>(code);
    // A value outside the enumeration, such as an integer cast past the last code, gets "Unknown"
    // instead of indexing past the array's end.
    return index < kNames.size() ? kNames[index] : "Unknown";
}

}  // namespace mx::test
