// The bank reader's memory after a large query: a bank whose config table has ROWS rows
// (default 1,000,000) is queried whole, as LoadPaper queries config; then the reader waits
// idle for the next query. Prints the reader's resident memory before the query, when it is
// idle after it, and its peak, and this process's (which holds the result). The target: the
// idle reader gives back what the query took (within a few MB of its size before).
//   worker_memory [ROWS]
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "db/jet4_writer.h"
#include "db/record_set.h"
#include "window/db_error_text.h"

namespace {

namespace fs = std::filesystem;

long StatusKb(const std::string& file, const char* field) {
    std::ifstream status(file);
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

// The bank reader: this process's child.
std::string WorkerStatus() {
    std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
    long pid = 0;
    children >> pid;
    return "/proc/" + std::to_string(pid) + "/status";
}

double Mb(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::string pattern = (fs::temp_directory_path() / "mockexam-reader-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    const std::string path = pattern + "/data.mdb";
    using mx::db::WriteType;
    mx::db::WriteTable config{"config",
                              {{"ksmode", WriteType::Text, 10},
                               {"explaindate", WriteType::DateTime},
                               {"title", WriteType::Text, 255}},
                              {}};
    for (long i = 0; i < rows; ++i)
        config.rows.push_back({std::string("km1"), 45000.0, "模拟考试 " + std::to_string(i)});
    mx::db::WriteError error;
    if (!mx::db::WriteJet4File(path, {config}, &error)) {
        std::fputs("cannot write the bank\n", stderr);
        return 1;
    }
    config.rows.clear();
    config.rows.shrink_to_fit();
    std::printf("bank: %ld config rows, %.1f MB\n", rows,
                static_cast<double>(fs::file_size(path)) / 1048576.0);

    mx::db::Connection connection;
    if (!connection.Connect(path, "")) {
        std::fprintf(stderr, "%s\n", mx::ChineseText(connection.LastFailure()).c_str());
        return 1;
    }
    const std::string worker = WorkerStatus();
    std::printf("reader before the query: %.1f MB\n", Mb(StatusKb(worker, "VmRSS")));
    {
        mx::db::RecordSet records;
        records.Bind(connection);
        const auto start = std::chrono::steady_clock::now();
        if (!records.Open("select * from config", 1))
            return 1;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("query: %d rows in %.1f s; this process %.1f MB with the result\n",
                    records.RecordCount(), seconds, Mb(StatusKb("/proc/self/status", "VmRSS")));
        // The reader has answered: what it holds now, it holds while idle.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::printf("reader idle after the query: %.1f MB (peak %.1f MB)\n",
                    Mb(StatusKb(worker, "VmRSS")), Mb(StatusKb(worker, "VmHWM")));
    }
    connection.Close();
    fs::remove_all(pattern);
    return 0;
}
