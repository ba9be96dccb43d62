// Random tables with a column of every type the writer stores besides the bank's own (yes/no,
// currency, single, GUID, binary, OLE) and the bank's (integers, doubles, dates, texts,
// memos), NULLs among them, written and read back exactly: by ReadBankTables through the
// worker, value for value and bit for bit, and by mdb-export, which must print the same
// file as it prints each value.
//
//   MOCKEXAM_PROPERTY_SEED=<seed> build/tests/platform/test_db --gtest_filter='ValidBanksAllTypes*'
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "db/bank_tables.h"
#include "db/jet4_writer.h"
#include "support/bank_fixture.h"
#include "support/bank_tables_compare.h"
#include "support/random_bank.h"
#include "support/write_errc_name.h"
#include "window/db_error_text.h"

namespace mx::db {
namespace {

constexpr std::uint64_t kBaseSeed = 0x7A9E500000000000u;
constexpr std::uint64_t kBanksEachRun = 12;
constexpr std::int64_t kMoneyLow = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMoneyHigh = std::numeric_limits<std::int64_t>::max();

std::string DrawBytes(test::Draws& draws, std::size_t length) {
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = static_cast<char>(draws.Below(256));
    return bytes;
}

// A length for OLE data: empty, short, and at each length where it is stored another way.
std::size_t DrawOleLength(test::Draws& draws) {
    static constexpr std::size_t kEdges[] = {1024, 1025, 4080, 4081, 4076, 4077, 8152, 8153, 12229};
    switch (draws.Below(5)) {
        case 0:
            return 0;
        case 1:
            return draws.Below(40);
        case 2:
            return draws.Pick(kEdges) - draws.Below(2);
        default:
            return draws.Below(20000);
    }
}

std::string Guid(const std::uint8_t (&bytes)[16]) {
    char text[40];
    std::snprintf(
        text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
        bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
        bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

WriteValue DrawValue(test::Draws& draws, const WriteColumn& column) {
    if (column.type != WriteType::Boolean && draws.OneIn(8))
        return {};
    switch (column.type) {
        case WriteType::Boolean:
            return std::int64_t(draws.Below(2));
        case WriteType::Byte:
            return test::DrawInteger(draws, 0, 255);
        case WriteType::Int:
            return test::DrawInteger(draws, -32768, 32767);
        case WriteType::Long:
            return test::DrawInteger(draws, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
        case WriteType::Currency:
            return test::DrawInteger(draws, kMoneyLow, kMoneyHigh);
        case WriteType::Single: {
            static const float kEdges[] = {0.0f,
                                           -0.0f,
                                           1.0f,
                                           0.1f,
                                           -1.5f,
                                           std::numeric_limits<float>::max(),
                                           std::numeric_limits<float>::lowest(),
                                           std::numeric_limits<float>::min(),
                                           std::numeric_limits<float>::denorm_min(),
                                           3.4e37f};
            if (draws.OneIn(3))
                return static_cast<double>(draws.Pick(kEdges));
            const auto bits = static_cast<std::uint32_t>(draws.Below(0x100000000u));
            const float f = std::bit_cast<float>(bits);
            return std::isfinite(f) ? static_cast<double>(f) : 2.5;
        }
        case WriteType::Double: {
            const auto bits =
                static_cast<std::uint64_t>(draws.Below(kMoneyHigh)) << 1 | draws.Below(2);
            const double d = std::bit_cast<double>(bits);
            return std::isfinite(d) ? d : 0.5;
        }
        case WriteType::DateTime:
            return static_cast<double>(draws.Between(-657434, 2958465)) +
                   static_cast<double>(draws.Below(86400)) / 86400.0;
        case WriteType::Guid: {
            std::uint8_t bytes[16];
            for (std::uint8_t& b : bytes)
                b = static_cast<std::uint8_t>(draws.OneIn(4) ? 0xFF : draws.Below(256));
            return Guid(bytes);
        }
        case WriteType::Binary:
            return DrawBytes(draws,
                             draws.OneIn(4)
                                 ? static_cast<std::size_t>(column.binary_bytes)
                                 : draws.Below(static_cast<std::size_t>(column.binary_bytes) + 1));
        case WriteType::Ole:
            return DrawBytes(draws, DrawOleLength(draws));
        case WriteType::Text:
            return test::DrawText(
                draws, test::DrawTextLength(draws, static_cast<std::size_t>(column.text_chars)));
        case WriteType::Memo:
            return test::DrawText(draws, draws.Below(3000));
    }
    return {};
}

// A table of a few columns of random types in random order, and rows to fill it.
WriteTable DrawTable(test::Draws& draws, std::size_t number) {
    static constexpr WriteType kTypes[] = {
        WriteType::Boolean, WriteType::Currency, WriteType::Single,   WriteType::Guid,
        WriteType::Binary,  WriteType::Ole,      WriteType::Byte,     WriteType::Int,
        WriteType::Long,    WriteType::Double,   WriteType::DateTime, WriteType::Text,
        WriteType::Memo};
    WriteTable table;
    table.name = "t" + std::to_string(number);
    const std::size_t columns = 1 + draws.Below(12);
    for (std::size_t c = 0; c < columns; ++c) {
        WriteColumn column{"c" + std::to_string(c), draws.Pick(kTypes)};
        column.text_chars = static_cast<int>(1 + draws.Below(255));
        column.binary_bytes = static_cast<int>(1 + draws.Below(255));
        table.columns.push_back(column);
    }
    // Rows stay under the longest a page takes: at most one OLE value long enough to leave it.
    const std::size_t rows = draws.OneIn(5) ? 0 : draws.Below(60);
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<WriteValue> row;
        std::size_t in_row = 0;
        for (const WriteColumn& column : table.columns) {
            WriteValue value = DrawValue(draws, column);
            if (const auto* text = std::get_if<std::string>(&value)) {
                const std::size_t bytes = column.type == WriteType::Ole
                                              ? std::min<std::size_t>(text->size(), 1036)
                                          : column.type == WriteType::Memo ? 12
                                                                           : text->size() * 2;
                if (in_row + bytes > 2800)
                    value = WriteValue{};
                else
                    in_row += bytes;
            }
            row.push_back(std::move(value));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

// What ReadBankTables gives back for the values written: the same, but a yes/no column's
// NULL reads as no.
std::vector<WriteTable> AsReadBack(std::vector<WriteTable> tables) {
    for (WriteTable& table : tables) {
        for (auto& row : table.rows) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (table.columns[c].type == WriteType::Boolean &&
                    std::holds_alternative<std::monostate>(row[c]))
                    row[c] = std::int64_t{0};
            }
        }
    }
    return tables;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

// mdb-export's form of a currency amount: the ten-thousandths as a decimal with four places.
std::string MoneyText(std::int64_t units) {
    const bool negative = units < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string fraction = std::to_string(magnitude % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
}

// What mdb-export prints for the written value of the new types; false where its form is
// not that of the value alone (floats and texts are checked through ReadBankTables).
bool PrintedForm(const WriteValue& value, const WriteColumn& column, test::CsvCell& cell) {
    if (column.type == WriteType::Boolean) {
        const auto* yes = std::get_if<std::int64_t>(&value);
        cell = test::Plain(yes != nullptr && *yes != 0 ? "1" : "0");
        return true;
    }
    if (std::holds_alternative<std::monostate>(value)) {
        cell = test::Plain(test::kExportNull);
        return true;
    }
    switch (column.type) {
        case WriteType::Currency:
            cell = test::Plain(MoneyText(std::get<std::int64_t>(value)));
            return true;
        // With -b hex, mdb-export prints a GUID's text in hex as well; libmdb 1.0.0 writes
        // the same digits in the same order, without the dash before the last twelve.
        case WriteType::Guid: {
            std::string text = std::get<std::string>(value);
            text.erase(24, 1);
            cell = test::Quoted(Hex(text));
            return true;
        }
        // libmdb 1.0.0 ends binary data at its first zero byte (C strings), and prints no
        // bytes as NULL.
        case WriteType::Binary: {
            const std::string& bytes = std::get<std::string>(value);
            const std::string shown = bytes.substr(0, bytes.find('\0'));
            cell = shown.empty() ? test::Plain(test::kExportNull) : test::Quoted(Hex(shown));
            return true;
        }
        case WriteType::Ole:
            cell = test::Quoted(Hex(std::get<std::string>(value)));
            return true;
        default:
            return false;
    }
}

void CheckBank(std::uint64_t seed) {
    test::Draws draws(seed);
    std::vector<WriteTable> tables;
    const std::size_t count = 1 + draws.Below(4);
    for (std::size_t t = 0; t < count; ++t)
        tables.push_back(DrawTable(draws, t));
    const std::string path = test::MakeTempDir() + "/all.mdb";
    WriteError write_error;
    ASSERT_TRUE(WriteJet4File(path, tables, &write_error))
        << "seed " << seed << ": " << test::WriteErrcName(write_error.code) << " in "
        << write_error.table << " row " << write_error.row << " column " << write_error.column;

    Connection connection;
    ASSERT_TRUE(connection.Connect(path, ""))
        << "seed " << seed << ": " << ChineseText(connection.LastFailure());
    BankTables bank;
    DbError error;
    ASSERT_TRUE(ReadBankTables(connection, bank, error))
        << "seed " << seed << ": " << ChineseText(error);
    EXPECT_EQ(bank.not_kept.size(), 0u) << "seed " << seed;
    int shown = 0;
    for (const std::string& difference : test::BankDifferences(AsReadBack(tables), bank.tables)) {
        if (shown++ < 6)
            ADD_FAILURE() << "seed " << seed << ", read back by the worker: " << difference;
    }

    for (const WriteTable& table : tables) {
        std::string errors;
        std::vector<test::CsvRow> printed = test::ExportedTable(path, table.name, {}, errors);
        EXPECT_EQ(errors, "") << "seed " << seed << ", mdb-export " << table.name;
        ASSERT_EQ(printed.size(), table.rows.size() + 1) << "seed " << seed << " " << table.name;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            ASSERT_EQ(printed[r + 1].size(), table.columns.size());
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                test::CsvCell expected;
                if (PrintedForm(table.rows[r][c], table.columns[c], expected) &&
                    !(printed[r + 1][c] == expected) && shown++ < 12)
                    ADD_FAILURE() << "seed " << seed << ", mdb-export " << table.name << " row "
                                  << r << " " << test::ColumnText(table.columns[c]) << ": printed "
                                  << printed[r + 1][c] << ", expected " << expected;
            }
        }
    }
}

TEST(ValidBanksAllTypes, EveryRandomTableReadsBackExactly) {
    const char* replay = std::getenv("MOCKEXAM_PROPERTY_SEED");
    if (replay != nullptr && *replay != '\0') {
        CheckBank(std::strtoull(replay, nullptr, 0));
        return;
    }
    for (std::uint64_t n = 0; n < kBanksEachRun; ++n)
        CheckBank(kBaseSeed + n);
}

// The edges of each new type, each for certain rather than by chance.
TEST(ValidBanksAllTypes, EdgesReadBackExactly) {
    WriteTable table{"edges",
                     {{"b", WriteType::Boolean},
                      {"m", WriteType::Currency},
                      {"s", WriteType::Single},
                      {"g", WriteType::Guid},
                      {"bin", WriteType::Binary, 255, 16},
                      {"o", WriteType::Ole}},
                     {}};
    const double float_max = static_cast<double>(std::numeric_limits<float>::max());
    table.rows = {
        {std::int64_t{1}, kMoneyHigh, float_max,
         std::string("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"), std::string(16, '\xFF'),
         std::string()},
        {std::int64_t{0}, kMoneyLow, -float_max,
         std::string("{00000000-0000-0000-0000-000000000000}"), std::string(),
         std::string(1024, '\0')},
        {{}, {}, {}, {}, {}, {}},
        {std::int64_t{1}, std::int64_t{-1},
         static_cast<double>(std::numeric_limits<float>::denorm_min()),
         std::string("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"), std::string("\0", 1),
         std::string(1025, 'x')},
        {std::int64_t{1}, std::int64_t{1}, -0.0,
         std::string("{12345678-9ABC-DEF0-1234-56789ABCDEF0}"), std::string("\xFF\xFE", 2),
         std::string(4081, '\x7F')},
        {std::int64_t{0},
         std::int64_t{0},
         static_cast<double>(0.1f),
         {},
         {},
         std::string(20000, '\xFE')},
    };
    const std::string path = test::WriteTempBank({table});
    Connection connection;
    ASSERT_TRUE(connection.Connect(path, "")) << ChineseText(connection.LastFailure());
    BankTables bank;
    DbError error;
    ASSERT_TRUE(ReadBankTables(connection, bank, error)) << ChineseText(error);
    EXPECT_EQ(test::BankDifferences(AsReadBack({table}), bank.tables), std::vector<std::string>{});
    std::string errors;
    const auto printed = test::ExportedTable(path, "edges", {}, errors);
    EXPECT_EQ(errors, "");
    ASSERT_EQ(printed.size(), table.rows.size() + 1);
    EXPECT_EQ(printed[1][1], test::Plain("922337203685477.5807"));
    EXPECT_EQ(printed[2][1], test::Plain("-922337203685477.5808"));
}

}  // namespace
}  // namespace mx::db
