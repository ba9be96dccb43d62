// Every bank the Jet4 writer writes from values it accepts is a valid bank, and every valid
// bank must read back exactly: nothing refused as damaged, no row lost, added or changed.
// Random banks (support/random_bank.h) are read through the database layer and its worker,
// and through mdb-export as an independent reader. A fixed run of banks from one base seed
// goes with every test run; longer runs and replays are set from the environment:
//
//   MOCKEXAM_PROPERTY_SECONDS=600 build/tests/platform/test_db --gtest_filter='ValidBanks*'
//   MOCKEXAM_PROPERTY_SEED=<seed> build/tests/platform/test_db --gtest_filter='ValidBanks*'
//
// (the seed of a failing bank is printed; MOCKEXAM_KEEP_TEMP=1 keeps the bank's file).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "db/jet4_writer.h"
#include "support/bank_fixture.h"
#include "support/bank_readback.h"
#include "support/random_bank.h"
#include "support/write_errc_name.h"

namespace mx::db {
namespace {

using test::BankSizes;
using test::Question;
using test::Readback;
namespace limits = test::bank_limits;

constexpr std::uint64_t kBaseSeed = 0x5EED0F0000000000u;
constexpr std::uint64_t kBanksEachRun = 40;

struct Tally {
    std::uint64_t banks = 0;
    std::uint64_t rows = 0;
    std::uint64_t refused = 0;  // banks a reader refused, wholly or in part
    std::uint64_t changed = 0;  // banks a reader read otherwise than written
};

std::uint64_t EnvNumber(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 0) : otherwise;
}

// Writes the bank of `seed`, reads it both ways and counts it; a failure names the seed.
void CheckBank(std::uint64_t seed, Tally& tally) {
    test::Draws draws(seed);
    const test::RandomBank bank = test::DrawBank(draws);
    const std::string path = test::MakeTempDir() + "/data.mdb";
    WriteError error;
    ASSERT_TRUE(WriteJet4File(path, bank.tables, &error))
        << "seed " << seed
        << ": the writer refused a value it should take: " << test::WriteErrcName(error.code)
        << " in " << error.table << " row " << error.row << " column " << error.column;
    const Readback ours = test::ReadBackThroughDatabase(path, bank.tables);
    const Readback theirs = test::ReadBackThroughMdbExport(path, bank.tables);
    ++tally.banks;
    tally.rows += bank.rows;
    tally.refused += !ours.refused.empty() || !theirs.refused.empty();
    tally.changed += !ours.changed.empty() || !theirs.changed.empty();
    if (ours.Clean() && theirs.Clean()) {
        std::filesystem::remove(path);
        return;
    }
    std::string findings;
    int shown = 0;
    for (const auto* list : {&ours.refused, &ours.changed, &theirs.refused, &theirs.changed}) {
        for (const std::string& finding : *list) {
            if (shown++ < 6)
                findings += "\n  " + finding;
        }
    }
    ADD_FAILURE() << "the valid bank of seed " << seed << " (" << bank.rows
                  << " rows) did not read back as written (replay with MOCKEXAM_PROPERTY_SEED="
                  << seed << "; the file: " << path << " with MOCKEXAM_KEEP_TEMP=1):" << findings;
}

TEST(ValidBanksProperty, EveryRandomBankReadsBackExactly) {
    Tally tally;
    const std::uint64_t replay = EnvNumber("MOCKEXAM_PROPERTY_SEED", 0);
    const std::uint64_t seconds = EnvNumber("MOCKEXAM_PROPERTY_SECONDS", 0);
    const auto start = std::chrono::steady_clock::now();
    if (replay != 0) {
        CheckBank(replay, tally);
    } else {
        for (std::uint64_t n = 0;; ++n) {
            if (seconds == 0
                    ? n >= kBanksEachRun
                    : std::chrono::steady_clock::now() - start >= std::chrono::seconds(seconds)) {
                break;
            }
            CheckBank(kBaseSeed + n, tally);
        }
    }
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    std::printf(
        "valid banks: %llu banks, %llu rows, refused %llu, changed %llu (seeds from %#llx, "
        "%.1f s)\n",
        static_cast<unsigned long long>(tally.banks), static_cast<unsigned long long>(tally.rows),
        static_cast<unsigned long long>(tally.refused),
        static_cast<unsigned long long>(tally.changed),
        static_cast<unsigned long long>(replay != 0 ? replay : kBaseSeed), took.count());
    EXPECT_GT(tally.banks, 0u);
}

// The same property at the lengths where the writer stores a value another way, and at its
// limits, each for certain rather than by chance.
struct EdgeCase {
    std::string name;
    std::vector<WriteTable> (*tables)();
};

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// `units` UTF-16 units of Chinese with an emoji every so often, so that long values split
// a surrogate pair where a chain's pieces meet.
std::string UnitsOfText(std::size_t units) {
    std::string text;
    std::size_t n = 0;
    for (; n + 2 <= units; n += n % 7 == 0 ? 2 : 1)
        text += n % 7 == 0 ? "😀" : "汉";
    if (n < units)
        text += "字";
    return text;
}

// The longest memo the writer takes, mostly ASCII so that it is quick to make and compare.
std::string LongestMemo() {
    return std::string(limits::kLongestMemo - 3, 'a') + "汉😀";
}

std::vector<WriteTable> QuestionsWithTitles(const std::vector<std::string>& titles) {
    auto questions = test::GeneratedQuestions({static_cast<int>(titles.size())});
    for (std::size_t i = 0; i < titles.size(); ++i)
        questions[i].title = titles[i];
    return {test::ConfigTable("km1", 45000.0, "模拟考试"), test::ShitiTable(questions)};
}

std::vector<WriteTable> AroundEachStorageEdge() {
    std::vector<std::string> titles;
    for (const std::size_t edge :
         {limits::kInlineMemoUnits, limits::kChainPiece, limits::kOneLongValueRow,
          2 * limits::kChainPiece, 3 * limits::kChainPiece})
        for (std::size_t units = edge - 2; units <= edge + 2; ++units)
            titles.push_back(UnitsOfText(units));
    return QuestionsWithTitles(titles);
}

const EdgeCase kEdgeCases[] = {
    {"SharedPassageInOneLongValueRow",
     [] { return QuestionsWithTitles(std::vector<std::string>(6, UnitsOfText(1500))); }},
    {"SharedPassageInAChain",
     [] { return QuestionsWithTitles(std::vector<std::string>(6, UnitsOfText(9000))); }},
    {"SharedPassageInEveryMemo",
     [] {
         auto questions = test::GeneratedQuestions({0, 4});
         const std::string passage = UnitsOfText(1200);
         for (Question& q : questions)
             q.title = q.item1 = q.item2 = q.item3 = q.item4 = passage;
         return std::vector<WriteTable>{test::ConfigTable("km4", 45000.0, "模拟考试"),
                                        test::ShitiTable(questions)};
     }},
    {"AroundEachStorageEdge", AroundEachStorageEdge},
    {"LongestMemo", [] { return QuestionsWithTitles({LongestMemo()}); }},
    {"FullTextColumns",
     [] {
         auto questions = test::GeneratedQuestions({1, 1});
         questions[0].picture = Repeat("😀", 127) + "a";
         questions[1].picture = Repeat("图", 255);
         return std::vector<WriteTable>{
             test::ConfigTable("ｋｍ４ｋｍ４ｋｍ４ｋ", 45000.0, Repeat("试", 255)),
             test::ShitiTable(questions)};
     }},
    {"IntegersAtTheirEnds",
     [] {
         auto questions = test::GeneratedQuestions({0, 4});
         const std::int64_t ends[][2] = {
             {1, 0}, {2147483647, 32767}, {-2147483648LL, -32768}, {-1, -1}};
         for (std::size_t i = 0; i < questions.size(); ++i) {
             questions[i].id = questions[i].answer = questions[i].explainid = ends[i][0];
             questions[i].type = ends[i][1];
         }
         return std::vector<WriteTable>{test::ConfigTable("km1", 2958465.99998843, ""),
                                        test::ShitiTable(questions)};
     }},
    {"EveryControlCharacter",
     [] {
         std::string controls;
         for (char32_t c = 0; c < 0x20; ++c)
             test::AppendUtf8(controls, c);
         for (char32_t c = 0x7F; c < 0xA0; ++c)
             test::AppendUtf8(controls, c);
         return QuestionsWithTitles({controls, controls + "\u202Eabc\u202C", "\uFFFF\uFFFE"});
     }},
    {"ByteOrderMarkAfterTheStart",
     [] {
         return QuestionsWithTitles({"a\uFEFF", "题\uFEFF目", UnitsOfText(700) + "\uFEFF",
                                     "\u200B\uFEFF" + UnitsOfText(3000), "\uFFFE\uFEFF"});
     }},
    {"RightToLeftAndBidiMarks",
     [] {
         return QuestionsWithTitles(
             {"שלום עולם", "مرحبا بالعالم\u200F", "\u202Eabc", "\u2067עברית\u2069 and English"});
     }},
    {"NullsAndEmptyTexts",
     [] {
         auto questions = test::GeneratedQuestions({2});
         questions[0] = {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
         questions[1] = {std::int64_t{2}, std::int64_t{0}, std::string(), std::string(),
                         std::string(),   std::string(),   std::string(), std::string(),
                         std::int64_t{0}, std::int64_t{0}};
         return std::vector<WriteTable>{test::ConfigTable({}, {}, {}), test::ShitiTable(questions)};
     }},
    {"OneQuestionOverAndOver",
     [] {
         // Rows alike (ids too: the bank tool warns of them, the program reads them) fill
         // data pages alike byte for byte, three long rows to a page.
         auto question = test::GeneratedQuestions({1});
         question[0].title = UnitsOfText(400);
         question[0].item1 = question[0].item2 = question[0].item3 = UnitsOfText(300);
         return std::vector<WriteTable>{test::ConfigTable("km1", 45000.0, "模拟考试"),
                                        test::ShitiTable(std::vector<Question>(12, question[0]))};
     }},
    {"NoRowsAtAll",
     [] {
         WriteTable config = test::ConfigTable({}, {}, {});
         config.rows.clear();
         return std::vector<WriteTable>{config, test::ShitiTable({})};
     }},
};

void PrintTo(const EdgeCase& edge, std::ostream* out) {
    *out << edge.name;
}

class ValidBankEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ValidBankEdges, ReadsBackExactly) {
    const std::vector<WriteTable> tables = GetParam().tables();
    const std::string path = test::WriteTempBank(tables);
    const Readback ours = test::ReadBackThroughDatabase(path, tables);
    EXPECT_EQ(ours.refused, std::vector<std::string>{});
    EXPECT_EQ(ours.changed, std::vector<std::string>{});
    const Readback theirs = test::ReadBackThroughMdbExport(path, tables);
    EXPECT_EQ(theirs.refused, std::vector<std::string>{});
    EXPECT_EQ(theirs.changed, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Edges, ValidBankEdges, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& edge) {
                             return edge.param.name;
                         });

// One unit past each limit the writer refuses, so that the limits above are the writer's.
TEST(ValidBankEdges, OneUnitPastEachLimitIsRefused) {
    struct Past {
        const char* name;
        std::vector<WriteTable> tables;
        WriteErrc code;
    };
    auto picture = test::GeneratedQuestions({1});
    picture[0].picture = Repeat("😀", 128);
    const Past cases[] = {
        {"memo", QuestionsWithTitles({LongestMemo() + "a"}), WriteErrc::MemoTooLong},
        {"picture", {test::ShitiTable(picture)}, WriteErrc::TextTooLong},
        {"ksmode", {test::ConfigTable("km1km1km1km1", {}, {})}, WriteErrc::TextTooLong},
    };
    for (const Past& c : cases) {
        WriteError error;
        EXPECT_EQ(Jet4FileBytes(c.tables, &error), "") << c.name;
        EXPECT_EQ(error.code, c.code) << c.name;
    }
}

}  // namespace
}  // namespace mx::db
