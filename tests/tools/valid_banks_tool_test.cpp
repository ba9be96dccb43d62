// The bank tool on random valid banks (the property test's banks, support/random_bank.h):
// `check` reads every row and may find problems with the questions, but never refuses the
// file; `paper` never calls it damaged; `export -o` writes every row as it was written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "db/jet4_writer.h"
#include "support/bank_tool.h"
#include "support/mdb_export.h"
#include "support/random_bank.h"

namespace mx::tools::test {
namespace {

constexpr std::uint64_t kBaseSeed = 0x5EED0F0000000000u;
constexpr std::uint64_t kBanks = 12;

// What `export` writes for a value: NULL and the empty text alike as an empty field.
std::string ExportedText(const db::WriteValue& value, db::WriteType type) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (const auto* days = std::get_if<double>(&value))
        return type == db::WriteType::DateTime ? DateTimeText(*days) : std::to_string(*days);
    return "";
}

TEST(ValidBanksThroughTheTool, CheckPaperAndExportReadEveryRow) {
    std::uint64_t rows = 0;
    for (std::uint64_t seed = kBaseSeed; seed < kBaseSeed + kBanks; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        mx::test::Draws draws(seed);
        const mx::test::RandomBank bank = mx::test::DrawBank(draws);
        rows += bank.rows;
        const TempDir dir;
        ASSERT_TRUE(db::WriteJet4File(dir / "data.mdb", bank.tables));

        const ToolRun check = RunBankTool({"check", dir / "data.mdb"});
        EXPECT_NE(check.exit_code, 2) << check.err;
        EXPECT_EQ(check.err, "");

        // The paper may be refused for the bank's contents (a profile it does not know),
        // never for its file.
        const ToolRun paper = RunBankTool({"paper", dir / "data.mdb", "--seeds", "0.1,0.2,0.3"});
        EXPECT_EQ(paper.err.find("damaged"), std::string::npos) << paper.err;
        EXPECT_EQ(paper.err.find("not a question bank"), std::string::npos) << paper.err;

        const ToolRun exported = RunBankTool({"export", dir / "data.mdb", "-o", dir / "out"});
        ASSERT_EQ(exported.exit_code, 0) << exported.err;
        for (const db::WriteTable& table : bank.tables) {
            std::vector<mx::test::CsvRow> csv =
                mx::test::ParseCsv(ReadFile(dir / ("out/" + table.name + ".csv")));
            ASSERT_EQ(csv.size(), table.rows.size() + 1) << table.name;
            for (std::size_t r = 0; r < table.rows.size(); ++r) {
                ASSERT_EQ(csv[r + 1].size(), table.columns.size()) << table.name << " row " << r;
                for (std::size_t c = 0; c < table.columns.size(); ++c) {
                    EXPECT_EQ(csv[r + 1][c].text,
                              ExportedText(table.rows[r][c], table.columns[c].type))
                        << table.name << " row " << r << " column " << table.columns[c].name;
                }
            }
        }
    }
    std::printf("the bank tool on valid banks: %llu banks, %llu rows\n",
                static_cast<unsigned long long>(kBanks), static_cast<unsigned long long>(rows));
}

}  // namespace
}  // namespace mx::tools::test
