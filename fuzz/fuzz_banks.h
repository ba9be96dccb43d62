#pragma once
// Question banks and paper queries shared by the fuzz targets and their seed maker.
#include <cstdint>
#include <string>
#include <vector>

#include "db/jet4_writer.h"

namespace mx::fuzz {

// The two paper queries exactly as the program sends them, with fixed seeds.
inline const std::string kKm1Paper =
    "(SELECT top 40 * FROM shiti where type=0 ORDER BY Rnd(0.1234567-id)) union all "
    "(SELECT top 60 * FROM shiti where type=1   ORDER BY Rnd(1.2e-006-id))";
inline const std::string kKm4Paper =
    "(SELECT top 20 * FROM shiti where type=0 ORDER BY Rnd(-(id+0.5))) union all "
    "(SELECT top 25 * FROM shiti where type=1 ORDER BY Rnd(-(id+0.25))) union all "
    "(SELECT top 5 * FROM shiti where type=2  ORDER BY Rnd(-(id+0.75)))";

// A small bank: `per_type` questions of each type, a few NULLs and an empty picture.
inline std::vector<db::WriteTable> SmallBank(const std::string& ksmode, int per_type) {
    using db::WriteType;
    db::WriteTable config{"config",
                          {{"ksmode", WriteType::Text, 10},
                           {"explaindate", WriteType::DateTime},
                           {"title", WriteType::Text, 255}},
                          {{ksmode, 45000.5, std::string("模拟考试")}}};
    db::WriteTable shiti{"shiti",
                         {{"id", WriteType::Long},
                          {"type", WriteType::Int},
                          {"title", WriteType::Memo},
                          {"item1", WriteType::Memo},
                          {"item2", WriteType::Memo},
                          {"item3", WriteType::Memo},
                          {"item4", WriteType::Memo},
                          {"picture", WriteType::Text, 255},
                          {"answer", WriteType::Long},
                          {"explainid", WriteType::Long}},
                         {}};
    std::int64_t id = 1;
    for (std::int64_t type = 0; type < 3; ++type) {
        for (int n = 0; n < per_type; ++n, ++id) {
            const std::string tag = std::to_string(id);
            db::WriteValue picture = n % 3 == 0 ? db::WriteValue{std::string("p" + tag + ".jpg")}
                                                : db::WriteValue{std::string()};
            db::WriteValue explain = n % 5 == 0 ? db::WriteValue{} : db::WriteValue{id};
            shiti.rows.push_back({id, type, "题目" + tag + std::string(n % 7 == 0 ? 300 : 1, 'x'),
                                  "选项1", "选项2", "选项3", "选项4", picture, 1 + id % 4,
                                  explain});
        }
    }
    return {config, shiti};
}

}  // namespace mx::fuzz
