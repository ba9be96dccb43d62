// The worker process that reads banks: every Connect starts one, and no child process is
// ever left behind, whatever the file; without its worker the database says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bank_fixture.h"
#include "db/mdb_database.h"
#include "db/record_set.h"
#include "db/worker_process.h"
#include "support/real_banks.h"

namespace mx::db {
namespace {

namespace fs = std::filesystem;

std::string Corrupt(const char* name) {
    return (fs::path(MOCKEXAM_REALBANKS_DIR) / "corrupt" / name).string();
}

std::string WriteGoodBank(const std::string& title) {
    return test::WriteTempBank({test::ConfigTable("km1", 45000.0, title),
                                test::ShitiTable(test::GeneratedQuestions({5, 5}))});
}

// True while any child of this process, running or ended, is not yet reaped.
bool HasChildren() {
    siginfo_t info{};
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

// The looping files cost the whole CPU allowance each; these files are small.
class WorkerProcessTest : public ::testing::Test {
  protected:
    void SetUp() override { SetCheckBaseTime(std::chrono::milliseconds(300)); }
    void TearDown() override {
        SetCheckBaseTime(std::chrono::milliseconds(2000));
        SetWorkerPath("");
        // The one worker kept waiting for the next connection is the only child left.
        StopSpareWorker();
        EXPECT_FALSE(HasChildren());
    }
};

TEST_F(WorkerProcessTest, NoChildOutlivesItsConnection) {
    const struct {
        const char* name;
        std::string path;
        bool connects;
    } files[] = {
        {"Good", WriteGoodBank("模拟考试"), true},
        {"CatalogLoop", Corrupt("catalog-loop-jet4-b.mdb"), false},
        {"ScanLoop", Corrupt("scan-loop-jet3.mdb"), false},
        {"Missing", test::MakeTempDir() + "/data.mdb", false},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        {
            Connection connection;
            EXPECT_EQ(connection.Connect(file.path, ""), file.connects) << connection.LastError();
            RecordSet records;
            records.SetErrorBox([](const std::string&) {});
            records.Bind(connection);
            records.Open("select * from config", 1);
            // Connecting again ends the first worker before the next starts.
            connection.Connect(file.path, "");
        }
        StopSpareWorker();
        EXPECT_FALSE(HasChildren());
    }
}

TEST_F(WorkerProcessTest, ResultsOutliveTheWorkerButNotTheConnection) {
    Connection connection;
    ASSERT_TRUE(connection.Connect(WriteGoodBank("第一套"), ""));
    RecordSet records;
    records.Bind(connection);
    ASSERT_TRUE(records.Open("select * from shiti", 1));
    ASSERT_EQ(records.RecordCount(), 10);
    ASSERT_TRUE(connection.Connect(WriteGoodBank("第二套"), ""));
    EXPECT_EQ(records.RecordCount(), -1);
    ASSERT_TRUE(records.Open("select * from config", 1));
    std::string title;
    records.ReadText("title", title);
    EXPECT_EQ(title, "第二套");
}

TEST_F(WorkerProcessTest, WithoutItsWorkerConnectSaysSo) {
    SetWorkerPath((fs::path(test::MakeTempDir()) / "mockexam-dbworker").string());
    Connection connection;
    EXPECT_FALSE(connection.Connect(WriteGoodBank("模拟考试"), ""));
    EXPECT_NE(connection.LastError().find("mockexam-dbworker"), std::string::npos)
        << connection.LastError();
}

// libmdb prints warnings and page dumps about damaged files on stderr and stdout; they stay
// in the worker (the tool's and the program's own output is all their users see).
TEST_F(WorkerProcessTest, NothingOfLibmdbReachesThisProcessesOutput) {
    MX_NEEDS_REAL_BANKS();
    std::vector<std::string> files;
    for (const char* name : {"catalog-loop-jet3.mdb", "loop-jet4-c.mdb", "scan-loop-jet3.mdb"})
        files.push_back(Corrupt(name));
    // Noise after a good first page: libmdb complains of every page it meets.
    std::string bytes(16 * 4096, '\x5a');
    std::ifstream good(WriteGoodBank("模拟考试"), std::ios::binary);
    good.read(bytes.data(), 4096);
    const std::string noisy = test::MakeTempDir() + "/data.mdb";
    std::ofstream(noisy, std::ios::binary) << bytes;
    files.push_back(noisy);

    const std::string captured = test::MakeTempDir() + "/output";
    const int into = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(into, 0);
    std::fflush(stdout);
    std::fflush(stderr);
    const int saved_out = dup(STDOUT_FILENO);
    const int saved_err = dup(STDERR_FILENO);
    dup2(into, STDOUT_FILENO);
    dup2(into, STDERR_FILENO);
    std::vector<std::string> errors;
    for (const std::string& path : files) {
        Connection connection;
        connection.Connect(path, "");
        RecordSet records;
        records.SetErrorBox([&errors](const std::string& text) { errors.push_back(text); });
        records.Bind(connection);
        records.Open("select * from config", 1);
        for (const std::string& table : connection.TableNames())
            records.Open("select * from [" + table + "]", 1);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(saved_out, STDOUT_FILENO);
    dup2(saved_err, STDERR_FILENO);
    close(saved_out);
    close(saved_err);
    close(into);
    EXPECT_EQ(errors.size(), files.size());
    EXPECT_EQ(fs::file_size(captured), 0u);
}

TEST_F(WorkerProcessTest, FoundInTheBuildTree) {
    EXPECT_TRUE(fs::exists(WorkerPath())) << WorkerPath();
}

}  // namespace
}  // namespace mx::db
