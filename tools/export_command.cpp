#include "export_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "bank_file.h"
#include "bank_schema.h"
#include "csv_writer.h"

namespace mx::tools {
namespace {

namespace fs = std::filesystem;

int Fail(const std::string& message) {
    std::fprintf(stderr, "mockexam-bank export: %s\n", message.c_str());
    return 2;
}

// Beside the target first, then renamed, so an interrupted export leaves no half file.
bool WriteFileAtomically(const fs::path& path, const std::string& text, std::string& error) {
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            error = "cannot write " + temporary.string();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code rename_error;
    fs::rename(temporary, path, rename_error);
    if (rename_error) {
        error = "cannot write " + path.string() + ": " + rename_error.message();
        fs::remove(temporary, rename_error);
        return false;
    }
    return true;
}

void WarnUnreadable(const std::string& table, const TableData& data) {
    for (const db::Column& column : data.columns) {
        if (column.type == db::ColumnType::Unreadable) {
            std::fprintf(stderr,
                         "warning: %s.%s has a type this reader cannot decode; its fields are "
                         "written empty\n",
                         table.c_str(), column.name.c_str());
        }
    }
}

}  // namespace

std::string TableCsv(const TableData& table) {
    std::vector<std::string> fields;
    for (const db::Column& column : table.columns)
        fields.push_back(column.name);
    std::string text = CsvRecordText(fields);
    for (const db::Row& row : table.rows) {
        fields.clear();
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            fields.push_back(c < row.size() ? db::ValueText(row[c], table.columns[c].type) : "");
        }
        text += CsvRecordText(fields);
    }
    return text;
}

int RunExport(const std::string& file, const std::string& table, const std::string& directory) {
    db::Connection connection;
    std::string error;
    if (!OpenAccessFile(file, connection, error))
        return Fail(error);

    std::vector<std::pair<std::string, std::string>> tables;  // as named, as found
    if (!table.empty()) {
        const std::optional<std::string> found = FindTable(connection, table);
        if (!found)
            return Fail(file + " has no table " + table);
        tables.emplace_back(table, *found);
    } else {
        for (const char* name : {kConfigTable, kQuestionTable}) {
            const std::optional<std::string> found = FindTable(connection, name);
            if (!found)
                return Fail(file + " has no table " + name + ", so it is not a bank");
            tables.emplace_back(name, *found);
        }
    }

    std::vector<std::pair<fs::path, std::string>> outputs;
    for (const auto& [wanted, found] : tables) {
        const std::optional<TableData> data = ReadWholeTable(connection, found, error);
        if (!data)
            return Fail(error);
        WarnUnreadable(found, *data);
        outputs.emplace_back(fs::path(directory) / (wanted + ".csv"), TableCsv(*data));
    }

    if (!table.empty() && directory.empty()) {
        std::fwrite(outputs.front().second.data(), 1, outputs.front().second.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : Fail("cannot write to stdout");
    }
    std::error_code made;
    fs::create_directories(directory, made);
    if (made)
        return Fail("cannot create " + directory + ": " + made.message());
    for (const auto& [path, text] : outputs) {
        if (!WriteFileAtomically(path, text, error))
            return Fail(error);
    }
    return 0;
}

}  // namespace mx::tools
