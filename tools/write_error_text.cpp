/*
 * Turns a bank writer's error into one translated sentence for the bank tool. WriteErrorText picks
 * the frame by code. A failed replace names the file with the system message, and a failed write
 * uses the system message as its reason. Every other code takes a reason template from Reason,
 * fills in the error's table, column, row and numbers, and puts the result into the "cannot write
 * {file}: {reason}" frame. Each template goes through Translate before Fill sees it, so a
 * translation may move or drop the placeholders.
 */
#include "write_error_text.h"

#include <cstring>

#include "tool_locale.h"

namespace mx::tools {

using db::WriteErrc;

namespace {

// What is wrong with a table's declaration, or with a row, with {table}, {column}, {count},
// {limit}, {value}, {low} and {high} to fill in; "" for codes about the file.
const char* Reason(const db::WriteError& error) {
    // Each template is passed to Translate whole, braces included, so the catalogue is keyed on
    // these exact English strings. If a word changes here, the tool shows the English until the
    // catalogue is updated to match.
    switch (error.code) {
        case WriteErrc::TableNameTaken:
            // One wording covers both a duplicate name and a reserved one; only {table} comes from
            // the error.
            return Translate("two tables are named {table}, or the name is reserved");
        case WriteErrc::TableNameEmpty:
            return Translate("a table has no name");
        case WriteErrc::TableNameNotUtf8:
            return Translate("the name of a table is not valid UTF-8");
        case WriteErrc::TableNameTooLong:
            return Translate("the table name {table} is longer than {limit} characters");
        case WriteErrc::ColumnNameEmpty:
            return Translate("a column of the table {table} has no name");
        case WriteErrc::ColumnNameNotUtf8:
            return Translate("the name of a column of the table {table} is not valid UTF-8");
        case WriteErrc::ColumnNameTooLong:
            return Translate(
                "the column name {column} of the table {table} is longer than {limit} characters");
        case WriteErrc::ColumnCount:
            return Translate(
                "the table {table} has {count} columns, where 1 to {limit} are allowed");
        case WriteErrc::ColumnNameTaken:
            return Translate("the table {table} has two columns named {column}");
        // The 1 to 255 range is fixed in the sentence; only the width found, {count}, comes from
        // the error.
        case WriteErrc::TextSizeInvalid:
            return Translate(
                "the text column {column} of the table {table} is {count} characters wide, "
                "where 1 to 255 are allowed");
        case WriteErrc::DefinitionTooLarge:
            return Translate(
                "the names of the table {table} and its columns are too long for one page");
        case WriteErrc::BinarySizeInvalid:
            return Translate(
                "the binary column {column} of the table {table} is {count} bytes wide, where 1 "
                "to 255 are allowed");
        case WriteErrc::ValueCount:
            // Here {limit} carries the number of columns the row should have, so the same field is
            // a maximum in some codes and an expected count in others.
            return Translate(
                "row {row} of the table {table} has {count} values for {limit} columns");
        case WriteErrc::ExpectsNumber:
            return Translate(
                "row {row} of the table {table}: the column {column} takes a number, not text");
        case WriteErrc::NotFinite:
            return Translate(
                "row {row} of the table {table}: the column {column} cannot hold an infinite "
                "number");
        case WriteErrc::ExpectsInteger:
            return Translate(
                "row {row} of the table {table}: the column {column} takes a whole number");
        case WriteErrc::OutOfRange:
            // OutOfRange is the only template that uses {value}, {low} and {high}.
            return Translate(
                "row {row} of the table {table}: the value {value} of the column {column} is "
                "outside {low} to {high}");
        case WriteErrc::ExpectsText:
            return Translate(
                "row {row} of the table {table}: the column {column} takes text, not a number");
        case WriteErrc::OleNotNull:
            return Translate(
                "row {row} of the table {table}: the OLE column {column} must be empty");
        case WriteErrc::TextNotUtf8:
            return Translate(
                "row {row} of the table {table}: the text of the column {column} is not valid "
                "UTF-8");
        case WriteErrc::TextStartsWithMark:
            return Translate(
                "row {row} of the table {table}: the text of the column {column} begins with "
                "an invisible byte order mark (U+FEFF), which an Access file cannot hold at the "
                "start of a text; remove it");
        case WriteErrc::TextTooLong:
            return Translate(
                "row {row} of the table {table}: the text of the column {column} has {count} "
                "characters, more than its {limit}");
        case WriteErrc::MemoTooLong:
            return Translate(
                "row {row} of the table {table}: the text of the column {column} is longer "
                "than 16 MB");
        case WriteErrc::RowTooLong:
            return Translate(
                "row {row} of the table {table} takes {count} bytes, more than the {limit} a "
                "page holds; keep long texts in memo columns");
        case WriteErrc::NumberTooLarge:
            return Translate(
                "row {row} of the table {table}: the number of the column {column} is too large "
                "for its type");
        case WriteErrc::NotGuid:
            return Translate(
                "row {row} of the table {table}: the value of the column {column} is not a GUID "
                "(32 hexadecimal digits in groups of 8, 4, 4, 4 and 12)");
        case WriteErrc::BytesTooLong:
            return Translate(
                "row {row} of the table {table}: the value of the column {column} has {count} "
                "bytes, more than its {limit}");
        case WriteErrc::FileTooLarge:
            return Translate("the bank would be larger than 2 GB, the most an Access file holds");
        case WriteErrc::NotStarted:
            return Translate("the file was not opened for writing");
        // None has no reason to give. CannotWrite and CannotReplace are worded by WriteErrorText
        // from the system message instead of a template.
        case WriteErrc::None:
        case WriteErrc::CannotWrite:
        case WriteErrc::CannotReplace:
            break;
    }
    // This return is also reached for any code the switch does not list; Fill on "" gives an empty
    // reason.
    return "";
}

}  // namespace

std::string WriteErrorText(const db::WriteError& error, const std::string& output) {
    // strerror is called only for a nonzero code. With 0, {system}, and so a CannotWrite reason,
    // is empty.
    const std::string system = error.system != 0 ? std::strerror(error.system) : "";
    // Replacing the finished file is the only failure worded as "cannot replace"; it names
    // `output` with the system message.
    if (error.code == WriteErrc::CannotReplace)
        return Fill(Translate("cannot replace {file}: {system}"),
                    {{"file", output}, {"system", system}});
    // All eight names are offered to Fill whatever the template uses. Names the template lacks are
    // ignored, and a placeholder with no value stays in braces. Example: ColumnCount with table
    // "q", count 0 and limit 60 gives "the table q has 0 columns, where 1 to 60 are allowed".
    const std::string reason = error.code == WriteErrc::CannotWrite
                                   ? system
                                   : Fill(Reason(error), {{"table", error.table},
                                                          {"column", error.column},
                                                          {"row", std::to_string(error.row)},
                                                          {"count", std::to_string(error.count)},
                                                          {"limit", std::to_string(error.limit)},
                                                          {"value", std::to_string(error.value)},
                                                          {"low", std::to_string(error.low)},
                                                          {"high", std::to_string(error.high)}});
    // The reason is filled first and then inserted as a value. Fill never searches what it
    // inserts, so braces inside a table name are not replaced a second time. File "out.mdb" and
    // reason "a table has no name" give "cannot write out.mdb: a table has no name".
    return Fill(Translate("cannot write {file}: {reason}"), {{"file", output}, {"reason", reason}});
}

}  // namespace mx::tools
