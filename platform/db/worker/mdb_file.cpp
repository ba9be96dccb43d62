#include "db/worker/mdb_file.h"

#include <unistd.h>

// glib first: mdbtools.h includes it inside its own extern "C" block.
#include <glib.h>
#include <mdbtools.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "core/ascii_case.h"
#include "core/little_endian.h"
#include "core/read_at.h"
#include "db/worker/mdb_text.h"
#include "db/worker/page_check.h"
#include "db/worker/row_layout.h"

namespace mx::db {

namespace {

constexpr std::size_t kJet4PageSize = 4096;
constexpr std::uint32_t kMemoInline = 0x80000000u;
constexpr std::uint32_t kMemoOneRow = 0x40000000u;
constexpr std::uint32_t kMemoLengthMask = 0x3FFFFFFFu;
constexpr unsigned kRowOffsetMask = 0x1FFF;
constexpr unsigned kNoRowHere = 0x4000;    // deleted, or moved to another page
constexpr std::uint32_t kCatalogPage = 2;  // MSysObjects' definition, in every Jet file

ColumnType TypeOf(int mdb_type) {
    switch (mdb_type) {
        case MDB_BOOL:
            return ColumnType::Bool;
        case MDB_BYTE:
            return ColumnType::Byte;
        case MDB_INT:
            return ColumnType::Int;
        case MDB_LONGINT:
            return ColumnType::Long;
        case MDB_MONEY:
            return ColumnType::Money;
        case MDB_FLOAT:
            return ColumnType::Float;
        case MDB_DOUBLE:
            return ColumnType::Double;
        case MDB_DATETIME:
            return ColumnType::DateTime;
        case MDB_BINARY:
            return ColumnType::Binary;
        case MDB_TEXT:
            return ColumnType::Text;
        case MDB_OLE:
            return ColumnType::Ole;
        case MDB_MEMO:
            return ColumnType::Memo;
        case MDB_REPID:
            return ColumnType::Guid;
        case MDB_NUMERIC:
            return ColumnType::Numeric;
        // BIGINT (0x13), extended date/time (0x14), attachments and multi-value
        // fields (0x12): libmdb prints "unsupported data type" for these.
        default:
            return ColumnType::Unreadable;
    }
}

// The cell's string, reused from the previous row when it already holds one.
std::string& ReuseString(Value& cell) {
    if (auto* text = std::get_if<std::string>(&cell)) {
        text->clear();
        return *text;
    }
    return cell.emplace<std::string>();
}

struct Table {
    MdbTableDef* def = nullptr;
    std::vector<Column> columns;
    std::unique_ptr<RowCracker> rows;  // the definition's row layout
};

// Sets the bit of a long-value row ((page << 8) | row) in `bits` (sized on first use for
// a file of `pages` pages); false when it was set already.
bool TakeBit(std::vector<std::uint64_t>& bits, std::size_t pages, std::uint32_t page_row) {
    if (bits.empty())
        bits.assign((pages * 256 + 63) / 64, 0);
    const std::size_t bit = std::size_t{page_row >> 8} * 256 + (page_row & 0xFF);
    if (bit / 64 >= bits.size())
        return false;
    std::uint64_t& word = bits[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if ((word & mask) != 0)
        return false;
    word |= mask;
    return true;
}

}  // namespace

struct MdbFile::Impl {
    FileStamp stamp;  // the file as checked; libmdb reads it page by page
    MdbHandle* mdb = nullptr;
    std::vector<MdbCatalogEntry*> tables;      // user tables, catalog order
    std::map<MdbCatalogEntry*, Table> loaded;  // read on first use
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

    ~Impl() {
        for (auto& [entry, table] : loaded) {
            if (table.def != nullptr)
                mdb_free_tabledef(table.def);
        }
        if (mdb != nullptr)
            mdb_close(mdb);
    }

    // Whether the file libmdb holds open is still the one checked. Pages read after a
    // change are bytes nobody checked (or zeros past a new end of file).
    bool Unchanged() const {
        const std::optional<FileStamp> now = StampOf(fileno(mdb->f->stream));
        return now && *now == stamp;
    }
    Table* Find(std::string_view name, DbError& error);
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
};

MdbFile::MdbFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MdbFile::~MdbFile() = default;

std::unique_ptr<MdbFile> MdbFile::Open(const std::string& path, const FileStamp& checked,
                                       DbError& error) {
    // libmdb opens the file by name: the name must still lead to the checked file before
    // libmdb reads a byte, and once libmdb holds it open (the name may change between).
    if (StampOfName(path) != checked) {
        error = Failure(DbErrc::Changed);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->stamp = checked;
    impl->mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (impl->mdb == nullptr) {
        error = Failure(DbErrc::NotAccess);
        return nullptr;
    }
    if (!impl->Unchanged()) {
        error = Failure(DbErrc::Changed);
        return nullptr;
    }
    impl->jet3 = impl->mdb->f->jet_version == MDB_VER_JET3;
    impl->page_size = static_cast<std::size_t>(impl->mdb->fmt->pg_size);
    if (checked.size < 3 * impl->page_size || checked.size % impl->page_size != 0) {
        error = Failure(DbErrc::Truncated);
        return nullptr;
    }
    impl->page_count = checked.size / impl->page_size;
    impl->code_page = impl->mdb->f->code_page;
    // The catalog is read once per handle: reading it again frees the entries that
    // tables opened earlier still point at.
    if (mdb_read_catalog(impl->mdb, MDB_TABLE) == nullptr) {
        error = Failure(impl->Unchanged() ? DbErrc::CatalogUnreadable : DbErrc::Changed);
        return nullptr;
    }
    if (!impl->Unchanged()) {
        error = Failure(DbErrc::Changed);
        return nullptr;
    }
    for (unsigned i = 0; i < impl->mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(impl->mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry)) {
            impl->tables.push_back(entry);
        }
    }
    // The catalog lists at least its own table: an empty one is a lost page of it.
    error =
        impl->mdb->num_catalog == 0 ? Failure(DbErrc::CatalogUnreadable) : impl->CheckStructure();
    if (error.code != DbErrc::None)
        return nullptr;
    return std::unique_ptr<MdbFile>(new MdbFile(std::move(impl)));
}

// Every table of the catalog, system tables included: its definition pages, and the
// pages its usage map names; then the data pages no map names; and the catalog's own rows.
// Read before any row, so that a file libmdb would read with rows or tables missing is
// refused whole.
DbError MdbFile::Impl::CheckStructure() {
    const PageFile file{fileno(mdb->f->stream), page_size, page_count,
                        static_cast<std::size_t>(mdb->fmt->row_count_offset),
                        static_cast<std::size_t>(mdb->fmt->tab_usage_map_offset)};
    PageCensus census;
    if (const DbErrc why = TakeCensus(file, census); why != DbErrc::None)
        return Failure(why);
    std::vector<std::uint32_t> table_pages{kCatalogPage};
    // The catalog itself first, named or not in itself: a page of it lost would lose
    // tables from the list without a word.
    {
        MdbCatalogEntry catalog{};
        catalog.mdb = mdb;
        catalog.object_type = MDB_TABLE;
        catalog.table_pg = kCatalogPage;
        std::snprintf(catalog.object_name, sizeof catalog.object_name, "MSysObjects");
        if (const DbErrc why = CheckDefinitionPages(file, kCatalogPage); why != DbErrc::None)
            return Failure(why);
        MdbTableDef* def = mdb_read_table(&catalog);
        if (def == nullptr)
            return Failure(DbErrc::CatalogUnreadable);
        DbError error = Failure(CheckTablePages(file, census, kCatalogPage, def->usage_map,
                                                def->map_sz, def->num_rows));
        if (error.code == DbErrc::None)
            error = CheckCatalogRows(def);
        mdb_free_tabledef(def);
        if (error.code != DbErrc::None)
            return error;
    }
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE)
            continue;
        if (entry->table_pg > UINT32_MAX)
            return Failure(DbErrc::ContentDamaged);
        const auto table_page = static_cast<std::uint32_t>(entry->table_pg);
        // Each table has a definition of its own: two names for one definition is a
        // table's place in the catalog changed, and the table it named lost.
        if (std::find(table_pages.begin() + 1, table_pages.end(), table_page) != table_pages.end())
            return Failure(DbErrc::CatalogUnreadable);
        table_pages.push_back(table_page);
        if (const DbErrc why = CheckDefinitionPages(file, table_page); why != DbErrc::None)
            return Failure(why);
        DbError error;
        const bool user = std::find(tables.begin(), tables.end(), entry) != tables.end();
        if (user) {
            const Table* table = Find(entry->object_name, error);
            if (table == nullptr)
                return error;
            error = Failure(CheckTablePages(file, census, table_page, table->def->usage_map,
                                            table->def->map_sz, table->def->num_rows));
        } else {
            MdbTableDef* def = mdb_read_table(entry);
            if (def == nullptr)
                return Failure(DbErrc::ContentDamaged);
            error = Failure(CheckTablePages(file, census, table_page, def->usage_map, def->map_sz,
                                            def->num_rows));
            mdb_free_tabledef(def);
        }
        if (error.code != DbErrc::None)
            return error;
    }
    if (const DbErrc why = CheckUnnamedPages(file, census, table_pages); why != DbErrc::None)
        return Failure(why);
    return Failure(Unchanged() ? DbErrc::None : DbErrc::Changed);
}

// The catalog's rows as libmdb read them for the list of tables: libmdb skips a row it
// cannot take apart, and a table with it. Each must hold together, and there must be as
// many as the catalog's definition counts.
DbError MdbFile::Impl::CheckCatalogRows(MdbTableDef* catalog) {
    TableLayout layout;
    if (mdb_read_columns(catalog) == nullptr || !LayoutOf(catalog, layout))
        return Failure(DbErrc::CatalogUnreadable);
    RowCracker cracker(std::move(layout));
    DbError error;
    if (!WalkRows(
            catalog, cracker, "MSysObjects", [](std::size_t) { return true; }, error))
        return Failure(DbErrc::CatalogUnreadable);
    return error;
}

// The row layout of a table libmdb has read the columns of. False when it does not hold
// together.
bool MdbFile::Impl::LayoutOf(MdbTableDef* def, TableLayout& layout) {
    layout.jet3 = jet3;
    layout.variable_rows = def->num_var_cols > 0;
    // The definition block counts its columns three ways, two bytes each: the most a row
    // may hold (deleted ones counted), the variable ones, and all that are there now.
    unsigned char most[2] = {0, 0};
    const auto at = static_cast<off_t>(std::uint64_t{def->entry->table_pg} * page_size +
                                       mdb->fmt->tab_num_cols_offset - 4);
    if (ReadAt(fileno(mdb->f->stream), most, 2, at) != 2)
        return false;
    layout.max_columns = LoadLe16(most);
    layout.columns.clear();
    if (def->num_cols == 0)
        return false;
    for (unsigned i = 0; i < def->num_cols; ++i) {
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
        // Access takes no control character in a name: one there (or a name ended by a
        // NUL at once) is a definition read out of step, a column count changed.
        const std::string_view name(col->name);
        if (name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x20;
            }))
            return false;
        layout.columns.push_back({col->col_type, col->is_fixed != 0,
                                  static_cast<unsigned>(col->col_num), col->var_col_num,
                                  static_cast<unsigned>(col->fixed_offset),
                                  static_cast<unsigned>(col->col_size)});
    }
    return LayoutHolds(layout);
}

std::vector<std::string> MdbFile::TableNames() const {
    std::vector<std::string> names;
    for (const MdbCatalogEntry* entry : impl_->tables)
        names.emplace_back(entry->object_name);
    return names;
}

Table* MdbFile::Impl::Find(std::string_view name, DbError& error) {
    const std::string wanted = AsciiLower(name);
    for (MdbCatalogEntry* entry : tables) {
        if (AsciiLower(entry->object_name) != wanted)
            continue;
        auto found = loaded.find(entry);
        if (found != loaded.end()) {
            if (found->second.def == nullptr)
                error = Failure(DbErrc::DefinitionDamaged, name);
            return found->second.def != nullptr ? &found->second : nullptr;
        }
        // A definition read from a changed file would stay wrong for good.
        if (!Unchanged()) {
            error = Failure(DbErrc::Changed);
            return nullptr;
        }
        Table& table = loaded[entry];
        table.def = mdb_read_table(entry);
        TableLayout layout;
        // Without a usage map (its pointer damaged) libmdb's scan dereferences NULL.
        if (table.def == nullptr || table.def->usage_map == nullptr || table.def->map_sz == 0 ||
            mdb_read_columns(table.def) == nullptr || table.def->num_cols > MDB_MAX_COLS ||
            !LayoutOf(table.def, layout)) {
            error = Failure(DbErrc::DefinitionDamaged, name);
            if (table.def != nullptr)
                mdb_free_tabledef(table.def);
            table.def = nullptr;
            return nullptr;
        }
        for (unsigned i = 0; i < table.def->num_cols; ++i) {
            const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table.def->columns, i));
            table.columns.push_back({col->name, TypeOf(col->col_type), col->col_size});
        }
        table.rows = std::make_unique<RowCracker>(std::move(layout));
        return &table;
    }
    error = Failure(DbErrc::TableMissing, name);
    return nullptr;
}

std::optional<std::vector<Column>> MdbFile::TableColumns(std::string_view table) {
    DbError error;
    const Table* found = impl_->Find(table, error);
    if (found == nullptr)
        return std::nullopt;
    return found->columns;
}

std::optional<TableCounts> MdbFile::Counts(std::string_view table) {
    DbError error;
    const Table* found = impl_->Find(table, error);
    if (found == nullptr)
        return std::nullopt;
    return TableCounts{static_cast<std::uint32_t>(found->def->num_idxs),
                       static_cast<std::uint32_t>(found->def->num_rows)};
}

bool MdbFile::ScanStored(std::string_view table, const std::function<void(const Row&)>& visit,
                         DbError& error) {
    impl_->stored_form = true;
    const bool scanned = Scan(table, visit, error);
    impl_->stored_form = false;
    return scanned;
}

// One row of a long-value page, through libmdb's page reader (it decrypts pages of
// encoded files) into its second page buffer, so the data page being scanned stays.
bool MdbFile::Impl::ReadLongValueRow(std::uint32_t page_row, const unsigned char** data,
                                     std::size_t* size) {
    const std::uint32_t page = page_row >> 8;
    const std::uint32_t row = page_row & 0xFF;
    if (page == 0 || page >= page_count)
        return false;
    if (mdb_read_alt_pg(mdb, page) != static_cast<ssize_t>(page_size))
        return false;
    const unsigned char* buf = mdb->alt_pg_buf;
    const std::size_t rco = mdb->fmt->row_count_offset;
    // A long value lives on a long-value page; a pointer to any other page is damage
    // (a page copied or moved there), whatever bytes it would give.
    if (buf[0] != MDB_PAGE_DATA || std::memcmp(buf + 4, "LVAL", 4) != 0)
        return false;
    if (!TakeBit(long_value_rows, page_count, page_row) || !RowTableHolds(buf, page_size, rco))
        return false;
    const std::size_t rows = LoadLe16(buf + rco);
    if (row >= rows)
        return false;
    const std::size_t start = LoadLe16(buf + rco + 2 + row * 2) & kRowOffsetMask;
    const std::size_t end =
        row == 0 ? page_size
                 : static_cast<std::size_t>(LoadLe16(buf + rco + row * 2) & kRowOffsetMask);
    if (start >= end || end > page_size)
        return false;
    *data = buf + start;
    *size = end - start;
    return true;
}

// Long-value pages are named by nothing but the values' pointers. Two values may well be
// alike byte for byte (a passage shared by several questions), and so may the pages that
// hold them: what no valid file has is one long-value row read by two values, or twice by
// one chain (a pointer aimed at another value, a chain going round), nor two values that
// start in one row. The first is checked as rows are read, the last as rows are taken
// apart: for every long value of the row, decoded or not.
bool MdbFile::Impl::TakeLongValueHeads(const RowCracker& cracker) {
    const std::vector<CellPlace>& cells = cracker.Cells();
    const std::vector<LayoutColumn>& columns = cracker.Layout().columns;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if ((columns[c].type != MDB_MEMO && columns[c].type != MDB_OLE) || cells[c].null ||
            cells[c].size < MDB_MEMO_OVERHEAD)
            continue;
        const unsigned char* header = mdb->pg_buf + cells[c].start;
        if ((LoadLe32(header) & kMemoInline) == 0 &&
            !TakeBit(long_value_heads, page_count, LoadLe32(header + 4)))
            return false;
    }
    return true;
}

// Memo and OLE values: a 12-byte header in the row, then the data inline, in one
// long-value row, or in a chain of them. Read whole, however long.
bool MdbFile::Impl::ReadLongValue(const unsigned char* header, std::size_t size, std::string& out) {
    if (size < MDB_MEMO_OVERHEAD)
        return false;
    const std::uint32_t flags = LoadLe32(header);
    const std::size_t length = flags & kMemoLengthMask;
    // Inline, the value is the rest of the field, all of it; elsewhere, the field is the
    // header alone. Any other length is not the value the field was written with.
    if (flags & kMemoInline) {
        if (length != size - MDB_MEMO_OVERHEAD)
            return false;
        out.append(reinterpret_cast<const char*>(header + MDB_MEMO_OVERHEAD), length);
        return true;
    }
    if (size != MDB_MEMO_OVERHEAD || length > stamp.size)
        return false;
    std::uint32_t page_row = LoadLe32(header + 4);
    if (flags & kMemoOneRow) {
        const unsigned char* data = nullptr;
        std::size_t data_size = 0;
        if (!ReadLongValueRow(page_row, &data, &data_size))
            return false;
        // The row holds the value exactly: any other size is not the row the pointer meant.
        if (data_size != length)
            return false;
        out.append(reinterpret_cast<const char*>(data), length);
        return true;
    }
    if ((flags & 0xFF000000u) != 0)
        return false;
    // A chain: each row starts with the pointer to the next, and the last, pointing
    // nowhere, ends exactly where the value does. A chain that comes back to a row it has
    // been through goes round (its row's bit is set already).
    const std::size_t start = out.size();
    while (page_row != 0) {
        const unsigned char* data = nullptr;
        std::size_t data_size = 0;
        if (!ReadLongValueRow(page_row, &data, &data_size) || data_size < 4)
            return false;
        page_row = LoadLe32(data);
        out.append(reinterpret_cast<const char*>(data + 4), data_size - 4);
        if (out.size() - start > length)
            return false;  // longer than the value: not the value's chain
    }
    return out.size() - start == length;
}

bool MdbFile::Impl::Decode(const Column& column, const MdbColumn& col, const CellPlace& field,
                           Value& cell) {
    if (column.type == ColumnType::Bool) {
        // A yes/no value lives in the row's null mask: set means yes.
        cell = std::int64_t{field.null ? 0 : 1};
        return true;
    }
    if (field.null) {
        cell = Null{};
        return true;
    }
    if (column.type == ColumnType::Unreadable) {
        cell = Unreadable{};
        return true;
    }
    if (field.start + field.size > page_size)
        return false;
    const int start = static_cast<int>(field.start);
    const int size = static_cast<int>(field.size);
    const unsigned char* p = mdb->pg_buf + start;
    const auto need = [&](int n) { return size >= n; };
    switch (column.type) {
        case ColumnType::Byte:
            if (!need(1))
                return false;
            cell = std::int64_t{p[0]};
            return true;
        case ColumnType::Int:
            if (!need(2))
                return false;
            cell = std::int64_t{LoadLeAs<std::int16_t>(p)};
            return true;
        case ColumnType::Long:
            if (!need(4))
                return false;
            cell = std::int64_t{LoadLeAs<std::int32_t>(p)};
            return true;
        case ColumnType::Money:
            if (!need(8))
                return false;
            if (stored_form) {
                cell = LoadLeAs<std::int64_t>(p);
            } else {
                cell = static_cast<double>(LoadLeAs<std::int64_t>(p)) / 10000.0;
            }
            return true;
        case ColumnType::Float:
            if (!need(4))
                return false;
            cell = static_cast<double>(LoadLeAs<float>(p));
            return true;
        case ColumnType::Double:
            if (!need(8))
                return false;
            cell = LoadLeAs<double>(p);
            return true;
        case ColumnType::DateTime:
            if (!need(8))
                return false;
            cell = DateValue{LoadLeAs<double>(p)};
            return true;
        case ColumnType::Numeric: {
            if (!need(17))
                return false;
            char* text = mdb_numeric_to_string(mdb, start, col.col_scale, col.col_prec);
            // libmdb writes "." whatever the locale; strtod would read the locale's point.
            double number = 0.0;
            if (text != nullptr)
                std::from_chars(text, text + std::strlen(text), number);
            cell = number;
            g_free(text);
            return true;
        }
        case ColumnType::Guid: {
            if (!need(16))
                return false;
            char text[40];
            std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                          LoadLe32(p), LoadLe16(p + 4), LoadLe16(p + 6), p[8], p[9], p[10], p[11],
                          p[12], p[13], p[14], p[15]);
            cell = std::string(text);
            return true;
        }
        case ColumnType::Text: {
            // Never more bytes than the column holds; and in Jet4, two bytes a character
            // unless compressed (which starts FF FE): a boundary moved by a byte shows.
            if (size > col.col_size ||
                (!jet3 && size % 2 != 0 && (size < 2 || p[0] != 0xFF || p[1] != 0xFE)))
                return false;
            std::string& text = ReuseString(cell);
            if (jet3) {
                AppendCodePageText(text, p, static_cast<std::size_t>(size), code_page);
            } else {
                AppendUtf16Text(text, p, static_cast<std::size_t>(size));
            }
            return true;
        }
        case ColumnType::Memo: {
            std::string& raw = scratch;
            raw.clear();
            if (!ReadLongValue(p, static_cast<std::size_t>(size), raw))
                return false;
            std::string& text = ReuseString(cell);
            const auto* data = reinterpret_cast<const unsigned char*>(raw.data());
            if (jet3) {
                AppendCodePageText(text, data, raw.size(), code_page);
            } else {
                AppendUtf16Text(text, data, raw.size());
            }
            return true;
        }
        case ColumnType::Ole: {
            std::string& data = ReuseString(cell);
            return ReadLongValue(p, static_cast<std::size_t>(size), data);
        }
        case ColumnType::Binary:
            if (size > col.col_size)
                return false;
            ReuseString(cell).assign(reinterpret_cast<const char*>(p),
                                     static_cast<std::size_t>(size));
            return true;
        default:
            cell = Unreadable{};
            return true;
    }
}

bool MdbFile::Scan(std::string_view table_name, const std::function<void(const Row&)>& visit,
                   DbError& error) {
    return ScanPartly(
        table_name, {}, [&visit](PartialRow& row) { visit(row.Cells()); }, error);
}

bool MdbFile::ScanPartly(std::string_view table_name, const std::vector<bool>& needed,
                         const std::function<void(PartialRow&)>& visit, DbError& error) {
    // A file changed under the scan still ends it (the bounds below hold whatever the
    // pages say), but its rows may mix old and new bytes: the whole scan fails then.
    if (!impl_->Unchanged()) {
        error = Failure(DbErrc::Changed);
        return false;
    }
    const bool scanned = impl_->Scan(table_name, needed.empty() ? nullptr : &needed, visit, error);
    if (!impl_->Unchanged()) {
        error = Failure(DbErrc::Changed);
        return false;
    }
    return scanned;
}

namespace {

// The row being scanned: the cells its layout found, decoded column by column on demand.
// Valid while the scan stays on the row (the cells point into libmdb's page buffer).
class CrackedRow final : public PartialRow {
  public:
    CrackedRow(std::size_t columns, std::string_view table)
        : row_(columns), decoded_(columns), table_name_(table) {}

    const Row& Cells() const override { return row_; }
    bool Complete() override {
        for (std::size_t c = 0; c < row_.size(); ++c) {
            if (decoded_[c] == 0 && !DecodeColumn(c))
                return false;
        }
        return true;
    }

    // Starts the next row, taken apart by the table's cracker.
    void Start(MdbFile::Impl& file, const Table& table, std::size_t number) {
        file_ = &file;
        table_ = &table;
        number_ = number;
        std::fill(decoded_.begin(), decoded_.end(), 0);
    }
    bool DecodeColumn(std::size_t column);
    bool Failed() const { return error_.code != DbErrc::None; }
    const DbError& Error() const { return error_; }

  private:
    MdbFile::Impl* file_ = nullptr;
    const Table* table_ = nullptr;
    std::size_t number_ = 0;
    Row row_;
    std::vector<unsigned char> decoded_;
    std::string table_name_;
    DbError error_;
};

// The error of row `number` (1-based) of `table`, at the column with index `column` of
// `columns` when one is known.
DbError RowDamaged(std::string_view table, std::size_t number, const std::vector<Column>* columns,
                   std::size_t column) {
    DbError error = Failure(DbErrc::DataDamaged, table);
    error.row = static_cast<std::int64_t>(number);
    if (columns != nullptr && column < columns->size())
        error.column = (*columns)[column].name;
    return error;
}

}  // namespace

bool CrackedRow::DecodeColumn(std::size_t column) {
    decoded_[column] = 1;
    const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table_->def->columns, column));
    if (!file_->Decode(table_->columns[column], *col, table_->rows->Cells()[column],
                       row_[column])) {
        error_ = RowDamaged(table_name_, number_, &table_->columns, column);
        return false;
    }
    return true;
}

// Reads the rows of `def` page by page as libmdb's own fetch does (the pages in the order
// its usage map gives, slots flagged as holding no row skipped), each taken apart by
// `cracker`, and calls `row` with each one's number (1-based) while it returns true. The
// rows must come to the count the definition keeps: a row lost from a page or a page lost
// from the map shows there.
bool MdbFile::Impl::WalkRows(MdbTableDef* def, RowCracker& cracker, std::string_view table_name,
                             const std::function<bool(std::size_t)>& row, DbError& error) {
    // Every row fetched sits in its own slot of a data page: a 2-byte offset plus at
    // least a 2-byte column count. More rows than that means libmdb is going round.
    const std::size_t row_limit = stamp.size / 4;
    visited.assign(page_count + 1, 0);
    long_value_rows.clear();
    long_value_heads.clear();
    const std::size_t rco = static_cast<std::size_t>(mdb->fmt->row_count_offset);
    std::size_t rows = 0;
    mdb_rewind_table(def);
    while (mdb_read_next_dpg(def) > 0) {
        const std::uint32_t page = def->cur_phys_pg;
        if (page >= visited.size() || visited[page] != 0) {
            error = Failure(DbErrc::PagesRepeated, table_name);
            return false;
        }
        visited[page] = 1;
        const unsigned char* buf = mdb->pg_buf;
        // The row table was checked with the file's structure (RowTableHolds): each slot
        // holds a row below the one before, or is flagged as holding none.
        const std::size_t slots = LoadLe16(buf + rco);
        std::size_t end = page_size;
        for (std::size_t slot = 0; slot < slots; ++slot) {
            const unsigned offset = LoadLe16(buf + rco + 2 + 2 * slot);
            const std::size_t start = offset & kRowOffsetMask;
            const std::size_t size = end - start;
            end = start;
            if ((offset & kNoRowHere) != 0)
                continue;
            if (++rows > row_limit) {
                error = Failure(DbErrc::TooManyRows, table_name);
                return false;
            }
            if (start + size > page_size || size == 0 || !cracker.Crack(buf, start, size)) {
                error = RowDamaged(table_name, rows, nullptr, 0);
                return false;
            }
            if (!TakeLongValueHeads(cracker)) {
                error = RowDamaged(table_name, rows, nullptr, 0);
                return false;
            }
            if (!row(rows))
                return false;
        }
    }
    if (rows != def->num_rows) {
        error = Failure(DbErrc::DataDamaged, table_name);
        return false;
    }
    return true;
}

bool MdbFile::Impl::Scan(std::string_view table_name, const std::vector<bool>* needed,
                         const std::function<void(PartialRow&)>& visit, DbError& error) {
    Table* table = Find(table_name, error);
    if (table == nullptr)
        return false;
    const std::size_t columns = table->columns.size();
    CrackedRow row(columns, table_name);
    const bool walked = WalkRows(
        table->def, *table->rows, table_name,
        [&](std::size_t number) {
            row.Start(*this, *table, number);
            for (std::size_t c = 0; c < columns; ++c) {
                if ((needed == nullptr || (c < needed->size() && (*needed)[c])) &&
                    !row.DecodeColumn(c)) {
                    error = row.Error();
                    return false;
                }
            }
            if (needed == nullptr)
                row.Complete();
            visit(row);
            if (row.Failed()) {
                error = row.Error();
                return false;
            }
            return true;
        },
        error);
    // The cracker tells which column a row broke at; the walk knows only the row.
    if (!walked && error.code == DbErrc::DataDamaged && error.column.empty() &&
        table->rows->BadColumn() < columns)
        error.column = table->columns[table->rows->BadColumn()].name;
    return walked;
}

bool ReadEverything(const std::string& path, const FileStamp& checked, DbError& error) {
    auto file = MdbFile::Open(path, checked, error);
    if (file == nullptr)
        return false;
    for (const std::string& name : file->TableNames()) {
        if (!file->TableColumns(name)) {
            error = Failure(DbErrc::DefinitionDamaged, name);
            return false;
        }
        if (!file->Scan(
                name, [](const Row&) {}, error))
            return false;
    }
    return true;
}

}  // namespace mx::db
