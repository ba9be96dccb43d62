// The paper queries as the program sends them, against one bare libmdb scan of the
// question table (every column bound, every row fetched), at three bank sizes.
// Ratios: compare PaperQuery/km1/<rows> and PaperQuery/km4/<rows> with BareScan/<rows>
// in --benchmark_format=json.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <mdbtools.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/jet4_writer.h"
#include "db/record_set.h"

namespace {

namespace fs = std::filesystem;

const std::string kKm1 =
    "(SELECT top 40 * FROM shiti where type=0 ORDER BY Rnd(0.1234567-id)) union all "
    "(SELECT top 60 * FROM shiti where type=1   ORDER BY Rnd(1.2e-006-id))";
const std::string kKm4 =
    "(SELECT top 20 * FROM shiti where type=0 ORDER BY Rnd(-(id+0.5))) union all "
    "(SELECT top 25 * FROM shiti where type=1 ORDER BY Rnd(-(id+0.25))) union all "
    "(SELECT top 5 * FROM shiti where type=2  ORDER BY Rnd(-(id+0.75)))";

const int kSizes[] = {2000, 20000, 200000};

fs::path& BankDir() {
    static fs::path dir;
    return dir;
}

std::string BankPath(int rows) {
    return (BankDir() / ("bank" + std::to_string(rows) + ".mdb")).string();
}

// A bank that looks like a real one: 40% true/false, 50% single and 10% multiple
// choice, question texts of a few dozen Chinese characters, options, some pictures.
bool WriteBank(int rows) {
    using mx::db::WriteType;
    mx::db::WriteTable config{"config",
                              {{"ksmode", WriteType::Text, 10},
                               {"explaindate", WriteType::DateTime},
                               {"title", WriteType::Text, 255}},
                              {{std::string("km1"), 45000.0, std::string("模拟考试")}}};
    mx::db::WriteTable shiti{"shiti",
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
    shiti.rows.reserve(static_cast<std::size_t>(rows));
    const std::string stem = "驾驶机动车在道路上行驶时，遇到下列哪种情况应当减速慢行并注意观察";
    for (int i = 0; i < rows; ++i) {
        const std::int64_t id = i + 1;
        const int slot = i % 10;
        const std::int64_t type = slot < 4 ? 0 : slot < 9 ? 1 : 2;
        const std::string tag = std::to_string(id);
        const bool judge = type == 0;
        shiti.rows.push_back({id, type, "第" + tag + "题：" + stem,
                              judge ? std::string("正确") : "选项一：前方路口有行人" + tag,
                              judge ? std::string("错误") : "选项二：前方有车辆停放" + tag,
                              judge ? std::string() : "选项三：道路狭窄" + tag,
                              judge ? std::string() : "选项四：以上都是" + tag,
                              i % 7 == 0 ? "pic" + tag + ".jpg" : std::string(),
                              judge       ? 1 + id % 2
                              : type == 1 ? 1 + id % 4
                                          : std::int64_t{134},
                              id});
    }
    std::string error;
    if (!mx::db::WriteJet4File(BankPath(rows), {config, shiti}, &error)) {
        std::fprintf(stderr, "cannot write the %d-question bank: %s\n", rows, error.c_str());
        return false;
    }
    return true;
}

void PaperQuery(benchmark::State& state, int rows, const std::string& sql) {
    mx::db::Connection connection;
    if (!connection.Connect(BankPath(rows), "")) {
        state.SkipWithError(connection.LastError().c_str());
        return;
    }
    mx::db::RecordSet records;
    std::string shown;
    records.SetErrorBox([&shown](const std::string& text) { shown = text; });
    records.Bind(connection);
    for (auto _ : state) {
        if (!records.Open(sql, 1)) {
            state.SkipWithError(shown.c_str());
            return;
        }
        benchmark::DoNotOptimize(records.RecordCount());
    }
    state.counters["result_rows"] = records.RecordCount();
}

// libmdb alone: every column of shiti bound to a buffer of the bind size, every row
// fetched (text converted to UTF-8 by libmdb, as any reader bound to the columns gets it).
void BareScan(benchmark::State& state, int rows) {
    const std::string path = BankPath(rows);
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (mdb == nullptr || mdb_read_catalog(mdb, MDB_TABLE) == nullptr) {
        state.SkipWithError("libmdb cannot open the bank");
        return;
    }
    MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(mdb, "shiti");
    MdbTableDef* table = entry != nullptr ? mdb_read_table(entry) : nullptr;
    if (table == nullptr) {
        state.SkipWithError("no shiti table");
        mdb_close(mdb);
        return;
    }
    mdb_read_columns(table);
    std::vector<std::vector<char>> buffers(table->num_cols, std::vector<char>(mdb->bind_size));
    std::vector<int> lengths(table->num_cols);
    for (unsigned i = 0; i < table->num_cols; ++i) {
        mdb_bind_column(table, static_cast<int>(i + 1), buffers[i].data(), &lengths[i]);
    }
    long fetched = 0;
    for (auto _ : state) {
        mdb_rewind_table(table);
        fetched = 0;
        while (mdb_fetch_row(table))
            ++fetched;
        benchmark::DoNotOptimize(fetched);
    }
    state.counters["rows"] = static_cast<double>(fetched);
    state.counters["file_mb"] = static_cast<double>(fs::file_size(path)) / (1 << 20);
    mdb_free_tabledef(table);
    mdb_close(mdb);
}

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/bench_paper_query-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    BankDir() = pattern;
    for (int rows : kSizes) {
        if (!WriteBank(rows))
            return 1;
        const std::string name = std::to_string(rows);
        benchmark::RegisterBenchmark(("PaperQuery/km1/" + name).c_str(), PaperQuery, rows, kKm1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PaperQuery/km4/" + name).c_str(), PaperQuery, rows, kKm4)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BareScan/" + name).c_str(), BareScan, rows)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(BankDir(), ignored);
    return 0;
}
