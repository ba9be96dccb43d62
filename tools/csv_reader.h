#pragma once
// Reading the bank's CSV files: RFC 4180 through libcsv, UTF-8 with or without a BOM,
// or GB18030 for files that are not valid UTF-8 (older banks were typed on Chinese
// Windows). Every field remembers its line, so errors can point at it.
#include <string>
#include <vector>

namespace mx::tools {

struct CsvField {
    std::string text;  // UTF-8
    int line = 0;      // 1-based line on which the field ends
};

struct CsvRecord {
    std::vector<CsvField> fields;
    int line = 0;  // line of the record's first field
};

struct CsvFile {
    std::string path;
    bool was_gb18030 = false;
    std::vector<CsvRecord> records;  // the header included
};

struct CsvError {
    std::string path;
    int line = 0;  // 0: the file as a whole
    std::string message;
};

// "path:line: message" (or "path: message").
std::string ErrorText(const CsvError& error);

// Called now and then while a long file is read; `done` and `total` count bytes.
using CsvProgress = void (*)(void* context, std::size_t done, std::size_t total);

// Reads and decodes the whole file. False with `error` filled on failure; `file` is
// then left as it was.
bool ReadCsvFile(const std::string& path, CsvFile& file, CsvError& error,
                 CsvProgress progress = nullptr, void* progress_context = nullptr);
// The same for bytes already in memory (`path` only names them in messages).
bool ParseCsvBytes(const std::string& path, std::string bytes, CsvFile& file, CsvError& error,
                   CsvProgress progress = nullptr, void* progress_context = nullptr);

}  // namespace mx::tools
