// The Jet4 writer's refusals (values that do not fit, rows too long for a page, bad names)
// and its file handling: nothing is written on failure, an existing file is replaced whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "db/jet4_encoding.h"
#include "db/jet4_writer.h"
#include "support/bank_fixture.h"
#include "support/write_errc_name.h"
#include "writer_support.h"

namespace mx::test {
namespace {

using namespace std::string_literals;
using db::WriteColumn;
using db::WriteTable;
using db::WriteType;
using db::WriteValue;

// Wraps one column into a table named "t" and makes each value its own single-value row. An empty
// list gives a table with no rows, so only the column's definition can be refused.
WriteTable OneColumn(WriteColumn column, std::vector<WriteValue> values) {
    WriteTable table{"t", {std::move(column)}, {}};
    for (WriteValue& value : values) {
        table.rows.push_back({std::move(value)});
    }
    return table;
}

// Builds `count` text columns named c0, c1, … in order, each sized `chars`. Unique names keep name
// clashes out of the cases that use it.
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
    // The last column is overwritten after the row is filled. Going by the numbers above (1785
    // characters take 3570 bytes, two per character), 233 characters add 466 bytes, for a total of
    // 23 + 3570 + 466 = 4059. A last column of 234 characters gives 4061, one over the limit.
    std::vector<WriteValue> row(8, WriteValue{std::string(255, 'a')});
    row[7] = std::string(static_cast<std::size_t>(last_chars), 'b');
    return WriteTable{"wide", TextColumns(8, 255), {row}};
}

// One case of input the writer must refuse, with the error code and column it must report.
struct BadInput {
    std::string label;
    std::vector<WriteTable> tables;
    db::WriteErrc code;
    std::string column;  // the column named, "" when none
};

// The 256 columns are renamed c0…c255 so that their count is the only fault. With the shared name
// "c" the duplicate-name check could answer first.
std::vector<BadInput> BadInputs() {
    std::vector<WriteColumn> too_many(256, {"c", WriteType::Long});
    for (std::size_t i = 0; i < too_many.size(); ++i) {
        too_many[i].name = "c" + std::to_string(i);
    }
    // Text sizes count UCS-2 units: "四个汉字" is four units against a size of 3, and "a😀" is three
    // (the emoji is a surrogate pair) against 2. Names compare without case, so "ID" clashes with
    // "Id" and is the column reported, and "SHITI" clashes with "shiti". "msysobjects" is refused
    // as taken even though no user table has that name.
    return {
        {"byte above 255",
         {OneColumn({"v", WriteType::Byte}, {std::int64_t{256}})},
         db::WriteErrc::OutOfRange,
         "v"},
        {"negative byte",
         {OneColumn({"v", WriteType::Byte}, {std::int64_t{-1}})},
         db::WriteErrc::OutOfRange,
         "v"},
        {"int overflow",
         {OneColumn({"v", WriteType::Int}, {std::int64_t{32768}})},
         db::WriteErrc::OutOfRange,
         "v"},
        {"long overflow",
         {OneColumn({"v", WriteType::Long}, {std::int64_t{2147483648}})},
         db::WriteErrc::OutOfRange,
         "v"},
        {"double for long",
         {OneColumn({"v", WriteType::Long}, {1.5})},
         db::WriteErrc::ExpectsInteger,
         "v"},
        {"text for long",
         {OneColumn({"v", WriteType::Long}, {std::string("1")})},
         db::WriteErrc::ExpectsInteger,
         "v"},
        {"text for date",
         {OneColumn({"v", WriteType::DateTime}, {std::string("x")})},
         db::WriteErrc::ExpectsNumber,
         "v"},
        {"number for text",
         {OneColumn({"v", WriteType::Text, 5}, {std::int64_t{1}})},
         db::WriteErrc::ExpectsText,
         "v"},
        {"NaN double",
         {OneColumn({"v", WriteType::Double}, {std::nan("")})},
         db::WriteErrc::NotFinite,
         "v"},
        {"text over its size",
         {OneColumn({"v", WriteType::Text, 3}, {std::string("四个汉字")})},
         db::WriteErrc::TextTooLong,
         "v"},
        {"surrogate pair counts twice",
         {OneColumn({"v", WriteType::Text, 2}, {std::string("a😀")})},
         db::WriteErrc::TextTooLong,
         "v"},
        {"invalid UTF-8",
         {OneColumn({"v", WriteType::Memo}, {std::string("\xFF")})},
         db::WriteErrc::TextNotUtf8,
         "v"},
        {"memo beginning with a byte order mark",
         {OneColumn({"v", WriteType::Memo}, {std::string("\uFEFF题目")})},
         db::WriteErrc::TextStartsWithMark,
         "v"},
        {"text beginning with a byte order mark",
         {OneColumn({"v", WriteType::Text, 5}, {std::string("\uFEFF")})},
         db::WriteErrc::TextStartsWithMark,
         "v"},
        {"row too long for a page", {WideRow(234)}, db::WriteErrc::RowTooLong, ""},
        {"too few values",
         {WriteTable{"t", TextColumns(2, 5), {{std::string("a")}}}},
         db::WriteErrc::ValueCount,
         ""},
        {"text size 0",
         {OneColumn({"v", WriteType::Text, 0}, {})},
         db::WriteErrc::TextSizeInvalid,
         "v"},
        {"text size 256",
         {OneColumn({"v", WriteType::Text, 256}, {})},
         db::WriteErrc::TextSizeInvalid,
         "v"},
        {"no columns", {WriteTable{"t", {}, {}}}, db::WriteErrc::ColumnCount, ""},
        {"256 columns", {WriteTable{"t", too_many, {}}}, db::WriteErrc::ColumnCount, ""},
        {"empty table name", {WriteTable{"", {{"a"}}, {}}}, db::WriteErrc::TableNameEmpty, ""},
        {"empty column name", {WriteTable{"t", {{""}}, {}}}, db::WriteErrc::ColumnNameEmpty, ""},
        {"long table name",
         {WriteTable{std::string(65, 'n'), {{"a"}}, {}}},
         db::WriteErrc::TableNameTooLong,
         ""},
        {"duplicate column",
         {WriteTable{"t", {{"Id"}, {"ID"}}, {}}},
         db::WriteErrc::ColumnNameTaken,
         "ID"},
        {"duplicate table",
         {WriteTable{"shiti", {{"a"}}, {}}, WriteTable{"SHITI", {{"a"}}, {}}},
         db::WriteErrc::TableNameTaken,
         ""},
        {"catalog name",
         {WriteTable{"msysobjects", {{"a"}}, {}}},
         db::WriteErrc::TableNameTaken,
         ""},
    };
}

// Each case goes through both entry points. The in-memory encoder must return an empty string, and
// the file writer must fail and leave its fresh folder empty, so no partial or temporary file may
// remain.
TEST(Jet4WriterErrors, BadInputIsRefusedAndNothingIsWritten) {
    for (const BadInput& bad : BadInputs()) {
        SCOPED_TRACE(bad.label);
        db::WriteError error;
        EXPECT_EQ(db::Jet4FileBytes(bad.tables, &error), "");
        EXPECT_EQ(test::WriteErrcName(error.code), test::WriteErrcName(bad.code));
        EXPECT_EQ(error.column, bad.column);
        const std::string dir = MakeTempDir();
        // Cleared between the two calls, so the file writer's code is checked on its own and not
        // left over from the first call.
        error = {};
        EXPECT_FALSE(db::WriteJet4File(dir + "/data.mdb", bad.tables, &error));
        EXPECT_EQ(test::WriteErrcName(error.code), test::WriteErrcName(bad.code));
        EXPECT_TRUE(std::filesystem::is_empty(dir));
    }
}

// Only the second row is out of range. It is reported as row 2, so rows count from 1, and the
// error carries the value and the Int bounds it broke.
TEST(Jet4WriterErrors, ErrorNamesTableRowColumnAndRange) {
    WriteTable table{"shiti", {{"id"}, {"type", WriteType::Int}}, {}};
    table.rows.push_back({std::int64_t{1}, std::int64_t{0}});
    table.rows.push_back({std::int64_t{2}, std::int64_t{99999}});
    db::WriteError error;
    EXPECT_EQ(db::Jet4FileBytes({table}, &error), "");
    EXPECT_EQ(error.code, db::WriteErrc::OutOfRange);
    EXPECT_EQ(error.table, "shiti");
    EXPECT_EQ(error.row, 2);
    EXPECT_EQ(error.column, "type");
    EXPECT_EQ(error.value, 99999);
    EXPECT_EQ(error.low, -32768);
    EXPECT_EQ(error.high, 32767);
}

// The exact edge of WideRow: 233 characters must be written and read back intact. MdbExport's
// first row is the header, so rows[1] is the only data row and index 7 the last column.
TEST(Jet4WriterErrors, WidestRowThatFitsIsWritten) {
    const std::string path = WriteTempBank({WideRow(233)});
    const std::vector<CsvRow> rows = MdbExport(path, "wide");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][7], Quoted(std::string(233, 'b')));
}

// Memo values that would overflow the row move to long-value pages instead.
TEST(Jet4WriterErrors, ManyMediumMemosMoveOutOfTheRow) {
    // Twelve memos of 500 characters make 6000 characters, more than a 4060-byte row even at one
    // byte each. Two identical rows are written, and rows[2] checks that the second still reads
    // back whole after the first moved out.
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

// The file must hold exactly what Jet4FileBytes produces for the same tables, and the folder must
// list only data.mdb, so the old contents and any temporary name are gone.
TEST(Jet4WriterFile, ReplacesAnExistingFileAndLeavesNoTemporary) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/data.mdb";
    std::ofstream(path) << "old contents";
    const std::vector<WriteTable> tables = {ConfigTable("km1", 0.0, "新")};
    db::WriteError error;
    ASSERT_TRUE(db::WriteJet4File(path, tables, &error)) << test::WriteErrcName(error.code);
    EXPECT_TRUE(ReadFile(path) == db::Jet4FileBytes(tables));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"data.mdb"});
}

// A Byte value of 300 is refused, so the old text must survive byte for byte and the folder must
// still hold just that one entry.
TEST(Jet4WriterFile, FailureLeavesAnExistingFileUntouched) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/data.mdb";
    std::ofstream(path) << "old contents";
    db::WriteError error;
    EXPECT_FALSE(
        db::WriteJet4File(path, {OneColumn({"v", WriteType::Byte}, {std::int64_t{300}})}, &error));
    EXPECT_EQ(ReadFile(path), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
}

// Two missing parent folders make the write fail. The error keeps the system's errno and the path
// it tried.
TEST(Jet4WriterFile, MissingFolderFailsWithTheSystemsReason) {
    db::WriteError error;
    EXPECT_FALSE(db::WriteJet4File(MakeTempDir() + "/no/such/data.mdb",
                                   {ConfigTable("km1", 0.0, "x")}, &error));
    EXPECT_EQ(error.code, db::WriteErrc::CannotWrite);
    EXPECT_EQ(error.system, ENOENT);
    EXPECT_NE(error.file.find("/no/such/data.mdb"), std::string::npos) << error.file;
}

// A failed row fails every later call with the same error, so the caller can report the
// first cause wherever it notices.
TEST(Jet4WriterFile, LaterCallsRepeatTheFirstError) {
    // Start, AddRow and Finish are the streaming form of the writer. Rows are numbered from 1, so
    // the bad first row is reported as row 1.
    const std::string path = MakeTempDir() + "/data.mdb";
    db::Jet4Writer writer;
    db::WriteError error;
    ASSERT_TRUE(writer.Start(path, {WriteTable{"t", {{"v", WriteType::Byte}}, {}}}, error));
    EXPECT_FALSE(writer.AddRow(0, {std::int64_t{300}}, error));
    // This value is valid, yet the call still fails and the error stays at row 1, not row 2.
    EXPECT_FALSE(writer.AddRow(0, {std::int64_t{1}}, error));
    EXPECT_EQ(error.code, db::WriteErrc::OutOfRange);
    EXPECT_EQ(error.row, 1);
    // Finish also repeats the first error, and the target file is never created.
    EXPECT_FALSE(writer.Finish(error));
    EXPECT_EQ(error.code, db::WriteErrc::OutOfRange);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The encoder must emit whole pages, at least four of them.
TEST(Jet4WriterFile, HeaderPageCarriesMagicVersionAndMaskedBlock) {
    std::string bytes = db::Jet4FileBytes({ConfigTable("km1", 0.0, "x")});
    ASSERT_GE(bytes.size(), 4 * db::jet4::kPageSize);
    EXPECT_EQ(bytes.size() % db::jet4::kPageSize, 0u);
    EXPECT_EQ(bytes.substr(0, 20), std::string("\0\x01\0\0Standard Jet DB\0", 20));
    EXPECT_EQ(db::jet4::GetU32(bytes, 0x14), 1u);
    // The 128-byte block at 0x18 is stored masked. Applying Rc4 in place to this copy restores the
    // fields read below.
    db::jet4::Rc4(std::string_view("\xC7\xDA\x39\x6B", 4), bytes.data() + 0x18, 128);
    EXPECT_EQ(db::jet4::GetU16(bytes, 0x3C), 1252);
    EXPECT_EQ(db::jet4::GetU32(bytes, 0x3E), 0u);  // a database key would encrypt every page
    EXPECT_EQ(bytes.substr(0x42, 40), std::string(40, '\0'));
    EXPECT_EQ(db::jet4::GetU16(bytes, 0x6E), 0x0409);
    EXPECT_EQ(bytes[2 * db::jet4::kPageSize], '\x02');  // the catalog's definition
}

// Every case pairs UTF-8 input with whether it is accepted and the expected little-endian UCS-2
// bytes. Code points above U+FFFF become two 16-bit units.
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
        // The output is compared only on success. What `out` holds after a refusal is not checked.
        if (c.ok) {
            EXPECT_EQ(out, c.ucs2);
        }
    }
}

}  // namespace
}  // namespace mx::test
