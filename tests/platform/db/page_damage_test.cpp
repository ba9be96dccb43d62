// Page-level damage, the commonest kind a bank file meets (cut short at a page boundary,
// a page zeroed, two pages swapped, a page copied over another or written twice): every
// damaged file either reads exactly as the undamaged one, table for table and row for row,
// or is refused as damaged. Never may rows go missing without a word. One copy is the
// exception, as the file cannot tell it from valid data: a page copied over another of the
// same table with as many rows (for long values: the same rows at the same offsets) reads
// as rows or values that are the same twice, which a question repeated word for word or a
// shared passage legitimately gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "damage_reading.h"
#include "db/jet4_writer.h"
#include "db/mdb_database.h"
#include "db/record_set.h"
#include "support/bank_fixture.h"
#include "support/real_banks.h"

namespace mx::db {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::Reading;
using test::SaysDamaged;

struct Damage {
    std::string name;
    std::function<std::string(const std::string& bytes, std::size_t page_size)> apply;
    std::size_t copied_from = 0;  // for a page copied over the next one
};

std::string Page(const std::string& bytes, std::size_t page, std::size_t size) {
    return bytes.substr(page * size, size);
}

// The damages of one file: each kind at each page of `pages`.
std::vector<Damage> DamagesAt(const std::vector<std::size_t>& pages, std::size_t count) {
    std::vector<Damage> damages;
    for (const std::size_t p : pages) {
        const std::string at = std::to_string(p);
        if (p >= 1)
            damages.push_back({"CutTo" + at, [p](const std::string& b, std::size_t size) {
                                   return b.substr(0, p * size);
                               }});
        damages.push_back({"Zeroed" + at, [p](const std::string& b, std::size_t size) {
                               std::string d = b;
                               std::fill_n(d.begin() + static_cast<std::ptrdiff_t>(p * size), size,
                                           '\0');
                               return d;
                           }});
        if (p + 1 < count) {
            damages.push_back({"Swapped" + at, [p](const std::string& b, std::size_t size) {
                                   std::string d = b;
                                   d.replace(p * size, size, Page(b, p + 1, size));
                                   d.replace((p + 1) * size, size, Page(b, p, size));
                                   return d;
                               }});
            damages.push_back({"CopiedOverNext" + at,
                               [p](const std::string& b, std::size_t size) {
                                   std::string d = b;
                                   d.replace((p + 1) * size, size, Page(b, p, size));
                                   return d;
                               },
                               p});
        }
        damages.push_back({"WrittenTwice" + at, [p](const std::string& b, std::size_t size) {
                               std::string d = b;
                               d.insert(p * size, Page(b, p, size));
                               return d;
                           }});
    }
    return damages;
}

// Whether `damage` copies a data page over another of the same table with as many rows (a
// long-value page: with the same row offsets too): nothing in the file then tells the copy
// from rows or values that are the same twice.
bool CopiesPageLaidOutAlike(const Damage& damage, const std::string& bytes, std::size_t page_size) {
    if (damage.name.rfind("CopiedOverNext", 0) != 0)
        return false;
    const std::string from = Page(bytes, damage.copied_from, page_size);
    const std::string over = Page(bytes, damage.copied_from + 1, page_size);
    const std::size_t rows_at = page_size == 2048 ? 8 : 12;
    if (from.size() < rows_at + 2 || from[0] != 1 || over[0] != 1 ||
        from.compare(4, 4, over, 4, 4) != 0)
        return false;
    if (from.compare(4, 4, "LVAL") != 0)
        return from.compare(rows_at, 2, over, rows_at, 2) == 0;
    const std::size_t rows = static_cast<unsigned char>(from[rows_at]) +
                             256u * static_cast<unsigned char>(from[rows_at + 1]);
    const std::size_t table_end = rows_at + 2 + 2 * rows;
    return table_end <= page_size &&
           from.compare(rows_at, table_end - rows_at, over, rows_at, table_end - rows_at) == 0;
}

struct Source {
    std::string name;
    std::function<std::string()> path;
};

std::string WriteBank(const std::vector<WriteTable>& tables) {
    return test::WriteTempBank(tables);
}

std::vector<Source> Sources() {
    std::vector<Source> sources = {
        {"SampleBank", [] { return std::string(MOCKEXAM_BINARY_DIR) + "/samples/bank/data.mdb"; }},
        {"WriterBank",
         [] {
             return WriteBank({test::ConfigTable("km1", 45000.0, "模拟考试"),
                               test::ShitiTable(test::GeneratedQuestions({50, 70}))});
         }},
        {"WriterBankWithLongValues",
         [] {
             auto questions = test::GeneratedQuestions({6, 6});
             for (std::size_t i = 0; i < questions.size(); ++i) {
                 // Some texts in one long-value row, some in a chain of them, each of its
                 // own length: a page copied over another then shows in the lengths.
                 questions[i].title = std::string((i % 2 == 0 ? 3000 : 9000) + 7 * i,
                                                  static_cast<char>('a' + i % 26));
             }
             return WriteBank(
                 {test::ConfigTable("km4", 45000.0, "模拟考试"), test::ShitiTable(questions)});
         }},
        {"WriterBankWithSharedPassages",
         [] {
             // A reading passage shared by several questions, word for word: their
             // long-value pages are alike byte for byte, and the bank is valid.
             auto questions = test::GeneratedQuestions({6, 6});
             const std::string passage(2600, 'p');
             for (std::size_t i = 0; i < questions.size(); ++i)
                 questions[i].title = i % 3 == 2 ? std::string(9000, 'q') : passage;
             return WriteBank(
                 {test::ConfigTable("km4", 45000.0, "模拟考试"), test::ShitiTable(questions)});
         }},
    };
    // Without the real files only the writer's banks are damaged (RealBanksPresent says why).
    if (!test::RealBanksPresent())
        return sources;
    for (const auto& entry : fs::directory_iterator(MOCKEXAM_REALBANKS_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".mdb" || ext == ".accdb")) {
            const std::string path = entry.path().string();
            sources.push_back({entry.path().stem().string(), [path] { return path; }});
        }
    }
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.name < b.name; });
    return sources;
}

// All pages of a small file; of a larger one the first pages (header, maps, catalog) and
// a fixed sample of the others.
std::vector<std::size_t> PagesToDamage(std::size_t count) {
    constexpr std::size_t kAll = 24;
    std::vector<std::size_t> pages;
    for (std::size_t p = 0; p < std::min(count, kAll); ++p)
        pages.push_back(p);
    std::mt19937 random(static_cast<unsigned>(count));
    for (std::size_t n = 0; count > kAll && n < kAll; ++n)
        pages.push_back(kAll + random() % (count - kAll));
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

class PageDamage : public ::testing::TestWithParam<Source> {
  protected:
    void SetUp() override { SetCheckBaseTime(std::chrono::milliseconds(500)); }
    void TearDown() override { SetCheckBaseTime(std::chrono::milliseconds(2000)); }
};

TEST_P(PageDamage, ReadsAsUndamagedOrIsRefused) {
    const std::string original_path = GetParam().path();
    const Reading original = test::ReadTables(original_path);
    ASSERT_FALSE(original.refused) << original.why;
    const std::string bytes = ReadBytes(original_path);
    const std::size_t page_size = bytes.size() > 0x14 && bytes[0x14] == 0 ? 2048 : 4096;
    const std::size_t count = bytes.size() / page_size;
    const std::string path = test::MakeTempDir() + "/data.mdb";
    int refused = 0;
    int same = 0;
    int alike = 0;
    for (const Damage& damage : DamagesAt(PagesToDamage(count), count)) {
        SCOPED_TRACE(damage.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damage.apply(bytes, page_size);
        const Reading damaged = test::ReadTables(path);
        if (damaged.refused) {
            EXPECT_TRUE(SaysDamaged(damaged.why)) << damaged.why;
            ++refused;
            continue;
        }
        if (CopiesPageLaidOutAlike(damage, bytes, page_size) && damaged.rows != original.rows) {
            ++alike;
            continue;
        }
        EXPECT_EQ(damaged.tables, original.tables);
        ASSERT_EQ(damaged.rows.size(), original.rows.size());
        for (std::size_t t = 0; t < original.rows.size(); ++t) {
            EXPECT_EQ(damaged.rows[t].size(), original.rows[t].size()) << original.tables[t];
            EXPECT_TRUE(damaged.rows[t] == original.rows[t]) << original.tables[t];
        }
        if (HasFailure())
            return;  // one damage read wrongly says enough; the rest would repeat it
        ++same;
    }
    RecordProperty("refused", refused);
    RecordProperty("read_as_undamaged", same);
    RecordProperty("copies_laid_out_alike", alike);
}

INSTANTIATE_TEST_SUITE_P(Files, PageDamage, ::testing::ValuesIn(Sources()),
                         [](const ::testing::TestParamInfo<Source>& param) {
                             std::string name;
                             for (const char c : param.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace mx::db
