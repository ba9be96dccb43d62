#pragma once
// A whole bank in memory as the writer takes it: every table the file holds, with every
// column and row, so that a program that edits a bank (the editor) can write all of it back.
// What the writer cannot write again is named rather than silently dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/db_error.h"
#include "db/jet4_writer.h"
#include "db/record_set.h"

namespace mx::db {

// Something the file holds that writing the tables back would not keep: a column of a
// type the writer cannot store (then left out of its table, named here), or something
// beyond the rows (the file's format when it is not Jet4, indexes, relationships).
struct NotKept {
    std::string table;   // "" for the file as a whole
    std::string column;  // "" for the table as a whole
    std::string what;    // in English, for logs and tests; front ends word it from `kind`
    enum class Kind { ColumnType, FileFormat, Indexes, Other } kind = Kind::Other;
};

struct BankTables {
    std::vector<WriteTable> tables;  // the user tables in catalog order
    std::vector<NotKept> not_kept;
};

// How far reading has got: rows read so far of all tables. Returning false cancels
// (ReadBankTables then fails with DbErrc::Cancelled).
using ReadProgress = std::function<bool(std::uint64_t rows_read)>;

// Reads every user table of the open connection. False with `error` when a scan fails
// or the progress callback cancels.
bool ReadBankTables(const Connection& connection, BankTables& bank, DbError& error,
                    const ReadProgress& progress = {});

// The table named `name` (without regard to case), or null.
const WriteTable* FindBankTable(const BankTables& bank, std::string_view name);
WriteTable* FindBankTable(BankTables& bank, std::string_view name);

}  // namespace mx::db
