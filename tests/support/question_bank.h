#pragma once
// The question bank's two tables as the project's Jet4 writer takes them, with the
// program's column types, and the two paper queries with fixed seeds. No test framework
// here, so that the benchmarks and fuzz targets build their banks from the same layout.
#include <cstdint>
#include <string>
#include <vector>

#include "db/jet4_writer.h"

namespace mx::test {

// The two paper queries exactly as the program sends them, with fixed seeds.
inline const std::string kKm1Paper =
    "(SELECT top 40 * FROM shiti where type=0 ORDER BY Rnd(0.1234567-id)) union all "
    "(SELECT top 60 * FROM shiti where type=1   ORDER BY Rnd(1.2e-006-id))";
inline const std::string kKm4Paper =
    "(SELECT top 20 * FROM shiti where type=0 ORDER BY Rnd(-(id+0.5))) union all "
    "(SELECT top 25 * FROM shiti where type=1 ORDER BY Rnd(-(id+0.25))) union all "
    "(SELECT top 5 * FROM shiti where type=2  ORDER BY Rnd(-(id+0.75)))";

// One question; every field is a value or std::monostate{} (NULL).
struct Question {
    db::WriteValue id = std::int64_t{0};
    db::WriteValue type = std::int64_t{0};
    db::WriteValue title = std::string();
    db::WriteValue item1 = std::string();
    db::WriteValue item2 = std::string();
    db::WriteValue item3 = std::string();
    db::WriteValue item4 = std::string();
    db::WriteValue picture = std::string();
    db::WriteValue answer = std::int64_t{0};
    db::WriteValue explainid = std::int64_t{0};
};

// The question table's columns: id long, type int, title and items memo, picture text(255),
// answer long, explainid long.
inline std::vector<db::WriteColumn> ShitiColumns() {
    using db::WriteType;
    return {{"id", WriteType::Long},     {"type", WriteType::Int},
            {"title", WriteType::Memo},  {"item1", WriteType::Memo},
            {"item2", WriteType::Memo},  {"item3", WriteType::Memo},
            {"item4", WriteType::Memo},  {"picture", WriteType::Text, 255},
            {"answer", WriteType::Long}, {"explainid", WriteType::Long}};
}

inline db::WriteTable ShitiTable(const std::vector<Question>& questions) {
    db::WriteTable table{"shiti", ShitiColumns(), {}};
    table.rows.reserve(questions.size());
    for (const Question& q : questions) {
        table.rows.push_back({q.id, q.type, q.title, q.item1, q.item2, q.item3, q.item4, q.picture,
                              q.answer, q.explainid});
    }
    return table;
}

// `count_by_type[t]` questions of type t (0 true/false, 1 single, 2 multiple choice), ids
// from `first_id` on, with texts naming the id ("题目7", "选项7-1", ...) and a valid answer.
inline std::vector<Question> GeneratedQuestions(const std::vector<int>& count_by_type,
                                                std::int64_t first_id = 1) {
    std::vector<Question> questions;
    std::int64_t id = first_id;
    for (std::size_t type = 0; type < count_by_type.size(); ++type) {
        for (int n = 0; n < count_by_type[type]; ++n, ++id) {
            const std::string tag = std::to_string(id);
            Question q;
            q.id = id;
            q.type = static_cast<std::int64_t>(type);
            q.title = "题目" + tag;
            q.item1 = type == 0 ? std::string("正确") : "选项" + tag + "-1";
            q.item2 = type == 0 ? std::string("错误") : "选项" + tag + "-2";
            q.item3 = type == 0 ? std::string() : "选项" + tag + "-3";
            q.item4 = type == 0 ? std::string() : "选项" + tag + "-4";
            q.answer = type == 0 ? 1 + id % 2 : type == 1 ? 1 + id % 4 : std::int64_t{13};
            q.explainid = id;
            questions.push_back(q);
        }
    }
    return questions;
}

// The configuration table: ksmode text(10), explaindate datetime (days since 1899-12-30),
// title text(255). Pass std::monostate{} for a NULL field.
inline db::WriteTable ConfigTable(db::WriteValue ksmode, db::WriteValue explaindate,
                                  db::WriteValue title) {
    using db::WriteType;
    return {"config",
            {{"ksmode", WriteType::Text, 10},
             {"explaindate", WriteType::DateTime},
             {"title", WriteType::Text, 255}},
            {{std::move(ksmode), std::move(explaindate), std::move(title)}}};
}

}  // namespace mx::test
