#include "db/worker/mdb_file.h"

#include <unistd.h>

#include "core/ascii_case.h"
#include "db/worker/mdb_file_impl.h"
#include "db/worker/page_check.h"

namespace mx::db {

namespace {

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

}  // namespace

MdbFile::Impl::~Impl() {
    for (auto& [entry, table] : loaded) {
        if (table.def != nullptr)
            mdb_free_tabledef(table.def);
    }
    if (mdb != nullptr)
        mdb_close(mdb);
}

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

std::vector<std::string> MdbFile::TableNames() const {
    std::vector<std::string> names;
    for (const MdbCatalogEntry* entry : impl_->tables)
        names.emplace_back(entry->object_name);
    return names;
}

MdbTable* MdbFile::Impl::Find(std::string_view name, DbError& error) {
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
        MdbTable& table = loaded[entry];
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
    const MdbTable* found = impl_->Find(table, error);
    if (found == nullptr)
        return std::nullopt;
    return found->columns;
}

std::optional<TableCounts> MdbFile::Counts(std::string_view table) {
    DbError error;
    const MdbTable* found = impl_->Find(table, error);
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

}  // namespace mx::db
