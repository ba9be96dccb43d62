#include "db/jet4_writer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <system_error>

#include "core/ascii_case.h"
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
bool CheckTableNames(const std::vector<WriteTable>& tables, std::string& error) {
    std::set<std::string> seen{"msysobjects"};
    for (const WriteTable& table : tables) {
        if (!seen.insert(AsciiLower(table.name)).second) {
            error = "duplicate or reserved table name '" + table.name + "'";
            return false;
        }
    }
    return true;
}

struct Built {
    TableSpec def;
    std::uint32_t definition_page = 0;
    std::uint32_t row_count = 0;
    std::vector<std::uint32_t> data_pages;
};

bool EncodeRows(const TableSpec& def, const std::vector<std::vector<WriteValue>>& rows,
                PageFile& file, RowPacker& data, RowPacker& lval, std::string& error) {
    std::string row;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!EncodeRow(def, rows[r], file, lval, row, error)) {
            error = "table '" + def.name + "', row " + std::to_string(r + 1) + ": " + error;
            return false;
        }
        data.Add(row);
        if (file.Count() > kMaxPages) {
            error = "database larger than 2 GB";
            return false;
        }
    }
    return true;
}

std::string BuildFile(const std::vector<WriteTable>& tables, std::string& error) {
    if (!CheckTableNames(tables, error)) {
        return {};
    }
    std::vector<Built> built(tables.size() + 1);
    if (!MakeTableSpec("MSysObjects", CatalogColumns(), true, built[0].def, error)) {
        return {};
    }
    for (std::size_t t = 0; t < tables.size(); ++t) {
        if (!MakeTableSpec(tables[t].name, DeclareColumns(tables[t].columns), false,
                           built[t + 1].def, error)) {
            return {};
        }
    }
    PageFile file;
    file.AddPage(0);
    file.AddDataPage(0);  // kMapsPage
    for (Built& table : built) {
        table.definition_page = file.AddPage(kPageTableDef);
    }
    RowPacker lval(file, kLvalOwner);
    std::vector<std::vector<WriteValue>> catalog;
    catalog.push_back(CatalogRow(kCatalogPage, "MSysObjects", true));
    for (std::size_t t = 0; t < tables.size(); ++t) {
        catalog.push_back(CatalogRow(built[t + 1].definition_page, tables[t].name, false));
    }
    for (std::size_t t = 0; t < built.size(); ++t) {
        Built& table = built[t];
        const auto& rows = t == 0 ? catalog : tables[t - 1].rows;
        RowPacker data(file, table.definition_page);
        if (!EncodeRows(table.def, rows, file, data, lval, error)) {
            return {};
        }
        table.row_count = static_cast<std::uint32_t>(rows.size());
        table.data_pages = data.pages();
    }
    // Each table owns a usage map and a free-space map; the latter stays empty since
    // readers only need it to exist.
    RowPacker maps(file, 0, kMapsPage);
    std::string page;
    for (const Built& table : built) {
        const std::uint32_t usage = maps.Add(UsageMapRow(file, table.data_pages));
        const std::uint32_t free = maps.Add(UsageMapRow(file, {}));
        if (!TableDefinitionPage(table.def, table.row_count, usage, free, page, error)) {
            return {};
        }
        file.bytes.replace(std::size_t{table.definition_page} * kPageSize, kPageSize, page);
    }
    if (file.Count() > kMaxPages) {
        error = "database larger than 2 GB";
        return {};
    }
    WriteHeaderPage(file.bytes);
    return std::move(file.bytes);
}

std::string TempNameBeside(const std::filesystem::path& target) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    return target.string() + ".tmp" + std::to_string(random() % 1000000000u);
}

}  // namespace

std::string Jet4FileBytes(const std::vector<WriteTable>& tables, std::string* error) {
    std::string message;
    std::string bytes = BuildFile(tables, message);
    if (bytes.empty() && error != nullptr) {
        *error = message;
    }
    return bytes;
}

bool WriteJet4File(const std::string& path, const std::vector<WriteTable>& tables,
                   std::string* error) {
    std::string message;
    const std::string bytes = BuildFile(tables, message);
    auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    if (bytes.empty()) {
        return fail(message);
    }
    const std::filesystem::path target(path);
    const std::string temp = TempNameBeside(target);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            const int why = errno;
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return fail("cannot write " + temp +
                        (why != 0 ? ": " + std::string(std::strerror(why)) : ""));
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return fail("cannot replace " + path + ": " + ec.message());
    }
    return true;
}

}  // namespace mx::db
