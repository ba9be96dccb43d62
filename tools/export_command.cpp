/*
 * Opens an Access file, works out which tables to export, and streams each one as CSV: a single
 * table to stdout, or each table into DIR/NAME.csv through a ReplacingFile that is opened, written
 * and committed in that order. WriteTable writes the header of column names, then one record for
 * each scanned row, reusing one string buffer. ExportText turns each field into text. Every
 * failure is reported through Fail as one line on stderr with exit status 2.
 */
#include "export_command.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "bank_file.h"
#include "bank_schema.h"
#include "csv_writer.h"
#include "db_error_text.h"
#include "output_file.h"
#include "terminal_text.h"
#include "tool_locale.h"

namespace mx::tools {
namespace {

namespace fs = std::filesystem;

// The message may quote the bank (a table's or a column's name, a value).
int Fail(const std::string& message) {
    std::fprintf(stderr, "mockexam-bank export: %s\n", TerminalText(message).c_str());
    return 2;
}

// Prints one warning for each column of Unreadable type before any row is written, so the user
// learns why those fields look as they do; the export still goes on.
void WarnUnreadable(const std::string& table, const std::vector<db::Column>& columns) {
    for (const db::Column& column : columns) {
        if (column.type == db::ColumnType::Unreadable) {
            const std::string line =
                Fill(Translate("warning: {table}.{column} has a type this reader cannot decode; "
                               "its fields are written empty"),
                     {{"table", table}, {"column", column.name}});
            std::fprintf(stderr, "%s\n", TerminalText(line).c_str());
        }
    }
}

// The table as CSV into `out`, one row at a time as the scan delivers it.
bool WriteTable(const db::Connection& connection, const std::string& table, OutputStream& out,
                std::string& error) {
    // Without the column list there is neither a header nor a type for each field, so the table is
    // given up before anything is written.
    const std::optional<std::vector<db::Column>> columns = connection.TableColumns(table);
    if (!columns) {
        error = Fill(Translate("cannot read the table {table}"), {{"table", table}});
        return false;
    }
    WarnUnreadable(table, *columns);
    std::vector<std::string> fields;
    for (const db::Column& column : *columns)
        fields.push_back(column.name);
    // After the header, record is cleared and rebuilt for each row rather than made anew.
    std::string record = CsvRecordText(fields);
    out.Write(record);
    db::DbError failure;
    const bool scanned = connection.Scan(
        table,
        [&](const db::Row& row) {
            record.clear();
            for (std::size_t c = 0; c < columns->size(); ++c) {
                if (c > 0)
                    record += ',';
                // A row shorter than the column list leaves its missing fields empty but keeps
                // their commas, so every record has as many fields as the header: three columns
                // and a two-field row give two fields and a trailing comma.
                if (c < row.size())
                    AppendCsvField(record, ExportText(row[c], (*columns)[c].type));
            }
            // Records end in CRLF, as in RFC 4180 CSV.
            record += "\r\n";
            out.Write(record);
        },
        failure);
    // When a scan stops midway, the rows already written stay on stdout; in a folder the file is
    // never committed.
    if (!scanned)
        error = DbErrorText(failure);
    return scanned;
}

}  // namespace

// Each byte becomes two digits, high nibble first: the byte 0x3A gives "3A", and an empty blob
// gives "". A binary value not held as a string also gives "".
std::string ExportText(const db::Value& value, db::ColumnType type) {
    if (type != db::ColumnType::Binary && type != db::ColumnType::Ole)
        return db::ValueText(value, type);
    const auto* bytes = std::get_if<std::string>(&value);
    if (bytes == nullptr)
        return "";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes->size() * 2);
    for (const char c : *bytes) {
        // The cast to unsigned char keeps bytes of 0x80 and above from shifting as negative chars.
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

// tables pairs the name the user wrote, which names the output file, with the name FindTable found
// in the file, which is used to read.
int RunExport(const std::string& file, const std::string& table, const std::string& directory) {
    db::Connection connection;
    std::string error;
    if (!OpenAccessFile(file, connection, error))
        return Fail(error);

    std::vector<std::pair<std::string, std::string>> tables;  // as named, as found
    if (!table.empty()) {
        const std::optional<std::string> found = FindTable(connection, table);
        if (!found)
            return Fail(
                Fill(Translate("{file} has no table {table}"), {{"file", file}, {"table", table}}));
        tables.emplace_back(table, *found);
    } else {
        // Both bank tables are looked up before either is written, so a file that lacks the second
        // leaves no half-exported bank.
        for (const char* name : {kConfigTable, kQuestionTable}) {
            const std::optional<std::string> found = FindTable(connection, name);
            if (!found)
                return Fail(Fill(Translate("{file} has no table {table}, so it is not a bank"),
                                 {{"file", file}, {"table", name}}));
            tables.emplace_back(name, *found);
        }
    }

    // With no folder, the first entry is written to stdout; when a table is named, it is the only
    // entry.
    if (directory.empty()) {
        OutputStream out(stdout, "stdout");
        if (!WriteTable(connection, tables.front().second, out, error))
            return Fail(error);
        // A failed Close also counts as failure, so an export to stdout can fail after every row
        // was written.
        return out.Close(error) ? 0 : Fail(error);
    }
    std::error_code made;
    // The error_code overload reports failure instead of throwing, and a folder that already
    // exists is no error.
    fs::create_directories(directory, made);
    if (made)
        return Fail(Fill(Translate("cannot create {file}: {system}"),
                         {{"file", directory}, {"system", made.message()}}));
    for (const auto& [wanted, found] : tables) {
        ReplacingFile out;
        // The file name comes from the name as asked, not the name found. The first failing step
        // of open, write or commit ends the whole export, and files for earlier tables stay
        // written.
        if (!out.Open(fs::path(directory) / (wanted + ".csv"), error) ||
            !WriteTable(connection, found, out.Stream(), error) || !out.Commit(error)) {
            return Fail(error);
        }
    }
    return 0;
}

}  // namespace mx::tools
