/*
 * Turns a db::DbError into a single message in the user's language. DbErrorText asks Frame for a
 * sentence template: connection and query-mode codes have their own, SQL errors are worded by
 * stage and position, read-stage errors wrap a {reason}, and everything else goes to Sentence as a
 * failure to open. DamagePhrase and SqlPhrase supply the {reason} and {what} parts. Those parts
 * are filled from the error's fields first, then set into the frame together with the file,
 * position and the other values.
 */
#include "db_error_text.h"

#include <cstring>

#include "tool_locale.h"

namespace mx::tools {

using db::DbErrc;

namespace {

// The sentence for `code`, with {file}, {program} and {system} to fill in.
const char* Sentence(const db::DbError& error) {
    switch (error.code) {
        case DbErrc::None:
            // No error, so an empty sentence.
            return "";
        case DbErrc::Missing:
            return Translate("cannot open {file}: no such file");
        case DbErrc::Inaccessible:
            // {system} becomes the system's own text for error.system, shown in the parentheses.
            return Translate("cannot open {file}: cannot reach the file ({system})");
        case DbErrc::IsFolder:
            return Translate("cannot open {file}: it is a folder, not a file");
        case DbErrc::NotRegularFile:
            return Translate("cannot open {file}: not a regular file");
        case DbErrc::NoReadPermission:
            return Translate("cannot open {file}: no permission to read it");
        case DbErrc::Unreadable:
            return Translate("cannot open {file}: cannot read the file ({system})");
        case DbErrc::ReadFailed:
            return Translate("cannot open {file}: reading failed ({system})");
        case DbErrc::TooLarge:
            return Translate("cannot open {file}: larger than 2 GB, not a question bank");
        case DbErrc::Empty:
            return Translate("cannot open {file}: the file is empty");
        case DbErrc::BeingChanged:
            return Translate("cannot open {file}: another program is changing it, try again later");
        case DbErrc::Changed:
            return Translate(
                "cannot open {file}: another program changed it after it was opened; open "
                "it again");
        case DbErrc::HelperMissing:
            return Translate(
                "cannot open {file}: the helper that reads banks, {program}, is "
                "missing");
        case DbErrc::HelperFailed:
            // With no error number, the wording without {system} is chosen; the other would
            // otherwise leave empty parentheses, since DbErrorText fills {system} with "" when it
            // is 0.
            return error.system == 0
                       ? Translate(
                             "cannot open {file}: the helper that reads banks could not "
                             "be started")
                       : Translate(
                             "cannot open {file}: the helper that reads banks could not "
                             "be started ({system})");
        case DbErrc::WorkerKilled:
            return Translate(
                "cannot open {file}: the helper that reads banks was killed by another program "
                "(perhaps the system ran short of memory); try again");
        case DbErrc::WorkerStalled:
            // {seconds} is filled from error.seconds.
            return Translate(
                "cannot open {file}: reading it made no progress for {seconds} seconds (its "
                "folder may not be answering); reading was stopped");
        // These codes say outright that the file is not a question bank; ReadLoops and ReadCrashes
        // also have a phrase in DamagePhrase for errors met at the read stage.
        case DbErrc::TooShort:
            return Translate(
                "cannot open {file}: not a question bank (too short for an Access database)");
        case DbErrc::NotAccess:
            return Translate("cannot open {file}: not a question bank (not an Access database)");
        case DbErrc::UnknownVersion:
            return Translate(
                "cannot open {file}: not a question bank (an Access version not known)");
        case DbErrc::Truncated:
            return Translate("cannot open {file}: not a question bank (the file is cut short)");
        case DbErrc::ReadLoops:
            return Translate(
                "cannot open {file}: not a question bank (reading it loops: it is damaged)");
        case DbErrc::ReadCrashes:
            return Translate(
                "cannot open {file}: not a question bank (reading it failed: it is damaged)");
        // A code outside this switch that IsNotABank does not accept gets an empty sentence.
        default:
            // The damage met while opening: worded with its reason (DamagePhrase).
            return db::IsNotABank(error.code)
                       ? Translate("cannot open {file}: not a question bank ({reason})")
                       : "";
    }
}

// What is damaged or missing, about a table when there is one; "" for other codes.
const char* DamagePhrase(const db::DbError& error) {
    // Serves as {reason}, both in the read-stage frame and in Sentence's not-a-bank sentence;
    // DbErrorText fills its {table}, {row}, {column} and {seconds} before the phrase goes into the
    // frame.
    switch (error.code) {
        case DbErrc::ReadLoops:
            return Translate("reading it loops: it is damaged");
        case DbErrc::ReadCrashes:
            return Translate("reading it failed: it is damaged");
        case DbErrc::WorkerKilled:
            return Translate(
                "the helper that reads banks was killed by another program (perhaps the system "
                "ran short of memory); try again");
        case DbErrc::WorkerStalled:
            return Translate(
                "reading it made no progress for {seconds} seconds (its folder may not be "
                "answering); reading was stopped");
        case DbErrc::Truncated:
            return Translate("the file is cut short");
        case DbErrc::CatalogUnreadable:
            return Translate("its list of tables cannot be read");
        case DbErrc::ContentDamaged:
            return Translate("its contents are damaged");
        case DbErrc::DefinitionDamaged:
            return Translate("the definition of the table {table} is damaged");
        case DbErrc::DataDamaged:
            // Row 0 leaves the position out; with row 12 and column Answer the phrase ends "(row
            // 12, column Answer)".
            return error.row > 0
                       ? Translate(
                             "the data of the table {table} is damaged (row {row}, column "
                             "{column})")
                       : Translate("the data of the table {table} is damaged");
        case DbErrc::PagesRepeated:
            return Translate("the data of the table {table} is damaged (a data page comes twice)");
        case DbErrc::TooManyRows:
            return Translate(
                "the data of the table {table} is damaged (more rows than the file can hold)");
        case DbErrc::TableMissing:
            return Translate("it has no table {table}");
        case DbErrc::ScanFailed:
            return Translate("reading the table {table} failed");
        case DbErrc::Changed:
            return Translate("another program changed it after it was opened; open it again");
        // Any other code leaves {reason} empty.
        default:
            return "";
    }
}

// What is wrong with a SELECT.
const char* SqlPhrase(const db::DbError& error) {
    // Serves as {what} in the SQL frames; {text}, {table}, {column}, {width} and {other} come from
    // the error's own fields.
    switch (error.code) {
        case DbErrc::SqlExpectedEnd:
            return Translate("a syntax error: the statement should end here");
        case DbErrc::SqlExpectedInteger:
            return Translate("a syntax error: a whole number should come here");
        case DbErrc::SqlExpectedTable:
            return Translate("a syntax error: a table name should come here");
        case DbErrc::SqlExpectedColumn:
            return Translate("a syntax error: a column name should come here");
        case DbErrc::SqlExpectedExpression:
            return Translate("a syntax error: an expression should come here");
        case DbErrc::SqlExpectedWord:
            return Translate("a syntax error: {text} should come here");
        case DbErrc::SqlTooDeep:
            return Translate("a syntax error: expressions nested too deep");
        case DbErrc::SqlNumberTooLarge:
            return Translate("a syntax error: a number out of range");
        case DbErrc::SqlUnknownCharacter:
            return Translate("a syntax error: the character {text} is not understood");
        case DbErrc::SqlEmpty:
            return Translate("the query is empty");
        case DbErrc::SqlNoSuchTable:
            return Translate("there is no table {table}");
        case DbErrc::SqlNoSuchColumn:
            return Translate("there is no column {column}");
        case DbErrc::SqlUnionWidths:
            // width and other_width fill the parentheses; widths 3 and 2 read "(3 and 2)".
            return Translate(
                "the parts of UNION ALL have different numbers of columns ({width} and {other})");
        case DbErrc::SqlNotComparable:
            return Translate(
                "a type mismatch: the column {column} cannot be compared with a number");
        case DbErrc::SqlNotNumber:
            return Translate("a type mismatch: a value of the column {column} is not a number");
        case DbErrc::SqlNotArithmetic:
            return Translate("a type mismatch: the column {column} cannot take part in arithmetic");
        // A code with no SQL wording leaves {what} empty.
        default:
            return "";
    }
}

// The sentence, with {file}, {reason}, {what} and {position} to fill in.
const char* Frame(const db::DbError& error) {
    // These four codes get their own sentence whatever the error's stage.
    switch (error.code) {
        case DbErrc::NotConnected:
            return Translate("the bank is not open");
        case DbErrc::NotBound:
            return Translate("the query has no bank to run on");
        case DbErrc::BadOpenMode:
            return Translate("a query can only be opened as SQL (mode 1), not mode {mode}");
        case DbErrc::Cancelled:
            return Translate("reading {file} was cancelled");
        default:
            break;
    }
    // SQL errors are split by stage: a compile error concerns the query's text alone, so no file
    // is named, while later stages name the bank the query ran on.
    if (db::IsSqlError(error.code)) {
        if (error.stage == db::DbStage::Compile) {
            // Position 0 drops the character; position 17 gives "at character 17".
            return error.position > 0
                       ? Translate("the query is not valid at character {position}: {what}")
                       : Translate("the query is not valid: {what}");
        }
        return error.position > 0
                   ? Translate("the query fails on {file} at character {position}: {what}")
                   : Translate("the query fails on {file}: {what}");
    }
    // A read-stage error that is not SQL wraps DamagePhrase's reason in "cannot read {file}".
    if (error.stage == db::DbStage::Read)
        return Translate("cannot read {file}: {reason}");
    // Anything left is treated as a failure to open and worded by Sentence.
    return Sentence(error);
}

}  // namespace

// Fills in two passes: first the inner phrase from DamagePhrase or SqlPhrase, then the frame, into
// which that finished phrase goes as {reason} or {what}.
std::string DbErrorText(const db::DbError& error) {
    // Expands a phrase with every field of the error; DataDamaged for table Q, row 3, column A
    // becomes "the data of the table Q is damaged (row 3, column A)".
    const auto fill = [&](const char* text) {
        // strerror is called only for a nonzero error number; 0 gives an empty {system}.
        return Fill(text, {{"file", error.file},
                           {"program", error.program},
                           {"system", error.system != 0 ? std::strerror(error.system) : ""},
                           {"table", error.table},
                           {"column", error.column},
                           {"text", error.text},
                           {"position", std::to_string(error.position)},
                           {"row", std::to_string(error.row)},
                           {"width", std::to_string(error.width)},
                           {"other", std::to_string(error.other_width)},
                           {"mode", std::to_string(error.mode)},
                           {"seconds", std::to_string(error.seconds)}});
    };
    // The parts are filled first: the bank's own names may hold braces of their own.
    return Fill(Frame(error), {{"reason", fill(DamagePhrase(error))},
                               {"what", fill(SqlPhrase(error))},
                               {"file", error.file},
                               {"position", std::to_string(error.position)},
                               {"mode", std::to_string(error.mode)},
                               {"program", error.program},
                               {"seconds", std::to_string(error.seconds)},
                               {"system", error.system != 0 ? std::strerror(error.system) : ""}});
}

}  // namespace mx::tools
