/*
 * Recovers each type's question count by compiling the profile's paper SQL. From every select part
 * that has both TOP and a where column, it takes the where value as the type and the TOP as the
 * count.
 */
#include "profile_draws.h"

#include "db/sql_query.h"
#include "engine/paper.h"

namespace mx::tools {

std::vector<TypeDraw> ProfileDraws(std::int32_t profile) {
    std::vector<TypeDraw> draws;
    const std::string sql = PaperSql(profile, PaperSeeds{0.5, 0.5, 0.5});
    // Empty SQL is taken as an unknown profile.
    if (sql.empty())
        return draws;
    db::DbError error;
    const std::optional<db::Query> query = db::CompileQuery(sql, error);
    // A query that does not compile also gives no draws.
    if (!query)
        return draws;
    for (const db::SelectPart& part : query->parts) {
        if (part.top && part.where_column)
            draws.push_back({part.where_value, *part.top});
    }
    return draws;
}

}  // namespace mx::tools
