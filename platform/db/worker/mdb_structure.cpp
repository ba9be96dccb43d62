// The file's structure, checked before any row is read: the catalog, every table's
// definition and the pages its usage map names, and each table's row layout.
#include <algorithm>
#include <cstdio>

#include "core/little_endian.h"
#include "core/read_at.h"
#include "db/worker/mdb_file_impl.h"
#include "db/worker/page_check.h"

namespace mx::db {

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
            const MdbTable* table = Find(entry->object_name, error);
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

}  // namespace mx::db
