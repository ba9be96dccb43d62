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

// A CSV file's header and records as rows of a table's columns.
class CsvColumns {
  public:
    CsvColumns(std::string path, const char* table_name, std::vector<db::WriteColumn> columns)
        : path_(std::move(path)), table_name_(table_name), columns_(std::move(columns)) {}

    // Finds each column in the header; false with `error` when one is missing or named
    // twice. Headings of no column are left out, with a note in `warnings`.
    bool FromHeader(const CsvRecord& header, const std::string& file_name, CsvError& error,
                    std::vector<std::string>& warnings);
    // A record as a row of the columns; false with `error` when a field cannot be stored.
    bool Row(const CsvRecord& record, std::vector<db::WriteValue>& row, CsvError& error) const;
    // The table's columns, after FromHeader without the optional ones the file leaves out.
    const std::vector<db::WriteColumn>& Columns() const { return columns_; }

  private:
    std::string path_;
    const char* table_name_;
    std::vector<db::WriteColumn> columns_;
    std::vector<std::size_t> source_;  // the field of each column
    std::size_t field_count_ = 0;
};

// The CSV file of one table as the bank's columns; false with `error` when something
// cannot be stored. Notes about left-out columns go to `warnings`.
bool TableFromCsv(const CsvFile& file, const char* table_name,
                  const std::vector<db::WriteColumn>& columns, db::WriteTable& table,
                  CsvError& error, std::vector<std::string>& warnings);

// 0 written (perhaps with warnings), 2 refused; messages on stderr.
int RunBuild(const BuildOptions& options);

}  // namespace mx::tools
