// `mockexam-bank paper`: the query as sent and the order it draws, worked out here
// independently from the published Rnd algorithm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/paper.h"
#include "support/bank_tool.h"

namespace mx::tools::test {
namespace {

namespace fs = std::filesystem;

// Jet's Rnd for a negative argument: the single-precision bit pattern seeds one step
// of the 24-bit generator.
float RndOfNegative(double x) {
    // Rnd works on the single-precision value, so the double is narrowed before its bits are read.
    const float single = static_cast<float>(x);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &single, sizeof bits);
    // The bits plus their top byte, kept to 24 bits, give the seed. For -10 the bits are
    // 0xC1200000, plus 0xC1, masked to 0x2000C1.
    std::uint32_t seed = (bits + (bits >> 24)) & 0xFFFFFFu;
    seed = (seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    // Dividing by 2^24 maps the 24-bit state into [0, 1).
    return static_cast<float>(seed) / 16777216.0f;
}

TEST(PaperRnd, IndependentRndMatchesThePublishedValue) {
    // Checks this independent version against one known value before the paper tests rely on it.
    EXPECT_FLOAT_EQ(RndOfNegative(-10), 0.3276443f);
}

struct Question {
    int id;
    int type;
    int answer;
};

// The rows of one type group in scan order, sorted by key (stable: ties keep scan
// order), cut at `top`.
std::vector<Question> Group(const std::vector<Question>& bank, int type, int top,
                            double (*argument)(int id, double seed), double seed) {
    // Only rows of the wanted type are keyed, in the order the bank was written, which is the scan
    // order the stable sort keeps for ties.
    std::vector<std::pair<float, Question>> keyed;
    for (const Question& q : bank) {
        if (q.type == type)
            keyed.emplace_back(RndOfNegative(argument(q.id, seed)), q);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Question> group;
    // A group smaller than `top` is returned whole; `top` only cuts when there are more rows.
    for (std::size_t i = 0; i < keyed.size() && static_cast<int>(i) < top; ++i) {
        group.push_back(keyed[i].second);
    }
    return group;
}

// Mirrors "Rnd(0.5-id)" in the km1 query. Ids from ScatteredBank are at least 2 and the seeds stay
// below 1, so the argument is always negative, as RndOfNegative needs.
double Km1Argument(int id, double seed) {
    return seed - id;
}
// Mirrors "Rnd(-(id+seed))" in the km4 query; it is negative for every positive id and seed.
double Km4Argument(int id, double seed) {
    return -(id + seed);
}

void WriteBank(const fs::path& dir, const std::string& ksmode, const std::vector<Question>& bank) {
    WriteFile(dir / "config.csv", ConfigCsv(ksmode));
    std::string shiti = kShitiHeader;
    for (const Question& q : bank) {
        QuestionLine line = GoodQuestion(q.id, q.type);
        // GoodQuestion's answer is replaced, so each row carries the answer ScatteredBank chose
        // and PaperLines can expect it back.
        line.answer = std::to_string(q.answer);
        shiti += line.Csv();
    }
    WriteFile(dir / "shiti.csv", shiti);
}

// The expected paper output: a header, then one row per question numbered from 1, with id, type
// and answer separated by tabs.
std::vector<std::string> PaperLines(const std::vector<Question>& paper) {
    std::vector<std::string> lines = {"number\tid\ttype\tanswer"};
    for (std::size_t n = 0; n < paper.size(); ++n) {
        lines.push_back(std::to_string(n + 1) + "\t" + std::to_string(paper[n].id) + "\t" +
                        std::to_string(paper[n].type) + "\t" + std::to_string(paper[n].answer));
    }
    return lines;
}

// Ids scattered and types interleaved, so that neither scan order nor id order can
// pass for the random order.
std::vector<Question> ScatteredBank(int true_false, int single, int multiple) {
    std::vector<Question> bank;
    int left[3] = {true_false, single, multiple};
    // Types take turns by i % 3, and a type whose count is used up is skipped, so the loop ends
    // once all three counts reach zero.
    for (int i = 0; left[0] + left[1] + left[2] > 0; ++i) {
        const int type = i % 3;
        if (left[type] == 0)
            continue;
        --left[type];
        // True/false answers alternate 1 and 2, single-choice answers run 1 to 4, and
        // multiple-choice answers run 12 to 14.
        const int answer = type == 0 ? 1 + i % 2 : type == 1 ? 1 + i % 4 : 12 + i % 3;
        // 37 and 1009 share no factor, so the ids stay distinct for the first 1009 steps. For
        // example, i = 0, 1, 2 give ids 2, 39, 76.
        bank.push_back({(i * 37) % 1009 + 2, type, answer});
    }
    return bank;
}

TEST(Paper, Km1OrderForFixedSeeds) {
    const TempDir temp;
    const std::vector<Question> bank = ScatteredBank(9, 12, 2);
    WriteBank(temp.path() / "src", "km1", bank);
    ASSERT_EQ(RunBankTool({"build", temp / "src", "-o", temp / "data.mdb", "-q"}).exit_code, 0);

    // The km1 query has only two groups, so the third seed is not used.
    const ToolRun run = RunBankTool({"paper", temp / "data.mdb", "--seeds", "0.5,0.25,0.125"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(),
              "(SELECT top 40 * FROM shiti where type=0 ORDER BY Rnd(0.5-id)) union all (SELECT "
              "top 60 * FROM shiti where type=1   ORDER BY Rnd(0.25-id))");
    // Both groups are smaller than their tops (9 < 40, 12 < 60), so this test checks order only,
    // not cuts.
    std::vector<Question> paper = Group(bank, 0, 40, Km1Argument, 0.5);
    const std::vector<Question> single = Group(bank, 1, 60, Km1Argument, 0.25);
    paper.insert(paper.end(), single.begin(), single.end());
    lines.erase(lines.begin());
    EXPECT_EQ(lines, PaperLines(paper));
}

TEST(Paper, Km4TopCutsForFixedSeedsWithExponentForm) {
    const TempDir temp;
    // 23, 28 and 8 rows exceed the km4 tops 20, 25 and 5, so each group is cut and the paper
    // totals 50.
    const std::vector<Question> bank = ScatteredBank(23, 28, 8);
    WriteBank(temp.path() / "src", "km4", bank);
    ASSERT_EQ(RunBankTool({"build", temp / "src", "-o", temp / "data.mdb", "-q"}).exit_code, 0);

    const PaperSeeds seeds = {0.0000012, 0.9999999, 0.3141593};
    const ToolRun run =
        RunBankTool({"paper", temp / "data.mdb", "--seeds", "0.0000012,0.9999999,0.3141593"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), PaperSql(ProfileOf("km4"), seeds));
    // A seed this small appears in the query in exponent form with a three-digit exponent. The
    // expected keys must use the same value, 0.0000012.
    EXPECT_NE(lines.front().find("Rnd(-(id+1.2e-006))"), std::string::npos);
    std::vector<Question> paper;
    // Seeds are used in type order: type 0 takes the first seed, type 1 the second, type 2 the
    // third.
    for (const auto& [type, top] : {std::pair{0, 20}, std::pair{1, 25}, std::pair{2, 5}}) {
        const std::vector<Question> group =
            Group(bank, type, top, Km4Argument, seeds[static_cast<std::size_t>(type)]);
        paper.insert(paper.end(), group.begin(), group.end());
    }
    ASSERT_EQ(paper.size(), 50u);
    lines.erase(lines.begin());
    EXPECT_EQ(lines, PaperLines(paper));
}

TEST(Paper, DrawsItsOwnSeedsWithoutTheOption) {
    const TempDir temp;
    WriteBank(temp.path() / "src", "km1", ScatteredBank(45, 65, 0));
    ASSERT_EQ(RunBankTool({"build", temp / "src", "-o", temp / "data.mdb", "-q"}).exit_code, 0);
    const ToolRun run = RunBankTool({"paper", temp / "data.mdb"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // 40 + 60 questions drawn from 110, plus the query line and the header line, give 102 lines.
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_TRUE(lines[0].starts_with("(SELECT top 40 * FROM shiti where type=0 ORDER BY Rnd(0."));
    EXPECT_TRUE(lines[2].starts_with("1\t"));
    EXPECT_TRUE(lines[101].starts_with("100\t"));
}

TEST(Paper, UnusableInputs) {
    const TempDir temp;
    WriteBank(temp.path() / "src", "km2", ScatteredBank(3, 3, 0));
    ASSERT_EQ(RunBankTool({"build", temp / "src", "-o", temp / "data.mdb", "-q"}).exit_code, 0);
    // The config has only a header, so the table config has no row.
    WriteFile(temp.path() / "empty" / "config.csv", "ksmode,explaindate,title\n");
    WriteFile(temp.path() / "empty" / "shiti.csv", QuestionsCsv(40, 60, 0));
    ASSERT_EQ(RunBankTool({"build", temp / "empty", "-o", temp / "empty.mdb", "-q"}).exit_code, 0);
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"paper", temp / "empty.mdb"},
         "mockexam-bank paper: the table config has no row, so the program draws no paper\n"},
        {{"paper", temp / "data.mdb"},
         "mockexam-bank paper: ksmode \"km2\" selects no exam profile, so the program draws no "
         "paper\n"},
        {{"paper", temp / "data.mdb", "--seeds", "0.1,0.2"},
         "mockexam-bank paper: --seeds wants three numbers separated by commas, such as "
         "0.25,0.5,0.75; got \"0.1,0.2\"\n"},
        {{"paper", temp / "data.mdb", "--seeds", "0.1,x,0.3"},
         "mockexam-bank paper: --seeds wants three numbers separated by commas, such as "
         "0.25,0.5,0.75; got \"0.1,x,0.3\"\n"},
        {{"paper", temp / "nothing.mdb"}, ""},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.back());
        ExpectRefusal(args, message);
    }
}

// Output that cannot be written is an error, not a cut paper with exit status 0.
TEST(Paper, FullDiskIsAnError) {
    const TempDir temp;
    WriteBank(temp.path() / "src", "km1", ScatteredBank(40, 60, 0));
    ASSERT_EQ(RunBankTool({"build", temp / "src", "-o", temp / "data.mdb", "-q"}).exit_code, 0);
    // stdout goes to /dev/full, so every write of the paper fails with "no space left on device".
    const ToolRun run = RunBankToolWithOutput({"paper", temp / "data.mdb"}, "/dev/full");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "mockexam-bank paper: cannot write to stdout: No space left on device\n");
}

}  // namespace
}  // namespace mx::tools::test
