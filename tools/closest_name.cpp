/*
 * Picks, from a list of known names, the one nearest to a typed name: ClosestName scores each
 * candidate with EditDistance and keeps the first that has the lowest score.
 */
#include "closest_name.h"

#include <algorithm>
#include <numeric>

namespace mx::tools {
namespace {

// Levenshtein distance, one row at a time.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // diagonal carries the previous row's value at j-1, the cell up and to the left, before
        // row[j-1] is overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // row[j]+1 is a deletion, row[j-1]+1 an insertion, and diagonal a substitution that
            // costs nothing on a match; "kitten" to "sitting" comes to 3.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string ClosestName(const std::string& typed, const std::vector<std::string>& names) {
    std::string best;
    std::size_t best_distance = 0;
    for (const std::string& name : names) {
        const std::size_t distance = EditDistance(typed, name);
        // The strict less-than keeps the first of equal distances.
        if (best.empty() || distance < best_distance) {
            best = name;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace mx::tools
