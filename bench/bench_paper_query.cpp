// The paper queries as the program sends them, against one bare libmdb scan of the
// question table (every column bound, every row fetched), at three bank sizes.
// Ratios: compare OpenPaper/km1/<rows> and OpenPaper/km4/<rows> (Connect and the paper
// query, all that LoadPaper asks of the database) and PaperQuery/<profile>/<rows> (the query
// alone, on a connection made once) with BareScan/<rows> in --benchmark_format=json.
//
// Memory: each case also reports the peak resident memory of one run in a fresh process
// (counter peak_rss_mb: this program started again with --peak-rss, which runs the case
// once and prints its VmHWM). start_rss_mb is that process's resident memory before the
// case ran, so peak_rss_mb - start_rss_mb is what the case itself needed. The paper
// queries also report worker_rss_mb, the peak of the worker process that reads the file,
// and connect_ms, the wall time of that fresh process's Connect (which starts the worker).
#include <benchmark/benchmark.h>
#include <glib.h>
#include <mdbtools.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "db/jet4_writer.h"
#include "db/record_set.h"
#include "support/question_bank.h"
#include "support/write_errc_name.h"
#include "window/db_error_text.h"

namespace {

namespace fs = std::filesystem;

using mx::test::kKm1Paper;
using mx::test::kKm4Paper;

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
    std::vector<mx::test::Question> questions;
    questions.reserve(static_cast<std::size_t>(rows));
    const std::string stem = "驾驶机动车在道路上行驶时，遇到下列哪种情况应当减速慢行并注意观察";
    for (int i = 0; i < rows; ++i) {
        const std::int64_t id = i + 1;
        const int slot = i % 10;
        const std::int64_t type = slot < 4 ? 0 : slot < 9 ? 1 : 2;
        const std::string tag = std::to_string(id);
        const bool judge = type == 0;
        mx::test::Question q;
        q.id = id;
        q.type = type;
        q.title = "第" + tag + "题：" + stem;
        q.item1 = judge ? std::string("正确") : "选项一：前方路口有行人" + tag;
        q.item2 = judge ? std::string("错误") : "选项二：前方有车辆停放" + tag;
        q.item3 = judge ? std::string() : "选项三：道路狭窄" + tag;
        q.item4 = judge ? std::string() : "选项四：以上都是" + tag;
        q.picture = i % 7 == 0 ? "pic" + tag + ".jpg" : std::string();
        q.answer = judge ? 1 + id % 2 : type == 1 ? 1 + id % 4 : std::int64_t{134};
        q.explainid = id;
        questions.push_back(std::move(q));
    }
    const mx::db::WriteTable config =
        mx::test::ConfigTable(std::string("km1"), 45000.0, std::string("模拟考试"));
    mx::db::WriteError error;
    if (!mx::db::WriteJet4File(BankPath(rows), {config, mx::test::ShitiTable(questions)}, &error)) {
        std::fprintf(stderr, "cannot write the %d-question bank: %s\n", rows,
                     mx::test::WriteErrcName(error.code));
        return false;
    }
    return true;
}

// Resident memory of this process from /proc/self/status, in kB ("VmHWM" is the peak).
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string wanted = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, wanted.size(), wanted) == 0)
            return std::strtol(line.c_str() + wanted.size(), nullptr, 10);
    }
    return -1;
}

// Connect and one paper query, as the program does it; false (with `why`) on failure.
bool RunPaperQuery(mx::db::Connection& connection, mx::db::RecordSet& records,
                   const std::string& path, const std::string& sql, std::string& why,
                   double& connect_ms) {
    const auto start = std::chrono::steady_clock::now();
    const bool connected = connection.Connect(path, "");
    connect_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!connected) {
        why = mx::ChineseText(connection.LastFailure());
        return false;
    }
    records.SetErrorBox([&why](const mx::db::DbError& error_shown, const std::string& sql_shown) {
        const std::string text = mx::ErrorBoxText(error_shown, sql_shown);
        why = text;
    });
    records.Bind(connection);
    return records.Open(sql, 1);
}

// libmdb alone: every column of shiti bound to a buffer of the bind size, every row
// fetched (text converted to UTF-8 by libmdb, as any reader bound to the columns gets it).
class BareScanner {
  public:
    explicit BareScanner(const std::string& path) {
        mdb_ = mdb_open(path.c_str(), MDB_NOFLAGS);
        if (mdb_ == nullptr || mdb_read_catalog(mdb_, MDB_TABLE) == nullptr)
            return;
        MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(mdb_, "shiti");
        table_ = entry != nullptr ? mdb_read_table(entry) : nullptr;
        if (table_ == nullptr)
            return;
        mdb_read_columns(table_);
        buffers_.assign(table_->num_cols, std::vector<char>(mdb_->bind_size));
        lengths_.resize(table_->num_cols);
        for (unsigned i = 0; i < table_->num_cols; ++i)
            mdb_bind_column(table_, static_cast<int>(i + 1), buffers_[i].data(), &lengths_[i]);
    }
    ~BareScanner() {
        if (table_ != nullptr)
            mdb_free_tabledef(table_);
        if (mdb_ != nullptr)
            mdb_close(mdb_);
    }
    BareScanner(const BareScanner&) = delete;
    BareScanner& operator=(const BareScanner&) = delete;

    bool Ready() const { return table_ != nullptr; }
    long ScanAll() {
        mdb_rewind_table(table_);
        long fetched = 0;
        while (mdb_fetch_row(table_))
            ++fetched;
        return fetched;
    }

  private:
    MdbHandle* mdb_ = nullptr;
    MdbTableDef* table_ = nullptr;
    std::vector<std::vector<char>> buffers_;
    std::vector<int> lengths_;
};

// The --peak-rss child: runs one case once and prints
// "<start kB> <peak kB> <worker kB> <connect ms>".
int PeakRssProbe(const std::string& kind, const std::string& path) {
    const long start = StatusKb("VmRSS");
    bool ok = false;
    double connect_ms = 0;
    if (kind == "bare") {
        BareScanner scanner(path);
        ok = scanner.Ready() && scanner.ScanAll() > 0;
    } else {
        {
            mx::db::Connection connection;
            mx::db::RecordSet records;
            std::string why;
            ok = RunPaperQuery(connection, records, path, kind == "km4" ? kKm4Paper : kKm1Paper,
                               why, connect_ms);
            if (!ok)
                std::fprintf(stderr, "%s\n", why.c_str());
        }
    }
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("%ld %ld %ld %.3f\n", start, StatusKb("VmHWM"), children.ru_maxrss, connect_ms);
    return ok ? 0 : 1;
}

struct PeakRss {
    double start_mb = -1;
    double peak_mb = -1;
    double worker_mb = -1;
    double connect_ms = -1;
};

// Runs the case in a fresh copy of this program: the benchmark process itself holds
// the generated banks' rows and the heap of earlier cases.
PeakRss MeasurePeakRss(const std::string& kind, int rows) {
    static std::map<std::string, PeakRss> measured;
    const std::string key = kind + "/" + std::to_string(rows);
    if (auto found = measured.find(key); found != measured.end())
        return found->second;
    PeakRss result;
    int out[2];
    if (pipe(out) != 0)
        return result;
    const std::string path = BankPath(rows);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const char* args[] = {"/proc/self/exe", "--peak-rss", kind.c_str(), path.c_str(), nullptr};
        execv(args[0], const_cast<char* const*>(args));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
    long start = -1;
    long peak = -1;
    long worker = -1;
    double connect_ms = -1;
    std::istringstream(text) >> start >> peak >> worker >> connect_ms;
    if (pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && peak > 0) {
        result = {static_cast<double>(start) / 1024, static_cast<double>(peak) / 1024,
                  static_cast<double>(worker) / 1024, connect_ms};
    }
    measured[key] = result;
    return result;
}

void PaperQuery(benchmark::State& state, int rows, const std::string& sql) {
    mx::db::Connection connection;
    if (!connection.Connect(BankPath(rows), "")) {
        state.SkipWithError(mx::ChineseText(connection.LastFailure()).c_str());
        return;
    }
    mx::db::RecordSet records;
    std::string shown;
    records.SetErrorBox([&shown](const mx::db::DbError& error_shown, const std::string& sql_shown) {
        const std::string text = mx::ErrorBoxText(error_shown, sql_shown);
        shown = text;
    });
    records.Bind(connection);
    for (auto _ : state) {
        if (!records.Open(sql, 1)) {
            state.SkipWithError(shown.c_str());
            return;
        }
        benchmark::DoNotOptimize(records.RecordCount());
    }
    state.counters["result_rows"] = records.RecordCount();
    const PeakRss rss = MeasurePeakRss(sql == kKm4Paper ? "km4" : "km1", rows);
    state.counters["start_rss_mb"] = rss.start_mb;
    state.counters["peak_rss_mb"] = rss.peak_mb;
    state.counters["worker_rss_mb"] = rss.worker_mb;
    state.counters["connect_ms"] = rss.connect_ms;
}

// The whole of what LoadPaper asks of the database for a paper: Connect (the file is read
// and checked) and the paper query, every iteration, as every new paper does.
void OpenPaper(benchmark::State& state, int rows, const std::string& sql) {
    const std::string path = BankPath(rows);
    std::size_t result_rows = 0;
    for (auto _ : state) {
        mx::db::Connection connection;
        mx::db::RecordSet records;
        std::string why;
        double connect_ms = 0;
        if (!RunPaperQuery(connection, records, path, sql, why, connect_ms)) {
            state.SkipWithError(why.c_str());
            return;
        }
        result_rows = static_cast<std::size_t>(records.RecordCount());
        benchmark::DoNotOptimize(result_rows);
    }
    state.counters["result_rows"] = static_cast<double>(result_rows);
}

void BareScan(benchmark::State& state, int rows) {
    const std::string path = BankPath(rows);
    BareScanner scanner(path);
    if (!scanner.Ready()) {
        state.SkipWithError("libmdb cannot open the bank or has no shiti table");
        return;
    }
    long fetched = 0;
    for (auto _ : state) {
        fetched = scanner.ScanAll();
        benchmark::DoNotOptimize(fetched);
    }
    state.counters["rows"] = static_cast<double>(fetched);
    state.counters["file_mb"] = static_cast<double>(fs::file_size(path)) / (1 << 20);
    const PeakRss rss = MeasurePeakRss("bare", rows);
    state.counters["start_rss_mb"] = rss.start_mb;
    state.counters["peak_rss_mb"] = rss.peak_mb;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--peak-rss") == 0)
        return PeakRssProbe(argv[2], argv[3]);
    char pattern[] = "/tmp/bench_paper_query-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    BankDir() = pattern;
    for (int rows : kSizes) {
        if (!WriteBank(rows))
            return 1;
        const std::string name = std::to_string(rows);
        benchmark::RegisterBenchmark(("PaperQuery/km1/" + name).c_str(), PaperQuery, rows,
                                     kKm1Paper)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PaperQuery/km4/" + name).c_str(), PaperQuery, rows,
                                     kKm4Paper)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OpenPaper/km1/" + name).c_str(), OpenPaper, rows, kKm1Paper)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OpenPaper/km4/" + name).c_str(), OpenPaper, rows, kKm4Paper)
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
