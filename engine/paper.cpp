/*
 * Turns a config's ksmode into a profile with its minutes and question count, draws three seed
 * fractions, and builds the profile's union query, with each seed placed in the Rnd ordering of
 * one question type's group.
 */
#include "engine/paper.h"

#include "core/number_text.h"

namespace mx {

namespace {
constexpr std::int32_t kSeedDraws = 10000000;
}  // namespace

PaperSeeds DrawPaperSeeds(RandomSource& random) {
    PaperSeeds seeds{};
    for (double& seed : seeds) {
        random.ReseedFromClock();
        // Draw(1, 10000000) divided by 10000000.0 lies in (0, 1]; a draw of 5000000 gives 0.5.
        seed = random.Draw(1, kSeedDraws) / static_cast<double>(kSeedDraws);
    }
    return seeds;
}

std::int32_t ProfileOf(const std::string& ksmode) {
    if (ksmode == "km1")
        return kProfileKm1;
    if (ksmode == "km4")
        return kProfileKm4;
    return 0;
}

int ProfileMinutes(std::int32_t profile) {
    if (profile == kProfileKm1)
        return 45;
    if (profile == kProfileKm4)
        return 30;
    return 0;
}

int ProfileQuestionCount(std::int32_t profile) {
    // Any profile other than km1, including 0, counts 50.
    return profile == kProfileKm1 ? 100 : 50;
}

std::string PaperSql(std::int32_t profile, const PaperSeeds& seeds) {
    // The blanks inside are part of the statements the bank was always queried with.
    if (profile == kProfileKm1) {
        // km1 takes 40 true/false then 60 single-choice questions, each group ordered by its own
        // seed.
        return "(SELECT top 40 * FROM shiti where type=0 ORDER BY Rnd(" + NumberText(seeds[0]) +
               "-id)) union all (SELECT top 60 * FROM shiti where type=1   ORDER BY Rnd(" +
               NumberText(seeds[1]) + "-id))";
    }
    if (profile == kProfileKm4) {
        // km4 takes 20 true/false, 25 single-choice and 5 multiple-choice questions, using all
        // three seeds.
        return "(SELECT top 20 * FROM shiti where type=0 ORDER BY Rnd(-(id+" +
               NumberText(seeds[0]) +
               "))) union all (SELECT top 25 * FROM shiti where type=1 ORDER BY Rnd(-(id+" +
               NumberText(seeds[1]) +
               "))) union all (SELECT top 5 * FROM shiti where type=2  ORDER BY Rnd(-(id+" +
               NumberText(seeds[2]) + ")))";
    }
    return "";
}

}  // namespace mx
