// Files written by the Jet4 writer, read back through libmdb's C API: column metadata,
// exact stored numbers (dates outside what mdb-export prints), NULL flags from the row's
// own bitmap, raw UCS-2 text, memo data of a megabyte and a table with a type-1 usage map.
// clang-format off
#include <glib.h>
#include <mdbtools.h>
// clang-format on

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "db/jet4_writer.h"
#include "support/bank_fixture.h"
#include "writer_support.h"

namespace mx::test {
namespace {

using db::WriteTable;
using db::WriteType;
using db::WriteValue;

struct LibmdbCell {
    bool null = true;
    std::string text;  // as libmdb converts it (UTF-8)
    std::string raw;   // the stored bytes of a fixed or text value
};

struct LibmdbColumn {
    std::string name;
    int type = 0;
    int size = 0;
    bool fixed = false;
};

struct LibmdbTable {
    bool opened = false;
    unsigned stored_row_count = 0;
    int usage_map_type = -1;
    std::size_t usage_map_size = 0;
    std::vector<LibmdbColumn> columns;
    std::vector<std::vector<LibmdbCell>> rows;
};

// Opens the file, finds the table by name in the catalog and binds every column to its own buffer
// before fetching. Any failed step leaves `opened` false and the other fields at their defaults.
// Callers with large memo values pass a bigger `bind_size`, because the bound buffer caps how much
// converted text each cell gets.
LibmdbTable ReadWithLibmdb(const std::string& path, const std::string& name,
                           std::size_t bind_size = MDB_BIND_SIZE) {
    LibmdbTable result;
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (mdb == nullptr) {
        return result;
    }
    // Set before any column is bound, so every buffer and libmdb's copy into it use the same
    // limit.
    mdb_set_bind_size(mdb, bind_size);
    MdbTableDef* table = nullptr;
    MdbCatalogEntry* entry = nullptr;
    if (mdb_read_catalog(mdb, MDB_TABLE) != nullptr &&
        (entry = mdb_get_catalogentry_by_name(mdb, name.c_str())) != nullptr &&
        (table = mdb_read_table(entry)) != nullptr && mdb_read_columns(table) != nullptr) {
        result.opened = true;
        result.stored_row_count = table->num_rows;
        result.usage_map_size = table->map_sz;
        // The first byte of the usage map is its type, which the tests expect to be 0 for a small
        // table and 1 for a large one. An empty map is reported as -1.
        result.usage_map_type = table->map_sz > 0 ? table->usage_map[0] : -1;
        const std::size_t count = table->num_cols;
        // One byte beyond the bind size leaves room for a terminator after a value that fills the
        // buffer.
        std::vector<std::vector<char>> buffers(count, std::vector<char>(bind_size + 1));
        std::vector<int> lengths(count);
        std::vector<MdbColumn*> columns(count);
        for (std::size_t c = 0; c < count; ++c) {
            columns[c] = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            result.columns.push_back({columns[c]->name, columns[c]->col_type, columns[c]->col_size,
                                      columns[c]->is_fixed != 0});
            // mdb_bind_column numbers columns from 1, so vector index c binds column c + 1.
            mdb_bind_column(table, static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
        }
        std::vector<MdbField> fields(count);
        mdb_rewind_table(table);
        while (mdb_fetch_row(table) != 0) {
            std::vector<LibmdbCell> row(count);
            for (std::size_t c = 0; c < count; ++c) {
                row[c].text.assign(buffers[c].data(), static_cast<std::size_t>(lengths[c]));
                // Raw bytes are sliced from the page buffer at the value's offset and length for
                // the row just fetched. Memo cells are skipped and carry their text only through
                // the bound buffer.
                if (columns[c]->col_type != MDB_MEMO) {
                    row[c].raw.assign(
                        reinterpret_cast<const char*>(mdb->pg_buf) + columns[c]->cur_value_start,
                        static_cast<std::size_t>(columns[c]->cur_value_len));
                }
            }
            // The fetch does not expose the row's null bitmap. The row is therefore located again
            // and cracked. cur_row has already moved past the fetched row, hence the -1.
            int start = 0;
            std::size_t length = 0;
            mdb_find_row(mdb, static_cast<int>(table->cur_row) - 1, &start, &length);
            const int cracked = mdb_crack_row(table, start & 0x1FFF, length, fields.data());
            // Only the fields that mdb_crack_row returns update `null`. Any cell it does not
            // report keeps the default `true`.
            for (int f = 0; f < cracked; ++f) {
                row[static_cast<std::size_t>(fields[static_cast<std::size_t>(f)].colnum)].null =
                    fields[static_cast<std::size_t>(f)].is_null != 0;
            }
            result.rows.push_back(std::move(row));
        }
        mdb_free_tabledef(table);
    }
    mdb_close(mdb);
    return result;
}

// Assembles little-endian bytes into an integer. For sizes 2 to 7 with the top bit set, the bits
// above are filled with ones. For example, "\x00\x80" gives 0x8000, which becomes -32768. A single
// byte is never sign-extended, so "\xFF" gives 255. Eight bytes are cast as they are.
std::int64_t RawInteger(const std::string& raw) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        bits |= std::uint64_t{static_cast<unsigned char>(raw[i])} << (8 * i);
    }
    if (raw.size() < 8 && (bits >> (8 * raw.size() - 1)) != 0 && raw.size() > 1) {
        bits |= ~std::uint64_t{0} << (8 * raw.size());  // sign-extend int and long
    }
    return static_cast<std::int64_t>(bits);
}

// Records a failure unless exactly 8 bytes were stored, and copies at most 8. A short or empty
// value leaves the rest of `value` zero instead of reading past the string.
double RawDouble(const std::string& raw) {
    double value = 0;
    EXPECT_EQ(raw.size(), sizeof value);
    std::memcpy(&value, raw.data(), std::min(raw.size(), sizeof value));
    return value;
}

// Covers every writer type at its limits: byte 255, int ±32767/-32768, both long extremes, and
// doubles and dates compared bit for bit. Row 2 is all null and row 3 mixes nulls with values.
TEST(Jet4WriterLibmdb, ColumnsValuesAndNullsAreStoredExactly) {
    const std::int64_t long_min = std::numeric_limits<std::int32_t>::min();
    WriteTable table{"all",
                     {{"b", WriteType::Byte},
                      {"i", WriteType::Int},
                      {"l", WriteType::Long},
                      {"d", WriteType::Double},
                      {"dt", WriteType::DateTime},
                      {"t", WriteType::Text, 30},
                      {"m", WriteType::Memo}},
                     {}};
    const std::vector<std::vector<WriteValue>> rows = {
        {std::int64_t{255}, std::int64_t{-32768}, long_min, -0.1, -693593.5,
         std::string("考试标题"), std::string("备注")},
        {std::int64_t{0}, std::int64_t{32767}, std::int64_t{2147483647}, 1e300, 2958465.999988426,
         std::string(""), std::string("")},
        {{}, {}, {}, {}, {}, {}, {}},
        {std::int64_t{1}, {}, std::int64_t{-5}, {}, 45000.75, {}, std::string("x")},
    };
    table.rows = rows;
    const LibmdbTable read = ReadWithLibmdb(WriteTempBank({table}), "all");
    ASSERT_TRUE(read.opened);
    // Text of 30 characters reports size 60, two bytes per UCS-2 character. Memo reports size 0
    // and is not fixed.
    const std::vector<LibmdbColumn> want_columns = {
        {"b", MDB_BYTE, 1, true},   {"i", MDB_INT, 2, true},       {"l", MDB_LONGINT, 4, true},
        {"d", MDB_DOUBLE, 8, true}, {"dt", MDB_DATETIME, 8, true}, {"t", MDB_TEXT, 60, false},
        {"m", MDB_MEMO, 0, false}};
    ASSERT_EQ(read.columns.size(), want_columns.size());
    for (std::size_t c = 0; c < want_columns.size(); ++c) {
        SCOPED_TRACE(want_columns[c].name);
        EXPECT_EQ(read.columns[c].name, want_columns[c].name);
        EXPECT_EQ(read.columns[c].type, want_columns[c].type);
        EXPECT_EQ(read.columns[c].size, want_columns[c].size);
        EXPECT_EQ(read.columns[c].fixed, want_columns[c].fixed);
    }
    // The header's row count and the rows actually fetched are checked separately, so each could
    // fail on its own.
    EXPECT_EQ(read.stored_row_count, rows.size());
    ASSERT_EQ(read.rows.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < want_columns.size(); ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + want_columns[c].name);
            const WriteValue& want = rows[r][c];
            const LibmdbCell& got = read.rows[r][c];
            // A cell is null exactly when the written value is monostate. The empty strings in row
            // 1 must read back as non-null.
            EXPECT_EQ(got.null, std::holds_alternative<std::monostate>(want));
            if (const auto* integer = std::get_if<std::int64_t>(&want)) {
                // Column 0 is the byte column, so its single raw byte is read unsigned. .at(0)
                // fails loudly if no bytes were captured.
                EXPECT_EQ(c == 0 ? std::int64_t{static_cast<unsigned char>(got.raw.at(0))}
                                 : RawInteger(got.raw),
                          *integer);
            } else if (const auto* number = std::get_if<double>(&want)) {
                // Exact equality holds because the stored bytes are reinterpreted, with no text
                // formatting in between.
                EXPECT_EQ(RawDouble(got.raw), *number);
            } else if (const auto* text = std::get_if<std::string>(&want)) {
                // Text and memo are compared after libmdb's UTF-8 conversion. Memo has no raw
                // bytes to compare.
                EXPECT_EQ(got.text, *text);
            }
        }
    }
}

// Expected bytes follow UTF-16LE: 'a' is 61 00, U+1F600 is the surrogate pair D83D DE00 stored as
// 3D D8 00 DE, and 中 U+4E2D is 2D 4E. That makes eight bytes, with the pair kept rather than
// dropped.
TEST(Jet4WriterLibmdb, TextIsStoredAsUcs2WithSurrogatePairs) {
    WriteTable table{"u", {{"t", WriteType::Text, 10}}, {{std::string("a😀中")}}};
    const LibmdbTable read = ReadWithLibmdb(WriteTempBank({table}), "u");
    ASSERT_TRUE(read.opened);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0][0].raw, std::string("a\0\x3D\xD8\x00\xDE\x2D\x4E", 8));
}

TEST(Jet4WriterLibmdb, MegabyteMemoReadsBackWhole) {
    std::string big;
    // Appends numbered paragraphs until the string reaches at least 1u << 20 = 1,048,576 bytes.
    for (int i = 0; big.size() < (1u << 20); ++i) {
        big += "第" + std::to_string(i) + "段：long memo text.\n";
    }
    WriteTable table{"memo",
                     {{"n", WriteType::Long}, {"m", WriteType::Memo}},
                     {{std::int64_t{1}, big}, {std::int64_t{2}, std::string("after")}}};
    // A 4 MiB bind buffer holds the whole converted memo, so the comparison sees no truncation.
    const std::size_t bind_size = 4u << 20;
    const LibmdbTable read = ReadWithLibmdb(WriteTempBank({table}), "memo", bind_size);
    ASSERT_TRUE(read.opened);
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0][1].text.size(), big.size());
    // EXPECT_TRUE on == avoids printing two megabyte strings when the check fails.
    EXPECT_TRUE(read.rows[0][1].text == big);
    EXPECT_EQ(read.rows[1][1].text, "after");
    // The row after the large memo must still read correctly, checked through both its memo text
    // and its long value.
    EXPECT_EQ(RawInteger(read.rows[1][0].raw), 2);
}

// Three groups of three generated questions give 9 rows. That fits an inline map, and the
// usage-map row is 69 bytes.
TEST(Jet4WriterLibmdb, SmallTableHasAType0UsageMap) {
    const LibmdbTable read =
        ReadWithLibmdb(WriteTempBank({ShitiTable(GeneratedQuestions({3, 3, 3}))}), "shiti");
    ASSERT_TRUE(read.opened);
    EXPECT_EQ(read.usage_map_type, 0);
    EXPECT_EQ(read.usage_map_size, 69u);
    EXPECT_EQ(read.rows.size(), 9u);
}

// LargeBankPath writes the 200000-row file once per program. Each row must match its generator: n
// = i, v = i * 7 - 100000, and s null on every tenth row, otherwise "r" followed by i % 1000. The
// loop stops at the first differing row, so one fault reports once instead of thousands of times.
TEST(Jet4WriterLibmdb, LargeTableHasAType1UsageMapAndEveryRow) {
    const LibmdbTable read = ReadWithLibmdb(LargeBankPath(), "big");
    ASSERT_TRUE(read.opened);
    EXPECT_EQ(read.usage_map_type, 1);
    EXPECT_EQ(read.stored_row_count, static_cast<unsigned>(kLargeRowCount));
    ASSERT_EQ(read.rows.size(), static_cast<std::size_t>(kLargeRowCount));
    for (int i = 0; i < kLargeRowCount; ++i) {
        const auto& row = read.rows[static_cast<std::size_t>(i)];
        const bool ok = RawInteger(row[0].raw) == i && RawInteger(row[1].raw) == LargeRowValue(i) &&
                        row[2].null == (i % 10 == 0) &&
                        (row[2].null || row[2].text == "r" + std::to_string(i % 1000));
        if (!ok) {
            ADD_FAILURE() << "row " << i << " differs";
            break;
        }
    }
}

// Reads the catalog directly and sorts each entry by mdb_is_system_table. The user tables must
// appear in catalog order, and MSysObjects must be the only system entry.
TEST(Jet4WriterLibmdb, CatalogMarksOnlyMSysObjectsAsSystemTable) {
    const std::string path = WriteTempBank({ConfigTable("km1", 1.0, "t"), ShitiTable({})});
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    ASSERT_NE(mdb, nullptr);
    ASSERT_NE(mdb_read_catalog(mdb, MDB_TABLE), nullptr);
    std::vector<std::string> user;
    std::vector<std::string> system;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        (mdb_is_system_table(entry) ? system : user).push_back(entry->object_name);
    }
    mdb_close(mdb);
    EXPECT_EQ(user, (std::vector<std::string>{"config", "shiti"}));
    EXPECT_EQ(system, (std::vector<std::string>{"MSysObjects"}));
}

}  // namespace
}  // namespace mx::test
