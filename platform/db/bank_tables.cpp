#include "db/bank_tables.h"

#include <utility>

#include "core/ascii_case.h"

namespace mx::db {
namespace {

// The writer's type for a column the reader gives; false for types it cannot write.
bool WriteTypeOf(const Column& column, WriteColumn& out) {
    out.name = column.name;
    switch (column.type) {
        case ColumnType::Byte:
            out.type = WriteType::Byte;
            return true;
        case ColumnType::Int:
            out.type = WriteType::Int;
            return true;
        case ColumnType::Long:
            out.type = WriteType::Long;
            return true;
        case ColumnType::Double:
            out.type = WriteType::Double;
            return true;
        case ColumnType::DateTime:
            out.type = WriteType::DateTime;
            return true;
        case ColumnType::Text:
            out.type = WriteType::Text;
            out.text_chars = column.size / 2 > 0 ? column.size / 2 : 255;
            return true;
        case ColumnType::Memo:
            out.type = WriteType::Memo;
            return true;
        default:
            return false;
    }
}

WriteValue WriteValueOf(const Value& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    if (const auto* date = std::get_if<DateValue>(&value))
        return date->days;
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return std::monostate{};
}

}  // namespace

bool ReadBankTables(const Connection& connection, BankTables& bank, DbError& error,
                    const ReadProgress& progress) {
    BankTables read;
    std::uint64_t rows_read = 0;
    for (const std::string& name : connection.TableNames()) {
        const auto columns = connection.TableColumns(name);
        if (!columns)
            continue;
        WriteTable table;
        table.name = name;
        std::vector<std::size_t> kept;  // the reader's column of each written column
        for (std::size_t i = 0; i < columns->size(); ++i) {
            WriteColumn column;
            if (WriteTypeOf((*columns)[i], column)) {
                table.columns.push_back(column);
                kept.push_back(i);
            } else {
                read.not_kept.push_back({name, (*columns)[i].name,
                                         "a column of a type the writer cannot store",
                                         NotKept::Kind::ColumnType});
            }
        }
        const bool scanned = connection.Scan(
            name,
            [&](const Row& row) {
                std::vector<WriteValue> out;
                out.reserve(kept.size());
                for (const std::size_t i : kept)
                    out.push_back(WriteValueOf(row[i]));
                table.rows.push_back(std::move(out));
                ++rows_read;
                if (progress)
                    progress(rows_read);
            },
            error);
        if (!scanned)
            return false;
        read.tables.push_back(std::move(table));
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
