#include "db/jet4_writer.h"

#include <cstring>
#include <set>

#include "core/ascii_case.h"
#include "core/file_replacement.h"
#include "db/jet4_pages.h"
#include "db/jet4_table.h"

namespace mx::db {
namespace {

using namespace jet4;

constexpr std::uint32_t kMapsPage = 1;
constexpr std::uint32_t kCatalogPage = 2;                     // readers look for MSysObjects here
constexpr std::uint32_t kMaxPages = 0x80000000u / kPageSize;  // Jet4 files stop at 2 GB
constexpr std::int64_t kTablesContainer = 0x0F000001;
constexpr std::int64_t kSystemTableFlags = static_cast<std::int32_t>(0x80000002u);
constexpr std::int64_t kTableObject = 1;

// The header page: the magic, the version, and the RC4-masked block holding the code
// page, the (zero) database key, an empty password and the sort order.
void WriteHeaderPage(std::string& bytes) {
    const std::string_view magic("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    bytes.replace(0, magic.size(), magic);
    PutU32(bytes, 0x14, 1);
    PutU16(bytes, 0x3C, 1252);
    PutU16(bytes, 0x6E, 0x0409);
    Rc4(std::string_view("\xC7\xDA\x39\x6B", 4), bytes.data() + 0x18, 128);
}

std::vector<ColumnDecl> CatalogColumns() {
    return {{"Id", kTypeLong, 0},  {"ParentId", kTypeLong, 0}, {"Name", kTypeText, 128},
            {"Type", kTypeInt, 0}, {"Flags", kTypeLong, 0},    {"LvProp", kTypeOle, 0}};
}

std::vector<WriteValue> CatalogRow(std::uint32_t page, const std::string& name, bool system) {
    return {std::int64_t{page},
            kTablesContainer,
            name,
            kTableObject,
            system ? kSystemTableFlags : std::int64_t{0},
            std::monostate{}};
}

// Every name must be unique without regard to case, as Access requires.
bool CheckTableNames(const std::vector<WriteTable>& tables, WriteError& error) {
    std::set<std::string> seen{"msysobjects"};
    for (const WriteTable& table : tables) {
        if (!seen.insert(AsciiLower(table.name)).second) {
            error = WriteError{};
            error.code = WriteErrc::TableNameTaken;
            error.table = table.name;
            return false;
        }
    }
    return true;
}

struct Built {
    TableSpec def;
    std::uint32_t definition_page = 0;
    std::vector<std::uint32_t> definition_pages;  // the first, then those chained to it
    std::uint32_t row_count = 0;
};

// Pages held before finished ones are written out: a few hundred kilobytes.
constexpr std::size_t kHeldPages = 64;

}  // namespace

struct Jet4Writer::State {
    std::vector<Built> built;  // the catalog first, then the caller's tables
    PageFile file;
    std::unique_ptr<RowPacker> lval;
    std::vector<std::unique_ptr<RowPacker>> data;  // one for each of `built`
    std::uint32_t pinned = 0;                      // pages before this one are rewritten by Finish
    std::string row;
    // The bank being written: a writer dropped before Finish leaves nothing behind.
    FileReplacement out;
    bool failed = false;
    WriteError first_error;

    // Every later call fails with the first error.
    bool Fail(WriteError& error) {
        if (!failed) {
            first_error = error;
            failed = true;
        }
        error = first_error;
        return false;
    }
    bool Fail(WriteError& error, WriteErrc code) {
        error = WriteError{};
        error.code = code;
        return Fail(error);
    }
    bool FailWriting(WriteError& error, WriteErrc code, const std::string& path, int system) {
        error = WriteError{};
        error.code = code;
        error.file = path;
        error.system = system;
        return Fail(error);
    }

    // The header, map and definition pages, and the catalog, which names every table.
    bool Begin(const std::vector<WriteTable>& tables, WriteError& error) {
        if (!CheckTableNames(tables, error))
            return Fail(error);
        built.resize(tables.size() + 1);
        if (!MakeTableSpec("MSysObjects", CatalogColumns(), true, built[0].def, error))
            return Fail(error);
        for (std::size_t t = 0; t < tables.size(); ++t) {
            if (!MakeTableSpec(tables[t].name, DeclareColumns(tables[t].columns), false,
                               built[t + 1].def, error)) {
                return Fail(error);
            }
        }
        file.AddPage(0);
        file.AddDataPage(0);  // kMapsPage
        for (Built& table : built) {
            table.definition_page = file.AddPage(kPageTableDef);
            table.definition_pages.push_back(table.definition_page);
        }
        // Pages for definitions too long for one, after those the catalog names.
        for (Built& table : built) {
            for (std::size_t p = 1; p < DefinitionPageCount(table.def); ++p)
                table.definition_pages.push_back(file.AddPage(kPageTableDef));
        }
        lval = std::make_unique<RowPacker>(file, kLvalOwner);
        for (const Built& table : built)
            data.push_back(std::make_unique<RowPacker>(file, table.definition_page));
        pinned = file.Count();
        if (!AddRow(0, CatalogRow(kCatalogPage, "MSysObjects", true), error))
            return false;
        for (std::size_t t = 0; t < tables.size(); ++t) {
            if (!AddRow(0, CatalogRow(built[t + 1].definition_page, tables[t].name, false), error))
                return false;
        }
        for (std::size_t t = 0; t < tables.size(); ++t) {
            for (const auto& values : tables[t].rows) {
                if (!AddRow(t + 1, values, error))
                    return false;
            }
        }
        return true;
    }

    bool AddRow(std::size_t table, const std::vector<WriteValue>& values, WriteError& error) {
        if (failed)
            return Fail(error);
        Built& target_table = built.at(table);
        error = WriteError{};
        if (!EncodeRow(target_table.def, values, file, *lval, row, error)) {
            error.table = target_table.def.name;
            error.row = static_cast<std::int64_t>(target_table.row_count) + 1;
            return Fail(error);
        }
        data[table]->Add(row);
        ++target_table.row_count;
        if (file.Count() > kMaxPages)
            return Fail(error, WriteErrc::FileTooLarge);
        if (file.Held() > kHeldPages) {
            // Only the pages rows still go to can change, besides the pinned ones.
            std::vector<std::uint32_t> open{lval->current()};
            for (const auto& packer : data)
                open.push_back(packer->current());
            int system = 0;
            if (!file.WriteOut(pinned, open, system))
                return FailWriting(error, WriteErrc::CannotWrite, out.Temporary(), system);
        }
        return true;
    }

    // Usage maps, definition pages and the header, once every row is in.
    bool End(WriteError& error) {
        if (failed)
            return Fail(error);
        // Each table owns a usage map and a free-space map; the latter stays empty since
        // readers only need it to exist.
        RowPacker maps(file, 0, kMapsPage);
        std::vector<std::string> pages;
        for (std::size_t t = 0; t < built.size(); ++t) {
            const Built& table = built[t];
            const std::uint32_t usage = maps.Add(UsageMapRow(file, data[t]->pages()));
            const std::uint32_t free = maps.Add(UsageMapRow(file, {}));
            if (!TableDefinitionPages(table.def, table.row_count, usage, free,
                                      table.definition_pages, pages, error))
                return Fail(error);
            for (std::size_t p = 0; p < pages.size(); ++p)
                file.Page(table.definition_pages[p]) = std::move(pages[p]);
        }
        if (file.Count() > kMaxPages)
            return Fail(error, WriteErrc::FileTooLarge);
        WriteHeaderPage(file.Page(0));
        return true;
    }
};

Jet4Writer::Jet4Writer() : state_(std::make_unique<State>()) {}
Jet4Writer::~Jet4Writer() = default;

bool Jet4Writer::Start(const std::string& path, const std::vector<WriteTable>& tables,
                       WriteError& error) {
    State& s = *state_;
    ReplaceFailure failure;
    if (!s.out.Open(path, failure))
        return s.FailWriting(error, WriteErrc::CannotWrite, failure.file, failure.system);
    s.file.SetOutput(s.out.Descriptor());
    return s.Begin(tables, error);
}

bool Jet4Writer::AddRow(std::size_t table, const std::vector<WriteValue>& row, WriteError& error) {
    return state_->AddRow(table + 1, row, error);
}

bool Jet4Writer::Finish(WriteError& error) {
    State& s = *state_;
    if (s.out.Descriptor() < 0)
        return s.failed ? s.Fail(error) : s.Fail(error, WriteErrc::NotStarted);
    if (!s.End(error))
        return false;
    int system = 0;
    if (!s.file.WriteOut(0, {}, system))
        return s.FailWriting(error, WriteErrc::CannotWrite, s.out.Temporary(), system);
    ReplaceFailure failure;
    if (!s.out.Commit(failure)) {
        return s.FailWriting(error,
                             failure.renaming ? WriteErrc::CannotReplace : WriteErrc::CannotWrite,
                             failure.file, failure.system);
    }
    return true;
}

std::string Jet4FileBytes(const std::vector<WriteTable>& tables, WriteError* error) {
    Jet4Writer::State state;
    WriteError message;
    if (!state.Begin(tables, message) || !state.End(message)) {
        if (error != nullptr)
            *error = message;
        return {};
    }
    return state.file.TakeBytes();
}

bool WriteJet4File(const std::string& path, const std::vector<WriteTable>& tables,
                   WriteError* error) {
    Jet4Writer writer;
    WriteError message;
    if (writer.Start(path, tables, message) && writer.Finish(message))
        return true;
    if (error != nullptr)
        *error = message;
    return false;
}

}  // namespace mx::db
