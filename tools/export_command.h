#pragma once
// `mockexam-bank export`: a table as CSV on stdout, or a bank as the CSV files that
// `build` turns back into the same bank.
#include <ostream>
#include <string>

#include "bank_lint.h"

namespace mx::tools {

// Header of column names, then the rows in scan order, values in the record set's
// text form, NULL as an empty field.
std::string TableCsv(const TableData& table);

// With a table: that table on stdout (or TABLE.csv in `directory` when given).
// Without: config.csv and shiti.csv in `directory`. 0 done, 2 unusable input.
int RunExport(const std::string& file, const std::string& table, const std::string& directory);

}  // namespace mx::tools
