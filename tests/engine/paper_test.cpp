/*
 * Tests the pure steps behind drawing a paper: the three seeds, the profile looked up by ksmode,
 * the SQL text each profile runs, the message for an unknown profile and the explanation address.
 * ScriptedRandom stands in for the random source. It returns preset draws in order and logs each
 * reseed and draw, so one test can check both the order of calls and how draws turn into seeds.
 */
#include "engine/paper.h"
#include "engine/load_paper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/program.h"

namespace mx {
namespace {

// Draws the values it was given and records how it was driven.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(std::vector<std::int32_t> draws) : draws_(std::move(draws)) {}
    void ReseedFromClock() override { calls += "seed "; }
    std::int32_t Draw(std::int32_t low, std::int32_t high) override {
        calls += "draw(" + std::to_string(low) + "," + std::to_string(high) + ") ";
        // at() throws if the code draws more values than were scripted, which fails the test
        // instead of reading past the end.
        return draws_.at(next_++);
    }
    std::string calls;

  private:
    std::vector<std::int32_t> draws_;
    std::size_t next_ = 0;
};

TEST(DrawPaperSeedsTest, ReseedsBeforeEachOfThreeDraws) {
    ScriptedRandom random({1, 5000000, 10000000});
    const PaperSeeds seeds = DrawPaperSeeds(random);
    EXPECT_EQ(random.calls, "seed draw(1,10000000) seed draw(1,10000000) seed draw(1,10000000) ");
    // The draws 1, 5000000 and 10000000 give 1e-7, 0.5 and 1.0, so each seed is its draw divided
    // by 10000000.
    EXPECT_DOUBLE_EQ(seeds[0], 1e-7);
    EXPECT_DOUBLE_EQ(seeds[1], 0.5);
    EXPECT_DOUBLE_EQ(seeds[2], 1.0);
}

TEST(ProfileTest, ExactCaseSensitiveNames) {
    struct Case {
        const char* ksmode;
        std::int32_t profile;
        int minutes;
        int count;
    };
    // Only the exact lowercase names km1 and km4 are known. Any other name, including one with a
    // trailing blank or a different case, gives profile 0 with 0 minutes yet a count of 50.
    const Case cases[] = {
        {"km1", 1, 45, 100}, {"km4", 4, 30, 50}, {"KM1", 0, 0, 50},
        {"km1 ", 0, 0, 50},  {"", 0, 0, 50},     {"km2", 0, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ksmode);
        const std::int32_t profile = ProfileOf(c.ksmode);
        EXPECT_EQ(profile, c.profile);
        EXPECT_EQ(ProfileMinutes(profile), c.minutes);
        EXPECT_EQ(ProfileQuestionCount(profile), c.count);
    }
}

// The text is compared exactly, spacing included. km1 orders by Rnd(seed-id), and its seeds are
// written out in full.
TEST(PaperSqlTest, Km1CharacterForCharacter) {
    EXPECT_EQ(PaperSql(1, {0.1234567, 0.5, 0.25}),
              "(SELECT top 40 * FROM shiti where type=0 ORDER BY Rnd(0.1234567-id)) union all "
              "(SELECT top 60 * FROM shiti where type=1   ORDER BY Rnd(0.5-id))");
}

TEST(PaperSqlTest, Km4CharacterForCharacter) {
    // km4 orders by Rnd(-(id+seed)), and a small seed such as 0.0000012 is written in exponent
    // form as 1.2e-006.
    EXPECT_EQ(PaperSql(4, {0.0000012, 1.0, 0.0001}),
              "(SELECT top 20 * FROM shiti where type=0 ORDER BY Rnd(-(id+1.2e-006))) union all "
              "(SELECT top 25 * FROM shiti where type=1 ORDER BY Rnd(-(id+1))) union all "
              "(SELECT top 5 * FROM shiti where type=2  ORDER BY Rnd(-(id+0.0001)))");
}

TEST(PaperSqlTest, UnknownProfileHasNoQuery) {
    // Profile 0 yields an empty query, so no SQL can be run for an unknown ksmode.
    EXPECT_EQ(PaperSql(0, {0.5, 0.5, 0.5}), "");
}

TEST(UnknownProfileMessageTest, NamesFoundAndValidValues) {
    EXPECT_EQ(UnknownProfileMessage("km2"), "题库配置 ksmode 的值“km2”无效，应为“km1”或“km4”。");
}

TEST(ExplanationAddressTest, PathUnderTiku) {
    EXPECT_EQ(ExplanationAddress("http://example.test", 1234),
              "http://example.test/tiku/1234.html");
}

}  // namespace
}  // namespace mx
