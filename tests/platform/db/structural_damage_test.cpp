// Damage below the page level: one structural field of a bank changed at a time (row
// offsets and counts, free space, NULL masks, variable offsets, long-value pointers and
// lengths, chains, table definitions, the catalog, usage maps, near copies of pages), each
// damaged file read through the database layer. Each is refused as damaged or reads
// exactly as the undamaged bank, unless the damage makes a file that valid data can make
// too: those are named by why, per mutant, before it is read. A table by kind is printed
// (kind: refused / identical / indistinguishable). MOCKEXAM_STRUCTURAL_MUTANTS sets how
// many mutants of each kind a bank gets (a fixed seed; MOCKEXAM_STRUCTURAL_SEED changes it).
//
// The same program proves that valid banks stay accepted and read back exactly: shared
// passages, texts at the long-value boundaries and at the writer's limit, NULLs, empty texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "damage_reading.h"
#include "db/jet4_writer.h"
#include "db/mdb_database.h"
#include "db/record_set.h"
#include "support/bank_fixture.h"

namespace mx::db {
namespace {

// The byte offsets the parser reads. Pages are 4096 bytes, and a data page keeps its 16-bit row
// count at offset 12 with the row-offset table right after it. A definition page starts its
// 25-byte column entries at offset 63.
constexpr std::size_t kPage = 4096;
constexpr std::size_t kRowCountAt = 12;
constexpr std::size_t kColumnsAt = 63;
constexpr std::size_t kColumnEntry = 25;
// The top two bits of a long-value header. Parse follows a chain only when both are clear, and the
// mutators treat the low 30 bits as the length.
constexpr std::uint32_t kMemoInline = 0x80000000u;
constexpr std::uint32_t kMemoOneRow = 0x40000000u;
// The column type bytes that Parse and the mutators single out: memo and OLE values have
// long-value headers, while text values sit in the row.
constexpr int kMemo = 0x0C;
constexpr int kOle = 0x0B;
constexpr int kText = 0x0A;

// Little-endian: the bytes 0x34 then 0x12 at `at` give 0x1234, and Get32 joins two such halves
// with the low half first. There are no bounds checks, so callers keep `at` inside the file.
std::size_t Get16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t Get32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(Get16(b, at) | (Get16(b, at + 2) << 16));
}
// Writes the low 16 bits of v little-endian and drops the rest, so Put16(b, at, 0x12345) stores
// 0x2345.
void Put16(std::string& b, std::size_t at, std::size_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// The structure of a bank our writer made, found from its bytes.
struct ColumnAt {
    // Read from the column's entry: the type byte at +0, bit 0 of the flags byte at +15, the null
    // bit at +5 and the variable index at +7.
    int type = 0;
    bool fixed = false;
    unsigned null_bit = 0;
    unsigned var_index = 0;
    std::size_t entry = 0;  // file offset of its 25-byte entry in the definition
};
struct TableAt {
    std::uint32_t page = 0;
    std::vector<ColumnAt> columns;
};
// One row slot of a data page, found through the offset table. Its size runs up to where the
// previous slot's row starts, or to the end of the page for slot 0.
struct RowAt {
    std::uint32_t page = 0;
    std::size_t slot = 0;
    std::size_t start = 0;  // file offset
    std::size_t size = 0;
    std::uint32_t table = 0;
    // (columns + 7) / 8 bytes at the end of the row; 9 columns take 2.
    std::size_t mask_bytes = 0;
    std::vector<std::size_t> offsets;  // the variable offsets, then the end of the data
};
// A memo or OLE value of at least 12 bytes in a row, with the 32-bit word at its start kept as the
// header.
struct LongField {
    std::size_t at = 0;  // file offset of the 12-byte header
    std::size_t bytes = 0;
    std::uint32_t header = 0;
};
// Parse's view of one file. The bytes are kept so that each mutant starts as a copy and Difference
// can compare against them.
struct Bank {
    std::string bytes;
    std::map<std::uint32_t, TableAt> tables;
    std::vector<std::uint32_t> data_pages;  // pages of rows of a table, the catalog's included
    std::vector<std::uint32_t> long_value_pages;
    std::vector<RowAt> rows;
    std::vector<LongField> fields;      // memo/OLE values, inline or not
    std::vector<std::size_t> links;     // file offsets of chain rows' next pointers
    std::vector<std::size_t> map_rows;  // file offsets of the usage-map rows on page 1
};

// Walks every page after page 0. A page whose first byte is 2 is read as a table definition with
// its column entries. A page whose first byte is 1, other than page 1, is a long-value page when
// "LVAL" follows at +4 and a data page otherwise. Then come page 1's usage-map rows, every row of
// every data page with its variable offsets and long fields, and last the chains of values stored
// away from their row.
Bank Parse(const std::string& bytes) {
    Bank bank;
    bank.bytes = bytes;
    const std::size_t pages = bytes.size() / kPage;
    for (std::uint32_t p = 1; p < pages; ++p) {
        const std::size_t base = std::size_t{p} * kPage;
        if (bytes[base] == 2) {
            TableAt table{p, {}};
            // The definition page's column count sits at +45.
            const std::size_t count = Get16(bytes, base + 45);
            for (std::size_t c = 0; c < count; ++c) {
                const std::size_t e = base + kColumnsAt + c * kColumnEntry;
                table.columns.push_back({static_cast<unsigned char>(bytes[e]),
                                         (bytes[e + 15] & 1) != 0,
                                         static_cast<unsigned>(Get16(bytes, e + 5)),
                                         static_cast<unsigned>(Get16(bytes, e + 7)), e});
            }
            bank.tables[p] = table;
        } else if (bytes[base] == 1 && p != 1) {
            (bytes.compare(base + 4, 4, "LVAL") == 0 ? bank.long_value_pages : bank.data_pages)
                .push_back(p);
        }
    }
    // Page 1's row count says how many usage-map rows it has. The low 13 bits of each offset (&
    // 0x1FFF) place the row in the page, and the top bits are ignored.
    const std::size_t map_rows = Get16(bytes, kPage + kRowCountAt);
    for (std::size_t r = 0; r < map_rows; ++r)
        bank.map_rows.push_back(kPage + (Get16(bytes, kPage + kRowCountAt + 2 + 2 * r) & 0x1FFF));
    for (const std::uint32_t p : bank.data_pages) {
        const std::size_t base = std::size_t{p} * kPage;
        // The definition page that owns these rows is the 32-bit value at +4.
        const std::uint32_t owner = Get32(bytes, base + 4);
        const std::size_t count = Get16(bytes, base + kRowCountAt);
        // Rows fill a page from its end backwards, so each row ends where the previous slot's row
        // began. A slot 0 row at 4000 has 96 bytes; a slot 1 row at 3900 then has 100.
        std::size_t end = kPage;
        for (std::size_t s = 0; s < count; ++s) {
            RowAt row;
            row.page = p;
            row.slot = s;
            const std::size_t start = Get16(bytes, base + kRowCountAt + 2 + 2 * s) & 0x1FFF;
            row.start = base + start;
            row.size = end - start;
            end = start;
            row.table = owner;
            // A row starts with its 16-bit column count, and its NULL mask is its last mask_bytes
            // bytes.
            const std::size_t columns = Get16(bytes, row.start);
            row.mask_bytes = (columns + 7) / 8;
            // Just before the mask sits the count of variable entries, with the offsets below it,
            // read back to front. entries + 1 values are kept, and the last marks the end of the
            // variable data.
            const std::size_t tail = row.start + row.size - row.mask_bytes;
            const std::size_t entries = Get16(bytes, tail - 2);
            for (std::size_t i = 0; i <= entries; ++i)
                row.offsets.push_back(Get16(bytes, tail - 4 - 2 * i));
            bank.rows.push_back(row);
            // operator[] inserts an empty table for an owner with no definition page, so such a
            // row adds no fields. Only memo and OLE columns whose variable index lies inside this
            // row's entries are looked at.
            for (const ColumnAt& column : bank.tables[owner].columns) {
                if (column.fixed || (column.type != kMemo && column.type != kOle) ||
                    column.var_index >= entries)
                    continue;
                const std::size_t from = row.offsets[column.var_index];
                const std::size_t size = row.offsets[column.var_index + 1] - from;
                // Shorter values are skipped, since they cannot hold a 12-byte header.
                if (size >= 12)
                    bank.fields.push_back({row.start + from, size, Get32(bytes, row.start + from)});
            }
        }
    }
    // Chains: every long-value row a chained value goes through, but its last.
    for (const LongField& field : bank.fields) {
        if ((field.header & (kMemoInline | kMemoOneRow)) != 0)
            continue;
        // The pointer at header +4 holds the page number in its upper 24 bits and the slot in its
        // low 8, so 0x00000503 means page 5, slot 3. Each row it reaches holds the next pointer in
        // its first four bytes, and 0 ends the walk.
        std::uint32_t pointer = Get32(bytes, field.at + 4);
        while (pointer != 0) {
            const std::size_t base = std::size_t{pointer >> 8} * kPage;
            const std::size_t at =
                base + (Get16(bytes, base + kRowCountAt + 2 + 2 * (pointer & 0xFF)) & 0x1FFF);
            bank.links.push_back(at);
            pointer = Get32(bytes, at);
        }
    }
    return bank;
}

// One damaged file: its kind of damage, and when the damage makes a file valid data can
// make too, why (then a reading that differs is no fault).
struct Mutant {
    std::string kind;
    std::string bytes;
    // An empty alike means that a mutant read with different rows counts as a failure.
    std::string alike;
};

// Where a mutant differs from the bank: "page 7 +0x1c: 12 34 -> 12 35".
std::string Difference(const std::string& bank, const std::string& mutant) {
    // Scans in from both ends for the first and last changed bytes. The mutant must be as long as
    // the bank, and every maker keeps the length.
    std::size_t first = 0;
    while (first < bank.size() && bank[first] == mutant[first])
        ++first;
    std::size_t last = bank.size();
    while (last > first && bank[last - 1] == mutant[last - 1])
        --last;
    char text[160];
    // Prints the page and in-page offset of the first changed byte, the length of the changed
    // span, and the two bytes there before and after.
    std::snprintf(
        text, sizeof text, "page %zu +0x%zx, %zu bytes: %02x %02x -> %02x %02x", first / kPage,
        first % kPage, last - first, static_cast<unsigned char>(bank[first]),
        static_cast<unsigned char>(bank[first + 1]), static_cast<unsigned char>(mutant[first]),
        static_cast<unsigned char>(mutant[first + 1]));
    return text;
}

using Random = std::mt19937;

// Uniform over [0, count - 1]; count must be at least 1.
std::size_t Pick(Random& random, std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

// A new value for a 16-bit field: near the old one, a neighbour's, or anything.
std::size_t Tweak16(Random& random, std::size_t old) {
    // Half the time it takes a small step from old that wraps at 16 bits: old 1 with step -2 gives
    // (1 + 0x10000 - 2) & 0xFFFF = 0xFFFF. A quarter of the time it gives zero or old doubled, and
    // otherwise any 16-bit value.
    static const int kSteps[] = {-2, -1, 1, 2, 4, -4, 8};
    switch (Pick(random, 4)) {
        case 0:
        case 1:
            return static_cast<std::size_t>(static_cast<long>(old) + 0x10000 +
                                            kSteps[Pick(random, 7)]) &
                   0xFFFF;
        case 2:
            return Pick(random, 2) == 0 ? 0 : old * 2 & 0xFFFF;
        default:
            return Pick(random, 0x10000);
    }
}

// Two thirds of the time it steps old by one of the listed amounts, wrapping as unsigned;
// otherwise it takes a full random 32-bit word.
std::uint32_t Tweak32(Random& random, std::uint32_t old) {
    static const int kSteps[] = {-256, 256, -1, 1, 2, 512};
    switch (Pick(random, 3)) {
        case 0:
        case 1:
            return old + static_cast<std::uint32_t>(kSteps[Pick(random, 6)]);
        default:
            return static_cast<std::uint32_t>(random());
    }
}

// Storage alike: the type byte alone then says how the bytes read.
int Storage(int type) {
    switch (type) {
        case 0x02:
            return 1;
        case 0x03:
            return 2;
        case 0x04:
        case 0x06:
            return 4;
        case 0x05:
        case 0x07:
        case 0x08:
            return 8;
        case 0x09:
        case 0x0A:
            return 100;  // bytes in the row
        case 0x0B:
        case 0x0C:
            return 101;  // long value header
        default:
            return -type;
    }
}

using Maker = std::function<bool(const Bank&, Random&, Mutant&)>;

// A named kind of damage. make returns false when the bank offers nothing to damage, and the
// caller then draws again.
struct Kind {
    std::string name;
    Maker make;
};

// bank.rows must not be empty; the test asserts this after Parse.
const RowAt& AnyRow(const Bank& bank, Random& random) {
    return bank.rows[Pick(random, bank.rows.size())];
}

// Fifteen kinds, split by the test cases at index 9. The first nine damage rows and long values;
// the rest damage definitions, the catalog, usage maps and whole pages. Each maker edits m.bytes,
// a copy of the bank, and sets m.alike when valid data could give the same file.
std::vector<Kind> Kinds() {
    return {
        {"row offset",
         [](const Bank& bank, Random& random, Mutant& m) {
             const RowAt& row = AnyRow(bank, random);
             // This row's entry in the offset table that follows the page's row count.
             const std::size_t at = std::size_t{row.page} * kPage + kRowCountAt + 2 + 2 * row.slot;
             const std::size_t old = Get16(m.bytes, at);
             std::size_t value = Tweak16(random, old);
             // Each with chance one in five: set the 0x4000 bit, set the 0x8000 bit, or copy the
             // previous slot's offset so that two slots point at one row. Otherwise, and always
             // for slot 0, the Tweak16 value stays.
             const std::size_t pick = Pick(random, 5);
             if (pick == 0)
                 value = old | 0x4000;
             else if (pick == 1)
                 value = old | 0x8000;
             else if (pick == 2 && row.slot > 0)
                 value = Get16(m.bytes, at - 2);
             Put16(m.bytes, at, value);
             return true;
         }},
        {"row count",
         [](const Bank& bank, Random& random, Mutant& m) {
             // Changes the number of slots on a random data page.
             const std::uint32_t page = bank.data_pages[Pick(random, bank.data_pages.size())];
             const std::size_t at = std::size_t{page} * kPage + kRowCountAt;
             Put16(m.bytes, at, Tweak16(random, Get16(m.bytes, at)));
             return true;
         }},
        {"free space",
         [](const Bank& bank, Random& random, Mutant& m) {
             const std::uint32_t page = bank.data_pages[Pick(random, bank.data_pages.size())];
             // The 16-bit value at +2 of a data page, which this kind calls free space.
             const std::size_t at = std::size_t{page} * kPage + 2;
             Put16(m.bytes, at, Tweak16(random, Get16(m.bytes, at)));
             return true;
         }},
        {"null mask",
         [](const Bank& bank, Random& random, Mutant& m) {
             const RowAt& row = AnyRow(bank, random);
             // Flips one mask bit. A bit that belongs to no column leaves alike unset.
             const std::size_t bit = Pick(random, row.mask_bytes * 8);
             const std::size_t at = row.start + row.size - row.mask_bytes + bit / 8;
             m.bytes[at] = static_cast<char>(m.bytes[at] ^ (1 << (bit % 8)));
             for (const ColumnAt& column : bank.tables.at(row.table).columns) {
                 if (column.null_bit != bit)
                     continue;
                 // Both alike cases match valid files: a fixed-size column keeps its bytes whether
                 // NULL or not, and an empty text has no bytes, just as a NULL one.
                 if (column.fixed) {
                     m.alike = "a fixed-size value keeps its bytes when NULL";
                 } else if (row.offsets[column.var_index + 1] == row.offsets[column.var_index] &&
                            column.type == kText) {
                     m.alike = "NULL or empty text: no bytes either way";
                 }
             }
             return true;
         }},
        {"variable offset",
         [](const Bank& bank, Random& random, Mutant& m) {
             const RowAt& row = AnyRow(bank, random);
             // entry == offsets.size() hits the entry count at tail - 2. Any smaller entry hits
             // offset `entry` at tail - 4 - 2 * entry, the layout Parse read.
             const std::size_t entry = Pick(random, row.offsets.size() + 1);
             const std::size_t tail = row.start + row.size - row.mask_bytes;
             const std::size_t at = entry == row.offsets.size() ? tail - 2 : tail - 4 - 2 * entry;
             const std::size_t old = Get16(m.bytes, at);
             const std::size_t value = Tweak16(random, old);
             Put16(m.bytes, at, value);
             // Between two texts the offset is all that tells where one ends: moved by
             // whole characters, both are still texts.
             if (entry == 0 || entry >= row.offsets.size() - 1 || (value - old) % 2 != 0)
                 return true;
             // From here on the entry lies strictly between the first offset and the end marker
             // and moved by an even count. (value - old) keeps its parity even when it wraps below
             // zero as a size_t. The loop finds the variable columns on either side of that
             // boundary.
             const ColumnAt* before = nullptr;
             const ColumnAt* after = nullptr;
             for (const ColumnAt& column : bank.tables.at(row.table).columns) {
                 if (!column.fixed && column.var_index + 1 == entry)
                     before = &column;
                 if (!column.fixed && column.var_index == entry)
                     after = &column;
             }
             // For example, offsets 10, 40, 70 with the middle one moved from 40 to 44: an even
             // step that stays within 10..70, so two texts still split the same bytes.
             if (before != nullptr && after != nullptr && before->type == kText &&
                 after->type == kText && value >= row.offsets[entry - 1] &&
                 value <= row.offsets[entry + 1])
                 m.alike = "a boundary between two texts moved by whole characters";
             return true;
         }},
        {"row column count",
         [](const Bank& bank, Random& random, Mutant& m) {
             const RowAt& row = AnyRow(bank, random);
             // The row's own column count, its first two bytes.
             Put16(m.bytes, row.start, Tweak16(random, Get16(m.bytes, row.start)));
             return true;
         }},
        {"long-value pointer",
         [](const Bank& bank, Random& random, Mutant& m) {
             // Only values not stored inline have a pointer. A bank with none gives no mutant of
             // this kind.
             std::vector<const LongField*> away;
             for (const LongField& field : bank.fields) {
                 if ((field.header & kMemoInline) == 0)
                     away.push_back(&field);
             }
             if (away.empty())
                 return false;
             const LongField& field = *away[Pick(random, away.size())];
             const std::uint32_t old = Get32(m.bytes, field.at + 4);
             std::uint32_t value = Tweak32(random, old);
             // Half the time the pointer is taken from another such value. It may be this value's
             // own, and then the unchanged bytes are dropped by the caller.
             if (Pick(random, 2) == 0)
                 value = Get32(m.bytes, away[Pick(random, away.size())]->at + 4);
             Put32(m.bytes, field.at + 4, value);
             return true;
         }},
        {"long-value length",
         [](const Bank& bank, Random& random, Mutant& m) {
             if (bank.fields.empty())
                 return false;
             const LongField& field = bank.fields[Pick(random, bank.fields.size())];
             // Splits the header into the two flag bits and the 30-bit length. A length of 300
             // becomes 150 or 600 in the first two cases; cases 2 and 3 toggle one flag and keep
             // the length.
             const std::uint32_t flags = field.header & 0xC0000000u;
             const std::uint32_t length = field.header & 0x3FFFFFFFu;
             std::uint32_t value = field.header;
             switch (Pick(random, 5)) {
                 case 0:
                     value = flags | (length / 2);
                     break;
                 case 1:
                     value = flags | (length * 2);
                     break;
                 case 2:
                     value = field.header ^ kMemoOneRow;
                     break;
                 case 3:
                     value = field.header ^ kMemoInline;
                     break;
                 default:
                     // Tweaks only the low 16 bits of the length and keeps its upper bits and both
                     // flags.
                     value = flags | ((Tweak16(random, length & 0xFFFF) | (length & ~0xFFFFu)) &
                                      0x3FFFFFFFu);
             }
             Put32(m.bytes, field.at, value);
             return true;
         }},
        {"chain pointer",
         [](const Bank& bank, Random& random, Mutant& m) {
             if (bank.links.empty())
                 return false;
             // A third of the time the new pointer is another link's. Otherwise it is zero one
             // time in three, which ends the chain early, and a Tweak32 value the rest of the
             // time.
             const std::size_t at = bank.links[Pick(random, bank.links.size())];
             const std::uint32_t old = Get32(m.bytes, at);
             std::uint32_t value = Tweak32(random, old);
             if (Pick(random, 3) == 0)
                 value = Get32(m.bytes, bank.links[Pick(random, bank.links.size())]);
             else if (Pick(random, 3) == 0)
                 value = 0;
             Put32(m.bytes, at, value);
             return true;
         }},
        {"definition: row count",
         [](const Bank& bank, Random& random, Mutant& m) {
             auto table = bank.tables.begin();
             std::advance(table, static_cast<std::ptrdiff_t>(Pick(random, bank.tables.size())));
             // The 32-bit value at +16 of the chosen definition page. Half the time it moves by
             // exactly one, up or down.
             const std::size_t at = std::size_t{table->first} * kPage + 16;
             const std::uint32_t old = Get32(m.bytes, at);
             Put32(m.bytes, at,
                   Pick(random, 2) == 0 ? old + 1 - 2 * static_cast<std::uint32_t>(Pick(random, 2))
                                        : Tweak32(random, old));
             return true;
         }},
        {"definition: column",
         [](const Bank& bank, Random& random, Mutant& m) {
             auto table = bank.tables.begin();
             std::advance(table, static_cast<std::ptrdiff_t>(Pick(random, bank.tables.size())));
             const ColumnAt& column =
                 table->second.columns[Pick(random, table->second.columns.size())];
             // Offsets of 16-bit fields within the 25-byte entry; 5 and 7 are the null bit and the
             // variable index that Parse reads.
             static const std::size_t kFields[] = {5, 7, 9, 21, 23};
             // One draw in eight changes the type, one flips a bit of the flags, and the rest
             // tweak a 16-bit field.
             const std::size_t pick = Pick(random, 8);
             if (pick == 0) {  // the type
                 static const int kTypes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                              0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x13};
                 const int type = kTypes[Pick(random, 18)];
                 // Drawing the current type would change nothing, so the maker gives up and the
                 // caller draws again.
                 if (type == column.type)
                     return false;
                 m.bytes[column.entry] = static_cast<char>(type);
                 // The change counts as alike when the new type has the old one's Storage, or when
                 // it is one of the listed cases.
                 if (Storage(type) == Storage(column.type) || type == 0x0D || type == 0x11 ||
                     type == 0x13 || (column.fixed && type == 0x09))
                     m.alike = "the type byte alone says how the same bytes read";
             } else if (pick == 1) {  // the flags
                 m.bytes[column.entry + 15] =
                     static_cast<char>(m.bytes[column.entry + 15] ^ (1 << Pick(random, 8)));
             } else {
                 const std::size_t at = column.entry + kFields[Pick(random, 5)];
                 Put16(m.bytes, at, Tweak16(random, Get16(m.bytes, at)));
             }
             return true;
         }},
        {"definition: counts and pointers",
         [](const Bank& bank, Random& random, Mutant& m) {
             auto table = bank.tables.begin();
             std::advance(table, static_cast<std::ptrdiff_t>(Pick(random, bank.tables.size())));
             const std::size_t base = std::size_t{table->first} * kPage;
             // 16-bit fields at +41, +43 and +45 (the column count Parse uses) and 32-bit fields
             // at the long offsets, each tweaked in place.
             static const std::size_t kShort[] = {41, 43, 45};
             static const std::size_t kLong[] = {4, 8, 47, 51, 55, 59};
             if (Pick(random, 2) == 0) {
                 const std::size_t at = base + kShort[Pick(random, 3)];
                 Put16(m.bytes, at, Tweak16(random, Get16(m.bytes, at)));
             } else {
                 const std::size_t at = base + kLong[Pick(random, 6)];
                 Put32(m.bytes, at, Tweak32(random, Get32(m.bytes, at)));
             }
             return true;
         }},
        {"catalog: table's page",
         [](const Bank& bank, Random& random, Mutant& m) {
             // Rows whose owning page is 2 are taken as catalog rows; there must be at least one
             // for Pick.
             std::vector<const RowAt*> catalog;
             for (const RowAt& row : bank.rows) {
                 if (row.table == 2)
                     catalog.push_back(&row);
             }
             const RowAt& row = *catalog[Pick(random, catalog.size())];
             const std::size_t at = row.start + 2;  // Id, the first fixed column
             std::uint32_t value = Tweak32(random, Get32(m.bytes, at));
             // Half the time the value becomes the page number of a definition page, so the
             // catalog entry names a real table page.
             if (Pick(random, 2) == 0) {
                 auto table = bank.tables.begin();
                 std::advance(table, static_cast<std::ptrdiff_t>(Pick(random, bank.tables.size())));
                 value = table->first;
             }
             Put32(m.bytes, at, value);
             return true;
         }},
        {"usage map",
         [](const Bank& bank, Random& random, Mutant& m) {
             // A map row is handled as a byte at +0, set here to 0, 1 or 2, a 32-bit value at +1,
             // and a bitmap from +5.
             const std::size_t row = bank.map_rows[Pick(random, bank.map_rows.size())];
             const std::size_t pick = Pick(random, 4);
             if (pick == 0) {
                 Put32(m.bytes, row + 1, Tweak32(random, Get32(m.bytes, row + 1)));
             } else if (pick == 1) {
                 m.bytes[row] = static_cast<char>(Pick(random, 3));
             } else {
                 // A bit near the pages the map names: they are at its start.
                 const std::size_t bit = Pick(random, 64);
                 m.bytes[row + 5 + bit / 8] =
                     static_cast<char>(m.bytes[row + 5 + bit / 8] ^ (1 << (bit % 8)));
             }
             return true;
         }},
        {"near copy of a page",
         [](const Bank& bank, Random& random, Mutant& m) {
             // Uses long-value pages half the time when the bank has any, and data pages
             // otherwise. Copying one page over another needs at least two.
             const bool long_values = !bank.long_value_pages.empty() && Pick(random, 2) == 0;
             const std::vector<std::uint32_t>& pages =
                 long_values ? bank.long_value_pages : bank.data_pages;
             if (pages.size() < 2)
                 return false;
             const std::uint32_t from = pages[Pick(random, pages.size())];
             const std::uint32_t over = pages[Pick(random, pages.size())];
             if (from == over)
                 return false;
             const std::string original = m.bytes.substr(std::size_t{over} * kPage, kPage);
             m.bytes.replace(std::size_t{over} * kPage, kPage,
                             m.bytes.substr(std::size_t{from} * kPage, kPage));
             // XOR with a non-zero mask from 1 to 255 changes one byte, so the damaged page always
             // differs from the page it was copied from.
             const std::size_t at = std::size_t{over} * kPage + Pick(random, kPage);
             m.bytes[at] =
                 static_cast<char>(static_cast<std::size_t>(m.bytes[at]) ^ (1 + Pick(random, 255)));
             // A page of the same table with as many rows (the table's count holds), or a
             // long-value page laid out alike (each value's rows keep their lengths): its
             // rows are rows such a page may hold, and nothing in the file says which
             // rows a page should hold.
             const std::string copy = m.bytes.substr(std::size_t{over} * kPage, kPage);
             // For a data page only the row count is compared (2 bytes). A long-value page also
             // compares its offset table, 2 + 2 * rows bytes. The owner at +4 must match in both
             // cases.
             const std::size_t rows = Get16(copy, kRowCountAt);
             const std::size_t compared = long_values ? 2 + 2 * rows : 2;
             if (copy.compare(4, 4, original, 4, 4) == 0 &&
                 copy.compare(kRowCountAt, compared, original, kRowCountAt, compared) == 0)
                 m.alike = long_values ? "a long-value page copied over one laid out alike"
                                       : "a data page copied over one of its table with as "
                                         "many rows";
             return true;
         }},
    };
}

// An unset or empty variable gives the default. The text is read in base 10 by strtoul, so text
// that is not a number reads as 0.
std::size_t FromEnvironment(const char* name, std::size_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoul(text, nullptr, 10) : otherwise;
}

// Outcomes for one kind. A mutant that reads differently with no alike reason goes to the failure
// count instead.
struct Tally {
    int refused = 0;
    int identical = 0;
    std::map<std::string, int> alike;  // by why
};

struct BankCase {
    std::string name;
    std::function<std::vector<WriteTable>()> tables;
    // Indices into Kinds(). The test clamps last to the number of kinds, so 99 means up to the
    // end.
    std::size_t first_kind = 0;  // the kinds of damage this case makes: [first, last)
    std::size_t last_kind = 0;
};

// About 120 questions of every type, with NULLs, empty texts and a few pictures.
std::vector<WriteTable> QuestionBank() {
    // Three counts summing to 120 questions. The pattern below clears fields and adds pictures on
    // different rows; i = 107 meets both i % 7 == 2 and i % 17 == 5, so it gets a picture and
    // loses it again.
    auto questions = test::GeneratedQuestions({50, 60, 10});
    for (std::size_t i = 0; i < questions.size(); ++i) {
        if (i % 5 == 1)
            questions[i].item3 = std::monostate{};
        if (i % 7 == 2)
            questions[i].picture = "pic" + std::to_string(i) + ".jpg";
        if (i % 11 == 3)
            questions[i].explainid = std::monostate{};
        if (i % 13 == 4)
            questions[i].title = std::string();
        if (i % 17 == 5)
            questions[i].picture = std::monostate{};
    }
    return {test::ConfigTable("km1", 45000.0, "模拟考试"), test::ShitiTable(questions)};
}

// Long texts: some in one long-value row, some in chains, two sharing a passage.
std::vector<WriteTable> LongTextBank() {
    auto questions = test::GeneratedQuestions({6, 6, 4});
    for (std::size_t i = 0; i < questions.size(); ++i) {
        // Title lengths by i % 3: 700 + 60 * i (700 at i = 0), 2500 + 400 * i (2900 at i = 1), or
        // 1800 copies of one non-ASCII character.
        const std::size_t chars = i % 3 == 0 ? 700 + 60 * i : i % 3 == 1 ? 2500 + 400 * i : 1800;
        std::string text;
        for (std::size_t c = 0; c < chars; ++c)
            text += i % 3 == 2 ? "读" : std::string(1, static_cast<char>('a' + (c + i) % 26));
        questions[i].title = text;
        // Every fourth question from i = 1 also gets a 3000-character item1 of one repeated
        // letter.
        if (i % 4 == 1)
            questions[i].item1 = std::string(3000, static_cast<char>('A' + i));
    }
    return {test::ConfigTable("km4", 45000.0, "模拟考试"), test::ShitiTable(questions)};
}

class StructuralDamage : public ::testing::TestWithParam<BankCase> {
  protected:
    // Sets the check base time to 500 ms for these tests and back to 2000 ms after each one.
    void SetUp() override { SetCheckBaseTime(std::chrono::milliseconds(500)); }
    void TearDown() override { SetCheckBaseTime(std::chrono::milliseconds(2000)); }
};

TEST_P(StructuralDamage, EachMutantIsRefusedOrReadsAsTheBankOrCannotBeToldFromValidData) {
    // The undamaged bank must read without refusal; its reading is what each mutant is compared
    // against.
    const std::string original_path = test::WriteTempBank(GetParam().tables());
    const test::Reading original = test::ReadTables(original_path);
    ASSERT_FALSE(original.refused) << original.why;
    const Bank bank = Parse(test::ReadBytes(original_path));
    ASSERT_FALSE(bank.rows.empty());
    // 75 mutants per kind and a fixed seed unless the environment sets them, so a run repeats
    // exactly.
    const std::size_t per_kind = FromEnvironment("MOCKEXAM_STRUCTURAL_MUTANTS", 75);
    Random random(static_cast<unsigned>(FromEnvironment("MOCKEXAM_STRUCTURAL_SEED", 20261213)));
    // Every mutant is written over the same file in one temporary directory.
    const std::string path = test::MakeTempDir() + "/data.mdb";
    std::map<std::string, Tally> tallies;
    std::vector<std::string> kinds;
    std::size_t mutants = 0;
    int faults = 0;
    const std::vector<Kind> all = Kinds();
    for (std::size_t k = GetParam().first_kind; k < std::min(GetParam().last_kind, all.size());
         ++k) {
        const Kind& kind = all[k];
        kinds.push_back(kind.name);
        Tally& tally = tallies[kind.name];
        // At most 20 draws per mutant wanted. Draws that make nothing or leave the bytes unchanged
        // don't count toward n, so a kind that rarely succeeds stops short instead of looping
        // forever.
        for (std::size_t n = 0, tries = 0; n < per_kind && tries < per_kind * 20; ++tries) {
            Mutant mutant{kind.name, bank.bytes, ""};
            if (!kind.make(bank, random, mutant) || mutant.bytes == bank.bytes)
                continue;
            ++n;
            ++mutants;
            std::ofstream(path, std::ios::binary | std::ios::trunc) << mutant.bytes;
            const test::Reading damaged = test::ReadTables(path);
            // Checked in order: refused with a message that SaysDamaged accepts; read with
            // identical tables and rows; different but alike to valid data; otherwise a failure.
            // Only the first ten failures are reported in detail, but every one is counted.
            if (damaged.refused) {
                EXPECT_TRUE(test::SaysDamaged(damaged.why)) << kind.name << ": " << damaged.why;
                ++tally.refused;
            } else if (damaged.tables == original.tables && damaged.rows == original.rows) {
                ++tally.identical;
            } else if (!mutant.alike.empty()) {
                ++tally.alike[mutant.alike];
            } else if (++faults <= 10) {
                ADD_FAILURE() << kind.name << ": read with different rows, "
                              << Difference(bank.bytes, mutant.bytes);
            }
        }
    }
    EXPECT_EQ(faults, 0) << "mutants read with different rows";
    // Prints a table by kind: refused, identical, and the sum of the alike counts, each followed
    // by its alike reasons with their counts.
    std::printf("%s: %zu mutants\n", GetParam().name.c_str(), mutants);
    std::printf("  %-34s %8s %10s %18s\n", "kind", "refused", "identical", "indistinguishable");
    for (const std::string& name : kinds) {
        const Tally& tally = tallies[name];
        int alike = 0;
        for (const auto& [why, count] : tally.alike)
            alike += count;
        std::printf("  %-34s %8d %10d %18d\n", name.c_str(), tally.refused, tally.identical, alike);
        for (const auto& [why, count] : tally.alike)
            std::printf("      %d: %s\n", count, why.c_str());
    }
    // Records the mutant total as a property in the test results.
    RecordProperty("mutants", static_cast<int>(mutants));
}

// Each bank in two cases, the damage to rows and the damage to definitions, maps and
// pages, so that CTest runs them side by side.
INSTANTIATE_TEST_SUITE_P(
    Banks, StructuralDamage,
    ::testing::Values(BankCase{"QuestionBankRows", QuestionBank, 0, 9},
                      BankCase{"QuestionBankDefinitions", QuestionBank, 9, 99},
                      BankCase{"LongTextBankRows", LongTextBank, 0, 9},
                      BankCase{"LongTextBankDefinitions", LongTextBank, 9, 99}),
    [](const ::testing::TestParamInfo<BankCase>& param) { return param.param.name; });

}  // namespace
}  // namespace mx::db
