#pragma once
// Reading the bank's CSV files: RFC 4180 through libcsv, UTF-8 with or without a BOM,
// or GB18030 for files that are not valid UTF-8 (older banks were typed on Chinese
// Windows). Every field remembers its line, so errors can point at it.
#include <functional>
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

// "path:line: message" (or "path: message"), in the user's language (tool_locale.h) as
// the message is.
std::string ErrorText(const CsvError& error);

// Called now and then while a long file is read; `done` and `total` count bytes.
using CsvProgress = void (*)(void* context, std::size_t done, std::size_t total);

// A file's text decoded to UTF-8 (byte-order mark removed), ready for parsing.
struct CsvText {
    std::string path;
    bool was_gb18030 = false;
    std::string utf8;
};

// Reads the whole file and decides its encoding. False with `error` when it cannot be
// read or is neither UTF-8 nor GB18030, or mixes the two.
bool DecodeCsvFile(const std::string& path, CsvText& text, CsvError& error);
// The same for bytes already in memory (`path` only names them in messages).
bool DecodeCsvBytes(const std::string& path, std::string bytes, CsvText& text, CsvError& error);

// Called with every record in turn, the header first; false stops the parse (with `error`
// filled in by the callee). Records of nothing but empty fields after the header are skipped.
using CsvRecordSink = std::function<bool(const CsvRecord& record, CsvError& error)>;

// Parses `text` record by record, so that no more than one record is held at a time.
// False with `error` for malformed CSV or when `sink` says so.
bool ParseCsvRecords(const CsvText& text, const CsvRecordSink& sink, CsvError& error,
                     CsvProgress progress = nullptr, void* progress_context = nullptr);

// Reads and decodes the whole file. False with `error` filled on failure; `file` is
// then left as it was.
bool ReadCsvFile(const std::string& path, CsvFile& file, CsvError& error,
                 CsvProgress progress = nullptr, void* progress_context = nullptr);

}  // namespace mx::tools
