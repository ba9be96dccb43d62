// Every table of every real Access file, read through the record set, compared value
// by value with what Debian's mdb-export prints for the same table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "db/record_set.h"
#include "support/mdb_export.h"
#include "support/real_banks.h"
#include "support/temp_dir.h"
#include "window/db_error_text.h"

namespace mx::db {
namespace {

namespace fs = std::filesystem;

// Only an unquoted cell holding this exact text is taken as null. Because mdb-export is told to
// print it for nulls, a text cell that really contains these characters comes back quoted and is
// compared as text.
const fs::path kRealBanks = MOCKEXAM_REALBANKS_DIR;
constexpr const char* kNullMark = "<NULL>";

using test::CsvCell;
using test::CsvRow;
using test::ShellQuote;

bool IsNull(const CsvCell& cell) {
    return !cell.quoted && cell.text == kNullMark;
}

// Runs mdb-export on one table, asking for the null mark above and for binary data as hex, then
// parses the CSV. Every remaining row lines up by index with the record set's rows. An empty
// result stays empty rather than losing a data row.
std::vector<CsvRow> Export(const fs::path& file, const std::string& table) {
    auto rows = test::ParseCsv(
        test::RunMdbExport(file.string(), table, "-0 " + ShellQuote(kNullMark) + " -b hex").csv);
    if (!rows.empty())
        rows.erase(rows.begin());  // the header
    return rows;
}

// Upper-case hex with two digits per byte, high nibble first, so "\x0A\xFF" becomes "0AFF", the
// form that -b hex prints.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// The tolerance is relative to |a| but never smaller than an absolute `relative`. Example: with a
// = 0.001 and relative 1e-12, the bound is 1e-12, not 1e-15, so near-zero values are not held to a
// precision they cannot carry.
bool NearlyEqual(double a, double b, double relative) {
    return std::fabs(a - b) <= relative * std::max(1.0, std::fabs(a));
}

// Compares one cell; "" when it agrees, else what differs.
std::string Disagreement(const Value& ours, const Column& column, const CsvCell& theirs) {
    // Our side is rendered once through the same ValueText the program uses. Each case below
    // either accepts it or returns the quoted pair, so a failure shows both texts.
    const std::string our_text = ValueText(ours, column.type);
    const auto differ = [&] {
        return "ours \"" + our_text + "\", mdb-export \"" + theirs.text + "\"";
    };
    if (std::holds_alternative<Unreadable>(ours))
        return "";  // mdb-export prints nothing usable
    // Null must meet the null mark and non-null must not. Both are settled before the switch, so
    // the typed branches can use std::get safely.
    if (std::holds_alternative<Null>(ours))
        return IsNull(theirs) ? "" : differ();
    if (IsNull(theirs))
        return differ();
    switch (column.type) {
        case ColumnType::Money:
        case ColumnType::Double:
        case ColumnType::Numeric:
            return NearlyEqual(std::get<double>(ours), std::strtod(theirs.text.c_str(), nullptr),
                               1e-12)
                       ? ""
                       : differ();
        case ColumnType::Float:
            // mdb-export prints singles with fewer digits.
            return NearlyEqual(std::get<double>(ours), std::strtod(theirs.text.c_str(), nullptr),
                               1e-6)
                       ? ""
                       : differ();
        case ColumnType::DateTime: {
            // libmdb prints days before 1900 as "1900-01-00": checked on their own below.
            if (std::get<DateValue>(ours).days < 1 && theirs.text.rfind("1900-01-00", 0) == 0)
                return "";
            std::string expected = theirs.text;
            // mdb-export prints midnight with its time, while our text is expected to be the date
            // alone. So "2001-05-03 00:00:00" is cut to its first 10 characters, "2001-05-03",
            // before comparing.
            if (expected.size() == 19 && expected.substr(10) == " 00:00:00")
                expected.resize(10);
            return our_text == expected ? "" : differ();
        }
        case ColumnType::Binary:
        case ColumnType::Ole:
            return Hex(std::get<std::string>(ours)) == theirs.text ? "" : differ();
        case ColumnType::Guid: {
            // -b hex writes the GUID's text in hex, and libmdb leaves out the dash
            // between the 4th and 5th groups that Access shows.
            std::string libmdb_form = our_text;
            // The braced text is 38 characters, e.g. "{01234567-89AB-CDEF-0123-456789ABCDEF}".
            // Index 24 is the dash before the last group, so dropping it gives libmdb's form
            // before it is hex-encoded.
            if (libmdb_form.size() == 38)
                libmdb_form.erase(24, 1);
            return Hex(libmdb_form) == theirs.text ? "" : differ();
        }
        case ColumnType::Text:
        case ColumnType::Memo:
            // Our text is first put into the form mdb-export shows for text, so the two sides are
            // compared in the same shape.
            return test::AsMdbExportShowsText(our_text) == theirs.text ? "" : differ();
        default:
            return our_text == theirs.text ? "" : differ();
    }
}

// Sorted so the files are always visited, and failures reported, in the same order.
std::vector<fs::path> RealFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kRealBanks)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".mdb" || ext == ".accdb"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RealBanks, EveryTableAgreesWithMdbExport) {
    MX_NEEDS_REAL_BANKS();
    const auto files = RealFiles();
    // The message prints the directory, so a missing or partial set of files is seen as such and
    // not as a reading fault.
    ASSERT_GE(files.size(), 14u) << kRealBanks;
    std::size_t tables_checked = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        Connection connection;
        // Each file is opened without a password. On failure the message shows the connection's
        // last failure in Chinese.
        ASSERT_TRUE(connection.Connect(file.string(), "")) << ChineseText(connection.LastFailure());
        EXPECT_EQ(connection.TableNames(), test::MdbTables(file.string()));

        RecordSet records;
        std::string box;
        // The error box normally shown to the user is redirected into `box`, so a failed Open
        // reports its text in the assertion below.
        records.SetErrorBox([&](const db::DbError& error_shown, const std::string& sql_shown) {
            const std::string text = ErrorBoxText(error_shown, sql_shown);
            box = text;
        });
        records.Bind(connection);
        for (const std::string& table : connection.TableNames()) {
            SCOPED_TRACE(table);
            ASSERT_TRUE(records.Open("select * from " + table, 1)) << box;
            const auto exported = Export(file, table);
            // The counts must match before rows are walked, because r indexes both Rows() and the
            // export.
            ASSERT_EQ(records.RecordCount(), static_cast<std::int32_t>(exported.size()));
            const auto& columns = records.Columns();
            for (std::size_t r = 0; r < exported.size(); ++r) {
                // A row and its exported CSV row must both have one cell per column, or the
                // cell-by-cell comparison would misalign.
                const Row& row = records.Rows()[r];
                ASSERT_EQ(row.size(), columns.size());
                ASSERT_EQ(exported[r].size(), columns.size()) << "row " << r;
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    const std::string why = Disagreement(row[c], columns[c], exported[r][c]);
                    EXPECT_EQ(why, "") << "row " << r << " column " << columns[c].name;
                }
            }
            ++tables_checked;
        }
    }
    EXPECT_GE(tables_checked, 40u);
}

// Values that mdb-export cannot show right, checked against what the files hold.
TEST(RealBanks, ValuesLibmdbPrintsWrong) {
    MX_NEEDS_REAL_BANKS();
    struct Case {
        const char* file;
        const char* table;
        const char* field;
        std::int32_t row;
        const char* text;
    };
    const Case cases[] = {
        // Days before 1899-12-30 are negative: libmdb prints "1900-01-00".
        {"ace12-oldDatesV2007.accdb", "Table1", "DateField", 0, "1582-10-15"},
        {"ace12-oldDatesV2007.accdb", "Table1", "DateField", 2, "1492-01-10"},
        // Characters outside the BMP: libmdb prints "??".
        {"ace14-testEmoticonsV2010.accdb", "data", "data", 0, "a\U0001F600a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.field);
        Connection connection;
        ASSERT_TRUE(connection.Connect((kRealBanks / c.file).string(), ""));
        RecordSet records;
        records.Bind(connection);
        ASSERT_TRUE(records.Open(std::string("select * from ") + c.table, 1));
        // `row` is zero-based, as in the cases above. Move positions the record set so ReadText
        // reads that row's field.
        ASSERT_TRUE(records.Move(c.row));
        std::string text;
        records.ReadText(c.field, text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(RealBanks, BigintColumnIsUnreadableNotACrash) {
    MX_NEEDS_REAL_BANKS();
    Connection connection;
    ASSERT_TRUE(connection.Connect((kRealBanks / "ace16-bigint.accdb").string(), ""));
    RecordSet records;
    records.Bind(connection);
    ASSERT_TRUE(records.Open("select * from Table", 1));
    ASSERT_EQ(records.RecordCount(), 1);
    ASSERT_EQ(records.Columns().size(), 2u);
    EXPECT_EQ(records.Columns()[1].type, ColumnType::Unreadable);
    EXPECT_TRUE(std::holds_alternative<Unreadable>(records.Rows()[0][1]));
    // The values 77 and "x" are markers. ReadInt must leave the integer untouched for a column it
    // cannot read, while ReadText must clear the string to "".
    std::int32_t value = 77;
    records.ReadInt("Numeric", value);
    EXPECT_EQ(value, 77);  // not an integer column the program can read
    std::string text = "x";
    records.ReadText("Numeric", text);
    EXPECT_EQ(text, "");
}

TEST(RealBanks, PasswordIsNotNeeded) {
    MX_NEEDS_REAL_BANKS();
    // Each password, including the empty and the wrong one, must connect, so the file's password
    // never blocks opening.
    for (const char* password : {"", "password", "wrong"}) {
        Connection connection;
        EXPECT_TRUE(
            connection.Connect((kRealBanks / "jet4-V2000_with-password.mdb").string(), password));
    }
}

// --- A Chinese Access 97 file: Jet3 text in code page 936 ---

// The Jet header's bytes from 0x18 are RC4-encrypted with a fixed key.
void Rc4(unsigned char* data, std::size_t size) {
    const unsigned char key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    // RC4 key schedule: the four key bytes are cycled over all 256 swaps. The output loop below
    // XORs the keystream into the data, so applying Rc4 twice to the same bytes restores them.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (std::size_t n = 0, i = 0, j = 0; n < size; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

TEST(RealBanks, Jet3TextUsesTheCodePageOfTheHeader) {
    MX_NEEDS_REAL_BANKS();
    // Start from a real Access 97 file, make its header say code page 936 and put GBK
    // bytes in place of "abcdefg" (same length), as a Chinese Access 97 would store it.
    const fs::path original = kRealBanks / "jet3-testV1997.mdb";
    std::string bytes(fs::file_size(original), '\0');
    std::ifstream(original, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_GT(bytes.size(), 4096u);
    auto* header = reinterpret_cast<unsigned char*>(bytes.data());
    // The header is decrypted in place, its two code-page bytes are set little-endian, and then it
    // is encrypted again. Writing 936 into the encrypted bytes directly would decrypt to something
    // else.
    Rc4(header + 0x18, 126);
    header[0x3C] = 936 & 0xFF;
    header[0x3D] = 936 >> 8;
    Rc4(header + 0x18, 126);
    const std::string gbk =
        "\xD6\xD0\xCE\xC4\xB2\xE2"
        "a";  // 中文测a
    std::size_t replaced = 0;
    // The replacement is 7 bytes, the same as "abcdefg". The file's size and every page offset
    // therefore stay unchanged, and stepping 7 past each match skips the bytes just written.
    for (std::size_t at = 0; (at = bytes.find("abcdefg", at)) != std::string::npos; at += 7) {
        if (at < 2048)
            continue;  // not the header
        bytes.replace(at, 7, gbk);
        ++replaced;
    }
    ASSERT_GE(replaced, 1u);
    const test::TempDir dir;
    const fs::path path = dir.path() / "jet3-cp936.mdb";
    std::ofstream(path, std::ios::binary) << bytes;

    Connection connection;
    ASSERT_TRUE(connection.Connect(path.string(), "")) << ChineseText(connection.LastFailure());
    RecordSet records;
    records.Bind(connection);
    ASSERT_TRUE(records.Open("select * from Table1", 1));
    // The test expects the replaced text in the row at index 1. Column B is read too, to show the
    // rest of the row still decodes.
    ASSERT_TRUE(records.Move(1));
    std::string text;
    records.ReadText("A", text);
    EXPECT_EQ(text, "中文测a");
    records.ReadText("B", text);
    EXPECT_EQ(text, "hijklmnop");
}

}  // namespace
}  // namespace mx::db
