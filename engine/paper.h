#pragma once
// Paper generation: the exam profiles, the random seeds and the paper's SQL.
#include <array>
#include <cstdint>
#include <string>

#include "core/random_source.h"

namespace mx {

// ProfileCode values: "km1" and "km4"; 0 before a profile has been read.
constexpr std::int32_t kProfileKm1 = 1;
constexpr std::int32_t kProfileKm4 = 4;

// The three fractions that order the three type groups of a paper.
using PaperSeeds = std::array<double, 3>;

// Three draws, each between 1 and 10000000 and divided by 10000000.0; the generator
// is seeded afresh from the clock before each draw, not once for all three.
PaperSeeds DrawPaperSeeds(RandomSource& random);

// 1 for "km1", 4 for "km4" (exact, case-sensitive), 0 for anything else.
std::int32_t ProfileOf(const std::string& ksmode);
// The minutes a profile allows; 0 for an unknown profile.
int ProfileMinutes(std::int32_t profile);
// The count the scoring and the new-paper reset run over: 100 for "km1", else 50.
int ProfileQuestionCount(std::int32_t profile);

// The paper query of a profile, character for character as the database is asked;
// "" for an unknown profile.
std::string PaperSql(std::int32_t profile, const PaperSeeds& seeds);

}  // namespace mx
