#pragma once
// `mockexam-bank export`: a table as CSV on stdout, or a bank as the CSV files that
// `build` turns back into the same bank.
#include <ostream>
#include <string>

#include "db/value.h"

namespace mx::tools {

// A field as export writes it: the record set's text form, except binary and OLE data,
// which are written as hexadecimal digits (two a byte, upper case, no prefix), so that
// every export is text. NULL is "".
std::string ExportText(const db::Value& value, db::ColumnType type);

// The header of column names, then the rows in scan order, read and written one at a
// time. With a table: that table on stdout (or TABLE.csv in `directory` when given).
// Without: config.csv and shiti.csv in `directory`. 0 done, 2 unusable input.
int RunExport(const std::string& file, const std::string& table, const std::string& directory);

}  // namespace mx::tools
