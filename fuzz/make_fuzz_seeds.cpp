// Writes the fuzz targets' seed corpora: small banks made by the project's writer and
// the paper queries. Run at build time, so no binary seed is kept in the repository.
//   make_fuzz_seeds <bank seed dir> <sql seed dir> <worker message seed dir> <valid bank seed dir>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "db/jet4_writer.h"
#include "db/worker_wire.h"
#include "fuzz_banks.h"

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: make_fuzz_seeds <bank seed dir> <sql seed dir> <message seed "
                     "dir> <valid bank seed dir>\n");
        return 2;
    }
    const std::filesystem::path banks = argv[1];
    const std::filesystem::path sqls = argv[2];
    const std::filesystem::path messages = argv[3];
    const std::filesystem::path valid_banks = argv[4];
    std::filesystem::create_directories(banks);
    std::filesystem::create_directories(sqls);
    std::filesystem::create_directories(messages);
    std::filesystem::create_directories(valid_banks);
    bool ok = true;
    ok = ok && mx::db::WriteJet4File((banks / "km1.mdb").string(), mx::fuzz::SmallBank("km1", 3));
    ok = ok && mx::db::WriteJet4File((banks / "km4.mdb").string(), mx::fuzz::SmallBank("km4", 6));
    const std::string queries[] = {
        mx::fuzz::kKm1Paper,
        mx::fuzz::kKm4Paper,
        "select * from config",
        "SELECT TOP 3 * FROM shiti WHERE type = 2 ORDER BY Rnd(-(id+1.5e-005)) DESC",
        "(select * from shiti where explainid=0) union all (select top 1 * from shiti order by id)",
    };
    int n = 0;
    for (const std::string& sql : queries)
        ok = ok && WriteText(sqls / ("q" + std::to_string(++n)), sql);
    // A worker's answers: the opening, a query's columns, rows and end.
    namespace wire = mx::db::wire;
    wire::Writer opened(wire::Kind::Opened);
    opened.U8(0);
    opened.Error(mx::db::DbError{});
    opened.U32(2);
    opened.Text("config");
    opened.Text("shiti");
    wire::Writer columns(wire::Kind::Columns);
    columns.U8(1);
    columns.Columns({{"id", mx::db::ColumnType::Long, 4}, {"title", mx::db::ColumnType::Memo, 0}});
    wire::Writer rows(wire::Kind::Rows);
    rows.RowCells({std::int64_t{1}, std::string("题目")});
    rows.RowCells({mx::db::Null{}, mx::db::DateValue{45000.5}});
    rows.RowCells({2.5, mx::db::Unreadable{}});
    wire::Writer done(wire::Kind::Done);
    done.U8(1);
    done.Error(mx::db::DbError{});
    ok = ok && WriteText(messages / "answers",
                         opened.Frame() + columns.Frame() + rows.Frame() + done.Frame());
    // The valid-bank target reads its input as a bank's choices: a few stretches of fixed
    // pseudo-random bytes of several lengths give banks from empty to a few hundred rows.
    std::uint64_t state = 1;
    for (const std::size_t length : {16, 256, 2048, 16384}) {
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            bytes += static_cast<char>(state >> 56);
        }
        ok = ok && WriteText(valid_banks / ("bytes" + std::to_string(length)), bytes);
    }
    return ok ? 0 : 1;
}
