// The memory of a whole bank held for editing: ReadBankTables on BANK, then this process's
// resident memory and its peak, beside the target for the bank editor (at most 3 x the
// file's size + 64 MB with the bank open).
//   bank_tables_memory BANK
// A bank of 200,000 questions: build/bench/bank_tool_inputs makes its CSV folder and
// `mockexam-bank build` the file (as bench/bank_tool does).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "db/bank_tables.h"
#include "resident_memory.h"
#include "window/db_error_text.h"

namespace {

long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

double Mb(double kb) {
    return kb / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bank_tables_memory BANK\n");
        return 2;
    }
    const std::string path = argv[1];
    const auto file_kb = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
    mx::db::Connection connection;
    if (!connection.Connect(path, "")) {
        std::fprintf(stderr, "%s\n", mx::ChineseText(connection.LastFailure()).c_str());
        return 1;
    }
    const long before = mx::bench::ResidentKb();
    const auto start = std::chrono::steady_clock::now();
    mx::db::BankTables bank;
    mx::db::DbError error;
    std::uint64_t reports = 0;
    if (!mx::db::ReadBankTables(connection, bank, error, [&](std::uint64_t, std::uint64_t) {
            ++reports;
            return true;
        })) {
        std::fprintf(stderr, "%s\n", mx::ChineseText(error).c_str());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::size_t rows = 0;
    for (const auto& table : bank.tables)
        rows += table.rows.size();
    const long after = mx::bench::ResidentKb();
    const long peak = PeakKb();
    const double target = 3 * file_kb + 64 * 1024;
    std::printf("file %.1f MB, %zu rows in %.2f s (%llu progress reports)\n", Mb(file_kb), rows,
                seconds, static_cast<unsigned long long>(reports));
    std::printf("resident: %.1f MB before, %.1f MB with the bank held, peak %.1f MB\n",
                Mb(static_cast<double>(before)), Mb(static_cast<double>(after)),
                Mb(static_cast<double>(peak)));
    std::printf("target: at most %.1f MB (3 x the file + 64 MB): %s\n", Mb(target),
                static_cast<double>(peak) <= target ? "met" : "NOT met");
    return 0;
}
