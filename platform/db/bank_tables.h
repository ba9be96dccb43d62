#pragma once
// A whole bank in memory as the writer takes it: every table the file holds, with every
// column and row, so that a program that edits a bank (the editor) can write all of it back.
// What the writer cannot write again is named rather than silently dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.h"
#include "db/jet4_writer.h"
#include "db/record_set.h"

namespace mx::db {

// Something the file holds that writing the tables back would not keep: a column of a
// type the writer cannot store (then left out of its table, named here), or something
// beyond the rows (the file's format when it is not Jet4, a table's indexes).
struct NotKept {
    std::string table;   // "" for the file as a whole
    std::string column;  // "" for the table as a whole
    std::string what;    // in English, for logs and tests; front ends word it from `kind`
    enum class Kind {
        ColumnType,  // `column` of `table` is of a type the writer cannot store: left out
        FileFormat,  // the file is Jet3 (Access 97) or ACE (.accdb): saving writes Jet4
        Indexes,     // `table` has indexes (a primary key among them): written without
        Other,
    } kind = Kind::Other;
    bool operator==(const NotKept&) const = default;
};

struct BankTables {
    std::vector<WriteTable> tables;  // the user tables in catalog order
    std::vector<NotKept> not_kept;   // the file's format first, then table by table
};

// How far reading has got: rows read so far of all tables, of `rows_total` (what the
// tables' definitions count). Called every few thousand rows and after each table.
// Returning false cancels: the rest of the table being read is passed over unconverted and
// ReadBankTables fails with DbErrc::Cancelled.
using ReadProgress = std::function<bool(std::uint64_t rows_read, std::uint64_t rows_total)>;

// Reads every user table of the open connection, each value as the file stores it (so
// that currency amounts, floats and texts are written back exactly): the columns as
// WriteColumns of the type and size the file declares, each row's values in column order.
// False with `error` (naming the file) when a definition or a scan fails or the progress
// callback cancels; `bank` is left as it was then.
bool ReadBankTables(const Connection& connection, BankTables& bank, DbError& error,
                    const ReadProgress& progress = {});

// The table named `name` (without regard to case), or null.
const WriteTable* FindBankTable(const BankTables& bank, std::string_view name);
WriteTable* FindBankTable(BankTables& bank, std::string_view name);

}  // namespace mx::db
