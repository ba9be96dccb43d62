#pragma once
// Every table of a bank file as the database layer reads it, for the tests that damage
// files and require each damaged one to read as the undamaged one or be refused.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/record_set.h"
#include "window/db_error_text.h"

namespace mx::test {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The tables' names, then each table's rows in a canonical order (a swap of two data pages
// of one table changes only the scan order, which the file does not record anywhere else).
struct Reading {
    bool refused = false;
    std::string why;
    std::vector<std::string> tables;
    std::vector<std::vector<std::string>> rows;  // per table, sorted
};

inline Reading ReadTables(const std::string& path) {
    Reading reading;
    db::Connection connection;
    if (!connection.Connect(path, "")) {
        reading.refused = true;
        reading.why = ChineseText(connection.LastFailure());
        return reading;
    }
    reading.tables = connection.TableNames();
    for (const std::string& table : reading.tables) {
        db::RecordSet records;
        records.Bind(connection);
        if (!records.Open("select * from [" + table + "]", 1)) {
            reading.refused = true;
            reading.why = ChineseText(records.LastFailure());
            return reading;
        }
        std::vector<std::string> rows;
        for (const db::Row& row : records.Rows()) {
            std::string text;
            for (std::size_t c = 0; c < row.size(); ++c)
                text += db::ValueText(row[c], records.Columns()[c].type) + '\x1f';
            rows.push_back(std::move(text));
        }
        std::sort(rows.begin(), rows.end());
        reading.rows.push_back(std::move(rows));
    }
    return reading;
}

// Whether a refusal says the file is damaged or no bank (not, say, that it is missing).
inline bool SaysDamaged(const std::string& why) {
    return why.find("不是有效的题库文件") != std::string::npos ||
           why.find("已损坏") != std::string::npos;
}

}  // namespace mx::test
