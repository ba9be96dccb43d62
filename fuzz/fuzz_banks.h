#pragma once
// Question banks and paper queries shared by the fuzz targets and their seed maker.
#include <cstdint>
#include <string>
#include <vector>

#include "db/jet4_writer.h"
#include "support/question_bank.h"

namespace mx::fuzz {

using test::kKm1Paper;
using test::kKm4Paper;

// A small bank: `per_type` questions of each type, a few NULLs and an empty picture.
inline std::vector<db::WriteTable> SmallBank(const std::string& ksmode, int per_type) {
    std::vector<test::Question> questions;
    std::int64_t id = 1;
    for (std::int64_t type = 0; type < 3; ++type) {
        for (int n = 0; n < per_type; ++n, ++id) {
            const std::string tag = std::to_string(id);
            test::Question q;
            q.id = id;
            q.type = type;
            q.title = "题目" + tag + std::string(n % 7 == 0 ? 300 : 1, 'x');
            q.item1 = std::string("选项1");
            q.item2 = std::string("选项2");
            q.item3 = std::string("选项3");
            q.item4 = std::string("选项4");
            q.picture = n % 3 == 0 ? "p" + tag + ".jpg" : std::string();
            q.answer = 1 + id % 4;
            q.explainid = n % 5 == 0 ? db::WriteValue{} : db::WriteValue{id};
            questions.push_back(q);
        }
    }
    return {test::ConfigTable(ksmode, 45000.5, std::string("模拟考试")),
            test::ShitiTable(questions)};
}

}  // namespace mx::fuzz
