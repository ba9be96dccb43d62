#include "bank_file.h"

#include "bank_schema.h"
#include "core/ascii_case.h"

namespace mx::tools {

bool OpenAccessFile(const std::string& path, db::Connection& connection, std::string& error) {
    if (connection.Connect(path, ""))
        return true;
    error = "cannot open " + path + ": " + connection.LastError();
    return false;
}

std::optional<std::string> FindTable(const db::Connection& connection, const std::string& name) {
    for (const std::string& table : connection.TableNames()) {
        if (SameIgnoringAsciiCase(table, name))
            return table;
    }
    return std::nullopt;
}

std::optional<TableData> ReadWholeTable(db::Connection& connection, const std::string& name,
                                        std::string& error) {
    db::RecordSet records;
    records.SetErrorBox([](const std::string&) {});  // the caller reports LastError
    records.Bind(connection);
    if (!records.Open("select * from [" + name + "]", 1)) {
        error = "cannot read the table " + name + ": " + records.LastError();
        return std::nullopt;
    }
    return TableData{records.Columns(), records.Rows()};
}

bool ReadBank(db::Connection& connection, BankData& bank, std::string& error) {
    for (const char* table : {kConfigTable, kQuestionTable}) {
        const std::optional<std::string> name = FindTable(connection, table);
        if (!name)
            continue;
        std::optional<TableData> data = ReadWholeTable(connection, *name, error);
        if (!data)
            return false;
        (table == kConfigTable ? bank.config : bank.shiti) = std::move(data);
    }
    return true;
}

}  // namespace mx::tools
