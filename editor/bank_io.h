#pragma once
// Reading, saving, importing and exporting a whole bank, run off the window's thread:
// each takes a Progress that is told how far the work has got and may cancel it.
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/bank_tables.h"
#include "db/file_stamp.h"

namespace mx::editor {

// done of total (total 0 when unknown); returns false to cancel.
using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Why an operation failed, worded for the window in its language; `cancelled` when the
// user cancelled (then there is nothing to show).
struct IoFailure {
    QString message;
    bool cancelled = false;
    bool changed_on_disk = false;  // Save only: the file is not the one that was read
};

struct ReadResult {
    db::BankTables tables;
    std::optional<db::FileStamp> stamp;
};

// Reads every table of the bank file through the worker (a damaged bank is refused with
// the same reason the bank tool gives).
bool ReadBank(const std::string& path, ReadResult& result, IoFailure& failure,
              const Progress& progress = {});

// Writes `tables` as a Jet4 file at `path` (a link is followed), keeping the file it
// replaces as "<path>.bak"; when `expected` is given and the file at `path` no longer has
// that stamp, nothing is written and failure.changed_on_disk is set. `stamp` gets the new
// file's stamp.
bool SaveBank(const std::string& path, const db::BankTables& tables,
              const std::optional<db::FileStamp>& expected, std::optional<db::FileStamp>& stamp,
              IoFailure& failure, const Progress& progress = {});

// A CSV folder (config.csv, shiti.csv) as `mockexam-bank build` reads it.
bool ImportCsvFolder(const std::string& folder, db::BankTables& tables, IoFailure& failure,
                     std::vector<QString>& warnings);
// The bank's config and question tables as the CSV files `mockexam-bank export` writes.
bool ExportCsvFolder(const db::BankTables& tables, const std::string& folder, IoFailure& failure);

}  // namespace mx::editor
