// Writes the fuzz targets' seed corpora: small banks made by the project's writer and
// the paper queries. Run at build time, so no binary seed is kept in the repository.
//   make_fuzz_seeds <bank seed dir> <sql seed dir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "db/jet4_writer.h"
#include "fuzz_banks.h"

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <bank seed dir> <sql seed dir>\n");
        return 2;
    }
    const std::filesystem::path banks = argv[1];
    const std::filesystem::path sqls = argv[2];
    std::filesystem::create_directories(banks);
    std::filesystem::create_directories(sqls);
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
    return ok ? 0 : 1;
}
