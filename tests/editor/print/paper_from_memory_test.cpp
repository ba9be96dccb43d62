// The papers printed are drawn over the tables in memory; they must be the papers the exam
// draws through the worker from the same file, seed for seed.
#include <gtest/gtest.h>

#include <random>

#include "db/bank_tables.h"
#include "db/record_set.h"
#include "paper_preview.h"
#include "print_test_support.h"

namespace mx::editor::test {
namespace {

// One profile under test: ksmode is the profile written into the bank, counts go to
// MarkedQuestions to fill it, and name only labels the instance.
struct ProfileCase {
    const char* name;
    const char* ksmode;
    std::vector<int> counts;
};

class PaperFromMemory : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(PaperFromMemory, SameOrderAsTheWorkerGivesForManySeeds) {
    TempDir dir;
    const std::string bank =
        WriteBank(dir.path(), GetParam().ksmode, MarkedQuestions(GetParam().counts, 0));
    db::Connection connection;
    ASSERT_TRUE(connection.Connect(bank, ""));
    db::BankTables tables;
    db::DbError error;
    ASSERT_TRUE(db::ReadBankTables(connection, tables, error));
    db::RecordSet records;
    records.Bind(connection);
    // A fixed engine seed gives the same 200 seed triples on every run, so any failing paper can
    // be drawn again.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> draw(1, 10000000);
    for (int n = 0; n < 200; ++n) {
        // Each seed is draw / 1e7, so it lies in (0, 1]: a draw of 2500000 gives 0.25, and
        // 10000000 gives exactly 1.
        const PaperSeeds seeds{draw(random) / 1e7, draw(random) / 1e7, draw(random) / 1e7};
        PaperPreview paper;
        QString why;
        ASSERT_TRUE(DrawPaperFrom(tables, seeds, paper, why)) << why.toStdString();
        ASSERT_TRUE(records.Open(paper.sql, 1));
        std::vector<std::int32_t> worker;
        // Move positions the record set, then the id is read, so worker holds ids in the order the
        // worker returned them.
        for (std::int32_t i = 0; i < records.RecordCount(); ++i) {
            records.Move(i);
            std::int32_t id = 0;
            records.ReadInt("id", id);
            worker.push_back(id);
        }
        std::vector<std::int32_t> memory;
        for (const PaperEntry& entry : paper.entries)
            memory.push_back(entry.id);
        // Whole vectors are compared, so the same ids in another order still fail; the paper's SQL
        // is printed to reproduce the query.
        ASSERT_EQ(memory, worker) << paper.sql;
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, PaperFromMemory,
                         ::testing::Values(ProfileCase{"km1", "km1", {50, 70}},
                                           ProfileCase{"km4", "km4", {25, 30, 8}}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mx::editor::test
