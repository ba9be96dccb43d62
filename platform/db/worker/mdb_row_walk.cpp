// The rows of a table as a scan meets them: page by page, each row taken apart and its
// cells decoded on demand.
#include <algorithm>

#include "core/little_endian.h"
#include "db/worker/mdb_file_impl.h"

namespace mx::db {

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
    void Start(MdbFile::Impl& file, const MdbTable& table, std::size_t number) {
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
    const MdbTable* table_ = nullptr;
    std::size_t number_ = 0;
    Row row_;
    std::vector<unsigned char> decoded_;
    std::string table_name_;
    DbError error_;
};

}  // namespace

DbError RowDamaged(std::string_view table, std::size_t number, const std::vector<Column>* columns,
                   std::size_t column) {
    DbError error = Failure(DbErrc::DataDamaged, table);
    error.row = static_cast<std::int64_t>(number);
    if (columns != nullptr && column < columns->size())
        error.column = (*columns)[column].name;
    return error;
}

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
    MdbTable* table = Find(table_name, error);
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

}  // namespace mx::db
