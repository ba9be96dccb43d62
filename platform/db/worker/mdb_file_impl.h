#pragma once
// What the files of MdbFile share: libmdb's handle to the file, the tables read from it and
// the state of the running scan. Included only by the worker's own sources, so that
// libmdb's types stay out of mdb_file.h.
#include <sys/types.h>

// glib first: mdbtools.h includes it inside its own extern "C" block.
#include <glib.h>
#include <mdbtools.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/file_stamp.h"
#include "db/worker/mdb_file.h"
#include "db/worker/row_layout.h"

namespace mx::db {

inline constexpr std::size_t kJet4PageSize = 4096;
inline constexpr std::uint32_t kMemoInline = 0x80000000u;
inline constexpr std::uint32_t kMemoOneRow = 0x40000000u;
inline constexpr std::uint32_t kMemoLengthMask = 0x3FFFFFFFu;
inline constexpr unsigned kRowOffsetMask = 0x1FFF;
inline constexpr unsigned kNoRowHere = 0x4000;    // deleted, or moved to another page
inline constexpr std::uint32_t kCatalogPage = 2;  // MSysObjects' definition, in every Jet file

// A user table as read on first use.
struct MdbTable {
    MdbTableDef* def = nullptr;
    std::vector<Column> columns;
    std::unique_ptr<RowCracker> rows;  // the definition's row layout
};

// The error of row `number` (1-based) of `table`, at the column with index `column` of
// `columns` when one is known.
DbError RowDamaged(std::string_view table, std::size_t number, const std::vector<Column>* columns,
                   std::size_t column);

struct MdbFile::Impl {
    FileStamp stamp;  // the file as checked; libmdb reads it page by page
    MdbHandle* mdb = nullptr;
    std::vector<MdbCatalogEntry*> tables;         // user tables, catalog order
    std::map<MdbCatalogEntry*, MdbTable> loaded;  // read on first use
    std::size_t page_size = kJet4PageSize;
    std::size_t page_count = 0;
    bool jet3 = false;
    int code_page = 1252;
    std::vector<unsigned char> visited;  // data pages met by the running scan
    std::string scratch;                 // a memo's bytes before decoding
    bool stored_form = false;            // the running scan gives values as stored
    // Long-value rows the running scan has read, a bit per (page, row): each belongs to
    // one value, so a second read of one is a pointer aimed at another value's bytes.
    std::vector<std::uint64_t> long_value_rows;
    // The first long-value row of every value the running scan has met, read or not: two
    // values never start in one row, so a pointer aimed at another value's start shows
    // even when a query decodes only some columns.
    std::vector<std::uint64_t> long_value_heads;

    ~Impl();

    // Whether the file libmdb holds open is still the one checked. Pages read after a
    // change are bytes nobody checked (or zeros past a new end of file).
    bool Unchanged() const {
        const std::optional<FileStamp> now = StampOf(fileno(mdb->f->stream));
        return now && *now == stamp;
    }
    MdbTable* Find(std::string_view name, DbError& error);
    DbError CheckStructure();
    DbError CheckCatalogRows(MdbTableDef* catalog);
    bool LayoutOf(MdbTableDef* def, TableLayout& layout);
    bool WalkRows(MdbTableDef* def, RowCracker& cracker, std::string_view table_name,
                  const std::function<bool(std::size_t)>& row, DbError& error);
    bool TakeLongValueHeads(const RowCracker& cracker);
    bool Scan(std::string_view table_name, const std::vector<bool>* needed,
              const std::function<void(PartialRow&)>& visit, DbError& error);
    bool ReadLongValue(const unsigned char* header, std::size_t size, std::string& out);
    bool ReadLongValueRow(std::uint32_t page_row, const unsigned char** data, std::size_t* size);
    bool Decode(const Column& column, const MdbColumn& col, const CellPlace& field, Value& cell);
    bool DecodeBytes(ColumnType type, const MdbColumn& col, const unsigned char* p, int size,
                     Value& cell);
};

}  // namespace mx::db
