// The Jet4 writer's refusals (values that do not fit, rows too long for a page, bad names)
// and its file handling: nothing is written on failure, an existing file is replaced whole.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bank_fixture.h"
#include "db/jet4_encoding.h"
#include "db/jet4_writer.h"
#include "writer_support.h"

namespace mx::test {
namespace {

using namespace std::string_literals;
using db::WriteColumn;
using db::WriteTable;
using db::WriteType;
using db::WriteValue;

WriteTable OneColumn(WriteColumn column, std::vector<WriteValue> values) {
    WriteTable table{"t", {std::move(column)}, {}};
    for (WriteValue& value : values) {
        table.rows.push_back({std::move(value)});
    }
    return table;
}

std::vector<WriteColumn> TextColumns(int count, int chars) {
    std::vector<WriteColumn> columns;
    for (int i = 0; i < count; ++i) {
        columns.push_back({"c" + std::to_string(i), WriteType::Text, chars});
    }
    return columns;
}

// Eight text(255) columns: 23 bytes of row structure, so 4037 bytes of text fit the
// 4060-byte row limit: seven full columns (3570 bytes) and 233 characters more.
WriteTable WideRow(int last_chars) {
    std::vector<WriteValue> row(8, WriteValue{std::string(255, 'a')});
    row[7] = std::string(static_cast<std::size_t>(last_chars), 'b');
    return WriteTable{"wide", TextColumns(8, 255), {row}};
}

struct BadInput {
    std::string label;
    std::vector<WriteTable> tables;
    std::string message_part;
};

std::vector<BadInput> BadInputs() {
    std::vector<WriteColumn> too_many(256, {"c", WriteType::Long});
    for (std::size_t i = 0; i < too_many.size(); ++i) {
        too_many[i].name = "c" + std::to_string(i);
    }
    return {
        {"byte above 255",
         {OneColumn({"v", WriteType::Byte}, {std::int64_t{256}})},
         "out of range"},
        {"negative byte", {OneColumn({"v", WriteType::Byte}, {std::int64_t{-1}})}, "out of range"},
        {"int overflow", {OneColumn({"v", WriteType::Int}, {std::int64_t{32768}})}, "out of range"},
        {"long overflow",
         {OneColumn({"v", WriteType::Long}, {std::int64_t{2147483648}})},
         "out of range"},
        {"double for long", {OneColumn({"v", WriteType::Long}, {1.5})}, "expects an integer"},
        {"text for long",
         {OneColumn({"v", WriteType::Long}, {std::string("1")})},
         "expects an integer"},
        {"text for date",
         {OneColumn({"v", WriteType::DateTime}, {std::string("x")})},
         "expects a number"},
        {"number for text",
         {OneColumn({"v", WriteType::Text, 5}, {std::int64_t{1}})},
         "expects text"},
        {"NaN double", {OneColumn({"v", WriteType::Double}, {std::nan("")})}, "NaN"},
        {"text over its size",
         {OneColumn({"v", WriteType::Text, 3}, {std::string("四个汉字")})},
         "exceeds the size 3"},
        {"surrogate pair counts twice",
         {OneColumn({"v", WriteType::Text, 2}, {std::string("a😀")})},
         "exceeds the size 2"},
        {"invalid UTF-8", {OneColumn({"v", WriteType::Memo}, {std::string("\xFF")})}, "UTF-8"},
        {"row too long for a page", {WideRow(234)}, "too long for a page"},
        {"too few values",
         {WriteTable{"t", TextColumns(2, 5), {{std::string("a")}}}},
         "1 values for 2"},
        {"text size 0", {OneColumn({"v", WriteType::Text, 0}, {})}, "size of 1 to 255"},
        {"text size 256", {OneColumn({"v", WriteType::Text, 256}, {})}, "size of 1 to 255"},
        {"no columns", {WriteTable{"t", {}, {}}}, "1 to 255 columns"},
        {"256 columns", {WriteTable{"t", too_many, {}}}, "1 to 255 columns"},
        {"empty table name", {WriteTable{"", {{"a"}}, {}}}, "empty name"},
        {"empty column name", {WriteTable{"t", {{""}}, {}}}, "empty name"},
        {"long table name", {WriteTable{std::string(65, 'n'), {{"a"}}, {}}}, "longer than 64"},
        {"duplicate column", {WriteTable{"t", {{"Id"}, {"ID"}}, {}}}, "duplicate column"},
        {"duplicate table",
         {WriteTable{"shiti", {{"a"}}, {}}, WriteTable{"SHITI", {{"a"}}, {}}},
         "duplicate or reserved"},
        {"catalog name", {WriteTable{"msysobjects", {{"a"}}, {}}}, "duplicate or reserved"},
    };
}

TEST(Jet4WriterErrors, BadInputIsRefusedAndNothingIsWritten) {
    for (const BadInput& bad : BadInputs()) {
        SCOPED_TRACE(bad.label);
        std::string error;
        EXPECT_EQ(db::Jet4FileBytes(bad.tables, &error), "");
        EXPECT_NE(error.find(bad.message_part), std::string::npos) << error;
        const std::string dir = MakeTempDir();
        error.clear();
        EXPECT_FALSE(db::WriteJet4File(dir + "/data.mdb", bad.tables, &error));
        EXPECT_NE(error.find(bad.message_part), std::string::npos) << error;
        EXPECT_TRUE(std::filesystem::is_empty(dir));
    }
}

TEST(Jet4WriterErrors, MessageNamesTableRowAndColumn) {
    WriteTable table{"shiti", {{"id"}, {"type", WriteType::Int}}, {}};
    table.rows.push_back({std::int64_t{1}, std::int64_t{0}});
    table.rows.push_back({std::int64_t{2}, std::int64_t{99999}});
    std::string error;
    EXPECT_EQ(db::Jet4FileBytes({table}, &error), "");
    EXPECT_EQ(error, "table 'shiti', row 2: column 'type': value 99999 out of range -32768..32767");
}

TEST(Jet4WriterErrors, WidestRowThatFitsIsWritten) {
    const std::string path = WriteTempBank({WideRow(233)});
    const std::vector<CsvRow> rows = MdbExport(path, "wide");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][7], Quoted(std::string(233, 'b')));
}

// Memo values that would overflow the row move to long-value pages instead.
TEST(Jet4WriterErrors, ManyMediumMemosMoveOutOfTheRow) {
    std::vector<WriteColumn> columns;
    std::vector<WriteValue> row;
    for (int i = 0; i < 12; ++i) {
        columns.push_back({"m" + std::to_string(i), WriteType::Memo});
        row.push_back(std::string(500, static_cast<char>('a' + i)));
    }
    const std::vector<CsvRow> rows =
        MdbExport(WriteTempBank({WriteTable{"memos", columns, {row, row}}}), "memos");
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(rows[2][i], Quoted(std::string(500, static_cast<char>('a' + i))));
    }
}

TEST(Jet4WriterFile, ReplacesAnExistingFileAndLeavesNoTemporary) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/data.mdb";
    std::ofstream(path) << "old contents";
    const std::vector<WriteTable> tables = {ConfigTable("km1", 0.0, "新")};
    std::string error;
    ASSERT_TRUE(db::WriteJet4File(path, tables, &error)) << error;
    EXPECT_TRUE(ReadFile(path) == db::Jet4FileBytes(tables));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"data.mdb"});
}

TEST(Jet4WriterFile, FailureLeavesAnExistingFileUntouched) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/data.mdb";
    std::ofstream(path) << "old contents";
    std::string error;
    EXPECT_FALSE(
        db::WriteJet4File(path, {OneColumn({"v", WriteType::Byte}, {std::int64_t{300}})}, &error));
    EXPECT_EQ(ReadFile(path), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(Jet4WriterFile, MissingFolderFails) {
    std::string error;
    EXPECT_FALSE(db::WriteJet4File(MakeTempDir() + "/no/such/data.mdb",
                                   {ConfigTable("km1", 0.0, "x")}, &error));
    EXPECT_NE(error, "");
}

TEST(Jet4WriterFile, HeaderPageCarriesMagicVersionAndMaskedBlock) {
    std::string bytes = db::Jet4FileBytes({ConfigTable("km1", 0.0, "x")});
    ASSERT_GE(bytes.size(), 4 * db::jet4::kPageSize);
    EXPECT_EQ(bytes.size() % db::jet4::kPageSize, 0u);
    EXPECT_EQ(bytes.substr(0, 20), std::string("\0\x01\0\0Standard Jet DB\0", 20));
    EXPECT_EQ(db::jet4::GetU32(bytes, 0x14), 1u);
    db::jet4::Rc4(std::string_view("\xC7\xDA\x39\x6B", 4), bytes.data() + 0x18, 128);
    EXPECT_EQ(db::jet4::GetU16(bytes, 0x3C), 1252);
    EXPECT_EQ(db::jet4::GetU32(bytes, 0x3E), 0u);  // a database key would encrypt every page
    EXPECT_EQ(bytes.substr(0x42, 40), std::string(40, '\0'));
    EXPECT_EQ(db::jet4::GetU16(bytes, 0x6E), 0x0409);
    EXPECT_EQ(bytes[2 * db::jet4::kPageSize], '\x02');  // the catalog's definition
}

TEST(Jet4WriterEncoding, Utf8BecomesUcs2LittleEndian) {
    const struct {
        std::string utf8;
        bool ok;
        std::string ucs2;
    } cases[] = {
        {"", true, ""},
        {"A", true, std::string("A\0", 2)},
        {"é", true, "\xE9\x00"s},
        {"中", true, "\x2D\x4E"s},
        {"😀", true, "\x3D\xD8\x00\xDE"s},
        {"\xF4\x8F\xBF\xBF", true, "\xFF\xDB\xFF\xDF"s},  // U+10FFFF
        {"\xFF", false, ""},
        {"\xC3", false, ""},              // truncated
        {"\xE4\xB8", false, ""},          // truncated
        {"\xC0\x80", false, ""},          // overlong
        {"\xED\xA0\x80", false, ""},      // an encoded surrogate
        {"\xF4\x90\x80\x80", false, ""},  // beyond U+10FFFF
        {"a\x80", false, ""},             // stray continuation byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::string out;
        EXPECT_EQ(db::jet4::Utf8ToUcs2Le(c.utf8, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.ucs2);
        }
    }
}

}  // namespace
}  // namespace mx::test
