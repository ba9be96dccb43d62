#include "db/bank_tables.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "core/ascii_case.h"
#include "core/read_at.h"

namespace mx::db {
namespace {

// Rows between two progress reports: often enough for a progress bar that moves
// smoothly, rarely enough to cost nothing beside reading the rows.
constexpr std::uint64_t kProgressRows = 4096;

enum class JetVersion { Jet3, Jet4, Ace, Unknown };

// The version byte of the file's header (0 Jet3, 1 Jet4, 2 and up ACE). The worker has
// checked the header already; this reads the one byte again rather than ask it.
JetVersion VersionOf(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return JetVersion::Unknown;
    unsigned char version = 0xFF;
    const std::size_t got = ReadAt(fd, &version, 1, 0x14);
    close(fd);
    if (got != 1)
        return JetVersion::Unknown;
    return version == 0 ? JetVersion::Jet3 : version == 1 ? JetVersion::Jet4 : JetVersion::Ace;
}

// The writer's column for a column the reader gives; false for types it cannot write.
bool WriteColumnOf(const Column& column, JetVersion version, WriteColumn& out) {
    out.name = column.name;
    switch (column.type) {
        case ColumnType::Bool:
            out.type = WriteType::Boolean;
            return true;
        case ColumnType::Byte:
            out.type = WriteType::Byte;
            return true;
        case ColumnType::Int:
            out.type = WriteType::Int;
            return true;
        case ColumnType::Long:
            out.type = WriteType::Long;
            return true;
        case ColumnType::Money:
            out.type = WriteType::Currency;
            return true;
        case ColumnType::Float:
            out.type = WriteType::Single;
            return true;
        case ColumnType::Double:
            out.type = WriteType::Double;
            return true;
        case ColumnType::DateTime:
            out.type = WriteType::DateTime;
            return true;
        case ColumnType::Text: {
            // Jet3 declares a text's size in bytes of its code page, a byte a character;
            // later versions two bytes a character.
            const int chars = version == JetVersion::Jet3 ? column.size : column.size / 2;
            if (chars < 1 || chars > 255)
                return false;
            out.type = WriteType::Text;
            out.text_chars = chars;
            return true;
        }
        case ColumnType::Memo:
            out.type = WriteType::Memo;
            return true;
        case ColumnType::Guid:
            out.type = WriteType::Guid;
            return true;
        case ColumnType::Binary:
            if (column.size < 1 || column.size > 255)
                return false;
            out.type = WriteType::Binary;
            out.binary_bytes = column.size;
            return true;
        case ColumnType::Ole:
            out.type = WriteType::Ole;
            return true;
        // A decimal reaches this side as a double, which cannot hold all of its digits.
        case ColumnType::Numeric:
        case ColumnType::Unreadable:
            return false;
    }
    return false;
}

void AppendWriteValue(const Value& value, std::vector<WriteValue>& out) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        out.emplace_back(*integer);
    } else if (const auto* number = std::get_if<double>(&value)) {
        out.emplace_back(*number);
    } else if (const auto* date = std::get_if<DateValue>(&value)) {
        out.emplace_back(date->days);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        out.emplace_back(std::in_place_type<std::string>, *text);
    } else {
        out.emplace_back();
    }
}

// A table as it will be read: the columns the writer can store again, and for each the
// reader's column it comes from.
struct TablePlan {
    WriteTable table;
    std::vector<std::size_t> kept;
};

NotKept FileFormatNotKept(JetVersion version) {
    return {"", "",
            version == JetVersion::Jet3  ? "a Jet3 (Access 97) file"
            : version == JetVersion::Ace ? "an ACE (Access 2007 or later) file"
                                         : "a file whose version could not be read again",
            NotKept::Kind::FileFormat};
}

DbError ReadFailure(const Connection& connection, DbErrc code, std::string_view table = {}) {
    DbError error = Failure(code, table);
    error.file = connection.File();
    error.stage = DbStage::Read;
    return error;
}

// Plans every table from its definition, naming what will not be kept; the rows the
// definitions count are added to `rows_total`.
bool PlanTables(const Connection& connection, JetVersion version, std::vector<TablePlan>& plans,
                std::vector<NotKept>& not_kept, std::uint64_t& rows_total, DbError& error) {
    for (const std::string& name : connection.TableNames()) {
        const auto definition = connection.Definition(name);
        if (!definition) {
            error = ReadFailure(
                connection, connection.IsOpen() ? DbErrc::DefinitionDamaged : DbErrc::NotConnected,
                name);
            return false;
        }
        TablePlan plan;
        plan.table.name = name;
        const std::vector<Column>& columns = definition->columns;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            WriteColumn column;
            if (WriteColumnOf(columns[i], version, column)) {
                plan.table.columns.push_back(std::move(column));
                plan.kept.push_back(i);
            } else {
                not_kept.push_back({name, columns[i].name,
                                    "a column of a type the writer cannot store",
                                    NotKept::Kind::ColumnType});
            }
        }
        if (definition->counts.indexes > 0) {
            not_kept.push_back({name, "", std::to_string(definition->counts.indexes) + " index(es)",
                                NotKept::Kind::Indexes});
        }
        plan.table.rows.reserve(definition->counts.rows);
        rows_total += definition->counts.rows;
        plans.push_back(std::move(plan));
    }
    return true;
}

// How far the reading has got over all tables, and whether the reader asked to stop.
struct ReadCount {
    std::uint64_t read = 0;
    std::uint64_t total = 0;
    bool cancelled = false;
};

// Reads the planned columns of every row of the plan's table.
bool ReadPlannedRows(const Connection& connection, TablePlan& plan, ReadCount& count,
                     const ReadProgress& progress, DbError& error) {
    WriteTable& table = plan.table;
    return connection.ScanStored(
        table.name,
        [&](const Row& row) {
            // The scan cannot be stopped part-way; a cancelled read passes over the
            // rest of the table without keeping it.
            if (count.cancelled)
                return;
            std::vector<WriteValue>& out = table.rows.emplace_back();
            out.reserve(plan.kept.size());
            for (const std::size_t i : plan.kept)
                AppendWriteValue(row[i], out);
            ++count.read;
            if (progress && count.read % kProgressRows == 0)
                count.cancelled = !progress(count.read, count.total);
        },
        error);
}

}  // namespace

bool ReadBankTables(const Connection& connection, BankTables& bank, DbError& error,
                    const ReadProgress& progress) {
    BankTables read;
    const JetVersion version = VersionOf(connection.File());
    if (version != JetVersion::Jet4)
        read.not_kept.push_back(FileFormatNotKept(version));
    std::vector<TablePlan> plans;
    ReadCount count;
    if (!PlanTables(connection, version, plans, read.not_kept, count.total, error))
        return false;
    for (TablePlan& plan : plans) {
        if (!ReadPlannedRows(connection, plan, count, progress, error))
            return false;
        if (!count.cancelled && progress)
            count.cancelled = !progress(count.read, count.total);
        if (count.cancelled) {
            error = ReadFailure(connection, DbErrc::Cancelled);
            return false;
        }
        read.tables.push_back(std::move(plan.table));
    }
    bank = std::move(read);
    return true;
}

const WriteTable* FindBankTable(const BankTables& bank, std::string_view name) {
    for (const WriteTable& table : bank.tables)
        if (SameIgnoringAsciiCase(table.name, name))
            return &table;
    return nullptr;
}

WriteTable* FindBankTable(BankTables& bank, std::string_view name) {
    return const_cast<WriteTable*>(FindBankTable(std::as_const(bank), name));
}

}  // namespace mx::db
