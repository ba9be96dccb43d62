/*
 * Opens a bank file through db::Connection, turning a failed connect into readable error text, and
 * finds a table by name regardless of ASCII case.
 */
#include "bank_file.h"

#include "core/ascii_case.h"
#include "db_error_text.h"

namespace mx::tools {

bool OpenAccessFile(const std::string& path, db::Connection& connection, std::string& error) {
    if (connection.Connect(path, ""))
        return true;
    error = DbErrorText(connection.LastFailure());
    return false;
}

std::optional<std::string> FindTable(const db::Connection& connection, const std::string& name) {
    for (const std::string& table : connection.TableNames()) {
        // The file's own spelling is returned, so later queries use the stored name; the first
        // match wins.
        if (SameIgnoringAsciiCase(table, name))
            return table;
    }
    return std::nullopt;
}

}  // namespace mx::tools
