#pragma once
// `mockexam-bank build`: CSV files in, a Jet4 bank out.
#include <optional>
#include <string>
#include <vector>

#include "bank_lint.h"
#include "csv_reader.h"
#include "db/jet4_writer.h"

namespace mx::tools {

struct BuildOptions {
    std::string directory;    // holds config.csv, shiti.csv and picture/
    std::string config_path;  // overrides directory/config.csv
    std::string shiti_path;   // overrides directory/shiti.csv
    std::string pictures;     // overrides directory/picture
    std::string output;
    bool quiet = false;  // no encodings, warnings, progress or summary
    bool force = false;  // replace an output file that is not an Access database
};

// The CSV file of one table as the bank's columns; false with `error` when something
// cannot be stored. Notes about left-out columns go to `warnings`.
bool TableFromCsv(const CsvFile& file, const char* table_name,
                  const std::vector<db::WriteColumn>& columns, db::WriteTable& table,
                  CsvError& error, std::vector<std::string>& warnings);

// The reader's view of tables about to be written, for the lint rules.
BankData BankFromTables(const db::WriteTable& config, const db::WriteTable& shiti);

// 0 written (perhaps with warnings), 2 refused; messages on stderr.
int RunBuild(const BuildOptions& options);

}  // namespace mx::tools
