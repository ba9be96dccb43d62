#pragma once
// Reading the paper the way the tests check it: a whole-number field of question `number`
// (1-based) straight off the record set, or `missing` when the row has none.
#include <cstdint>
#include <string_view>

#include "db/record_set.h"

namespace mx::test {

inline std::int32_t PaperField(db::RecordSet& paper, int number, std::string_view field,
                               std::int32_t missing = 0) {
    std::int32_t value = missing;
    paper.Move(number - 1);
    paper.ReadInt(field, value);
    return value;
}

}  // namespace mx::test
