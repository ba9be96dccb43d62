// The worker process that reads banks: every Connect starts one, and no child process is
// ever left behind, whatever the file; without its worker the database says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "db/mdb_database.h"
#include "db/record_set.h"
#include "db/worker_process.h"
#include "support/bank_fixture.h"
#include "support/real_banks.h"
#include "window/db_error_text.h"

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
        // A worker started ahead and taken by no connection is the only child left.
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
            EXPECT_EQ(connection.Connect(file.path, ""), file.connects)
                << ChineseText(connection.LastFailure());
            RecordSet records;
            records.Bind(connection);
            records.Open("select * from config", 1);
            // Connecting again ends the first worker before the next starts.
            connection.Connect(file.path, "");
        }
        // The worker ends with its connection: none is kept for a next bank.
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
    EXPECT_NE(ChineseText(connection.LastFailure()).find("mockexam-dbworker"), std::string::npos)
        << ChineseText(connection.LastFailure());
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
        records.SetErrorBox(
            [&errors](const db::DbError& error_shown, const std::string& sql_shown) {
                const std::string text = ErrorBoxText(error_shown, sql_shown);
                errors.push_back(text);
            });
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

// The workers this thread started, running or ended and not yet reaped.
std::vector<pid_t> Workers() {
    std::ifstream children("/proc/self/task/" + std::to_string(gettid()) + "/children");
    std::vector<pid_t> pids;
    for (pid_t pid = 0; children >> pid;)
        pids.push_back(pid);
    return pids;
}

// The one worker of the test; 0 (and a failure) when there is not exactly one.
pid_t OnlyWorker() {
    const std::vector<pid_t> pids = Workers();
    EXPECT_EQ(pids.size(), 1u);
    return pids.size() == 1 ? pids[0] : 0;
}

// Whether `pid` has ended and waits to be reaped.
bool IsZombie(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name_end = line.rfind(')');
    return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'Z';
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

constexpr std::chrono::milliseconds kShortStall{1000};

// A worker that stops answering: the test's stall limit is short, the program's is
// kStallLimit; the wait ends the same way.
class StoppedWorkerTest : public WorkerProcessTest {
  protected:
    void SetUp() override {
        WorkerProcessTest::SetUp();
        SetStallLimit(kShortStall);
    }
    void TearDown() override {
        SetStallLimit(std::chrono::milliseconds(0));
        SetWaitHooks({});
        WorkerProcessTest::TearDown();
    }
};

// Stopped while waiting for its bank (the spare), or idle between two queries: the next
// request ends with the stall's error within the limit and a little, never waits on, and
// the stopped worker is ended and reaped.
TEST_F(StoppedWorkerTest, AStoppedWorkerEndsTheWaitWithTheStallError) {
    const std::string bank = WriteGoodBank("模拟考试");
    {
        SCOPED_TRACE("WhileOpening");
        StartSpareWorker();
        ASSERT_EQ(kill(OnlyWorker(), SIGSTOP), 0);
        Connection connection;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(connection.Connect(bank, ""));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10 * kShortStall);
        EXPECT_EQ(connection.LastFailure().code, DbErrc::WorkerStalled);
        EXPECT_EQ(connection.LastFailure().stage, DbStage::Open);
        EXPECT_EQ(ChineseText(connection.LastFailure()),
                  "无法打开数据库文件“" + bank +
                      "”：读取题库已有 1 秒没有进展（文件所在的文件夹可能没有响应），已停止读取");
        EXPECT_TRUE(Workers().empty());
    }
    {
        SCOPED_TRACE("WhileReadingRows");
        Connection connection;
        ASSERT_TRUE(connection.Connect(bank, "")) << ChineseText(connection.LastFailure());
        ASSERT_EQ(kill(OnlyWorker(), SIGSTOP), 0);
        RecordSet records;
        std::vector<std::string> boxes;
        records.SetErrorBox([&boxes](const db::DbError& error_shown, const std::string& sql_shown) {
            const std::string text = ErrorBoxText(error_shown, sql_shown);
            boxes.push_back(text);
        });
        records.Bind(connection);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(records.Open("select * from shiti", 1));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10 * kShortStall);
        EXPECT_EQ(records.LastFailure().code, DbErrc::WorkerStalled);
        EXPECT_EQ(records.LastFailure().stage, DbStage::Read);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "数据库文件“" + bank +
                                "”：读取题库已有 1 秒没有进展（文件所在的文件夹可能没有响应），"
                                "已停止读取");
        EXPECT_TRUE(Workers().empty());
        // The connection stays failed with the same words; a new Connect starts afresh.
        EXPECT_FALSE(records.Open("select * from config", 1));
        EXPECT_EQ(records.LastFailure().code, DbErrc::WorkerStalled);
        ASSERT_TRUE(connection.Connect(bank, "")) << ChineseText(connection.LastFailure());
        EXPECT_TRUE(records.Open("select * from config", 1)) << ChineseText(records.LastFailure());
    }
}

// A worker that is slow, not stalled: stopped again and again for most of the time (as a
// folder that answers one read in many), but each time it runs it reads on and says so.
// The query outlasts the stall limit and still comes back whole; meanwhile the waiting
// thread is told how long it has waited, and once when the wait is over.
TEST_F(StoppedWorkerTest, ASlowWorkerThatReadsOnIsWaitedFor) {
    // A limit with room for a busy machine, where a worker let run may wait for a core.
    const std::chrono::milliseconds limit = 3 * kShortStall / 2;
    SetStallLimit(limit);
    // Each run of the worker below outlasts its report period, so that each run ends in a
    // report; the query must need more than one run, and a stop between them, to outlast the
    // limit. So the bank is made big enough for this machine: the query, let run, takes at
    // least two runs' time (a fast machine gets more rows).
    const std::chrono::milliseconds run = limit / 5;
    int rows = 100000;
    std::string bank;
    Connection connection;
    RecordSet records;
    std::chrono::milliseconds unhindered{0};
    for (int attempt = 0; attempt < 3; ++attempt) {
        bank = test::WriteTempBank({test::ConfigTable("km1", 45000.0, "模拟考试"),
                                    test::ShitiTable(test::GeneratedQuestions(
                                        {rows * 4 / 10, rows * 3 / 10, rows * 3 / 10}))});
        ASSERT_TRUE(connection.Connect(bank, "")) << ChineseText(connection.LastFailure());
        records.Bind(connection);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(records.Open("select * from shiti", 1)) << ChineseText(records.LastFailure());
        unhindered = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        if (unhindered > 2 * run || attempt == 2)
            break;
        const auto wanted = 5 * run / 2;
        rows *= static_cast<int>(std::min<std::int64_t>(
            8, wanted / std::max(unhindered, std::chrono::milliseconds(1)) + 1));
    }
    const pid_t worker = OnlyWorker();
    std::chrono::milliseconds longest_wait{0};
    int waits_over = 0;
    SetWaitHooks(
        {[&](std::chrono::milliseconds waited) { longest_wait = std::max(longest_wait, waited); },
         [&] { ++waits_over; }});
    std::atomic<bool> stopped_once = false;
    std::atomic<bool> done = false;
    std::thread slow([&] {
        // Stopped for 60% of the stall limit, then let run; stopped first, before the query.
        while (!done) {
            kill(worker, SIGSTOP);
            stopped_once = true;
            std::this_thread::sleep_for(limit * 3 / 5);
            kill(worker, SIGCONT);
            std::this_thread::sleep_for(run);
        }
    });
    while (!stopped_once)
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    const bool opened = records.Open("select * from shiti", 1);
    const auto took = std::chrono::steady_clock::now() - start;
    done = true;
    slow.join();
    kill(worker, SIGCONT);
    ASSERT_TRUE(opened) << ChineseText(records.LastFailure());
    EXPECT_EQ(records.RecordCount(), rows);
    ASSERT_GT(took, limit) << "the query was too quick to show anything (let run it took "
                           << unhindered.count() << " ms)";
    EXPECT_GT(longest_wait, limit);
    EXPECT_EQ(waits_over, 1);
}

// Each bank is read by a worker of its own, which ends with the bank: a second bank opened
// after the first gets a new process, and the first is reaped, not kept nor left a zombie.
TEST_F(WorkerProcessTest, EachBankHasAFreshWorker) {
    Connection connection;
    ASSERT_TRUE(connection.Connect(WriteGoodBank("第一套"), ""))
        << ChineseText(connection.LastFailure());
    const pid_t first = OnlyWorker();
    ASSERT_TRUE(connection.Connect(WriteGoodBank("第二套"), ""))
        << ChineseText(connection.LastFailure());
    const pid_t second = OnlyWorker();
    EXPECT_NE(second, first);
    RecordSet records;
    records.Bind(connection);
    ASSERT_TRUE(records.Open("select * from config", 1)) << ChineseText(records.LastFailure());
    std::string title;
    records.ReadText("title", title);
    EXPECT_EQ(title, "第二套");
    connection.Close();
    EXPECT_TRUE(Workers().empty());
    EXPECT_FALSE(HasChildren());
}

// The worker started at the program's start serves its first bank and ends with it; the
// next bank gets a new one.
TEST_F(WorkerProcessTest, TheWorkerStartedAheadServesOnlyTheFirstBank) {
    const std::string bank = WriteGoodBank("模拟考试");
    StartSpareWorker();
    const pid_t ahead = OnlyWorker();
    Connection connection;
    ASSERT_TRUE(connection.Connect(bank, "")) << ChineseText(connection.LastFailure());
    EXPECT_EQ(OnlyWorker(), ahead);
    connection.Close();
    EXPECT_TRUE(Workers().empty());
    ASSERT_TRUE(connection.Connect(bank, "")) << ChineseText(connection.LastFailure());
    const pid_t next = OnlyWorker();
    EXPECT_NE(next, ahead);
    RecordSet records;
    records.Bind(connection);
    EXPECT_TRUE(records.Open("select * from shiti", 1)) << ChineseText(records.LastFailure());
    EXPECT_EQ(records.RecordCount(), 10);
}

// Killed from outside (the memory killer, an administrator): said so, never called damage
// of the bank, and worded for the stage it was met at.
TEST_F(WorkerProcessTest, AWorkerKilledFromOutsideIsNotADamagedBank) {
    const std::string bank = WriteGoodBank("模拟考试");
    Connection connection;
    ASSERT_TRUE(connection.Connect(bank, "")) << ChineseText(connection.LastFailure());
    ASSERT_EQ(kill(OnlyWorker(), SIGKILL), 0);
    RecordSet records;
    std::vector<std::string> boxes;
    records.SetErrorBox([&boxes](const db::DbError& error_shown, const std::string& sql_shown) {
        const std::string text = ErrorBoxText(error_shown, sql_shown);
        boxes.push_back(text);
    });
    records.Bind(connection);
    EXPECT_FALSE(records.Open("select * from shiti", 1));
    EXPECT_EQ(records.LastFailure().code, DbErrc::WorkerKilled);
    EXPECT_EQ(records.LastFailure().stage, DbStage::Read);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "数据库文件“" + bank +
                            "”：读取题库的辅助程序被其他程序终止（可能是系统内存不足），请重试");
    EXPECT_FALSE(Contains(boxes[0], "损坏"));
    EXPECT_FALSE(Contains(boxes[0], "无法打开"));

    // The killed worker went with its bank: connecting again starts a new one.
    EXPECT_TRUE(connection.Connect(bank, "")) << ChineseText(connection.LastFailure());
    EXPECT_TRUE(records.Open("select * from shiti", 1)) << ChineseText(records.LastFailure());

    // A spare killed a while before its bank came is replaced: the bank opens.
    connection.Close();
    StartSpareWorker();
    const pid_t spare = OnlyWorker();
    ASSERT_EQ(kill(spare, SIGKILL), 0);
    for (int i = 0; i < 500 && !IsZombie(spare); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(connection.Connect(bank, "")) << ChineseText(connection.LastFailure());
}

// A worker that is gone cannot judge a SELECT: a bad one is still refused as a bad
// SELECT, before and after the loss has been met; a good one meets the loss.
TEST_F(WorkerProcessTest, ABadSelectIsRefusedAsSuchOnceTheWorkerIsGone) {
    Connection connection;
    ASSERT_TRUE(connection.Connect(WriteGoodBank("模拟考试"), ""))
        << ChineseText(connection.LastFailure());
    const pid_t worker = OnlyWorker();
    ASSERT_EQ(kill(worker, SIGKILL), 0);
    for (int i = 0; i < 500 && !IsZombie(worker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    RecordSet records;
    records.Bind(connection);
    for (const char* step : {"BeforeTheLossIsMet", "AfterTheLossIsMet"}) {
        SCOPED_TRACE(step);
        EXPECT_FALSE(records.Open("select * frm config", 1));
        EXPECT_EQ(records.LastFailure().code, DbErrc::SqlExpectedWord);
        EXPECT_EQ(records.LastFailure().stage, DbStage::Compile);
        EXPECT_EQ(records.LastFailure().position, 10);
        EXPECT_EQ(records.LastFailure().file, "");
        EXPECT_FALSE(records.Open("select * from config", 1));
        EXPECT_EQ(records.LastFailure().code, DbErrc::WorkerKilled);
    }
}

// Only the worker's own CPU limit means that reading the file loops.
TEST_F(WorkerProcessTest, ItsOwnCpuLimitStillMeansTheFileLoops) {
    MX_NEEDS_REAL_BANKS();
    Connection connection;
    EXPECT_FALSE(connection.Connect(Corrupt("catalog-loop-jet4-b.mdb"), ""));
    EXPECT_EQ(connection.LastFailure().code, DbErrc::ReadLoops)
        << ChineseText(connection.LastFailure());
}

// A worker killed while idle is reaped by ReapEndedWorkers (the window runs it on a timer),
// not left a zombie until the next paper; the next request still says what happened.
TEST_F(WorkerProcessTest, AWorkerKilledWhileIdleIsReapedWithoutAnotherRequest) {
    const std::string bank = WriteGoodBank("模拟考试");
    Connection connection;
    ASSERT_TRUE(connection.Connect(bank, "")) << ChineseText(connection.LastFailure());
    Connection other;
    ASSERT_TRUE(other.Connect(bank, "")) << ChineseText(other.LastFailure());
    const std::vector<pid_t> workers = Workers();
    ASSERT_EQ(workers.size(), 2u);
    for (const pid_t pid : workers)
        ASSERT_EQ(kill(pid, SIGKILL), 0);
    for (int i = 0; i < 500 && !(IsZombie(workers[0]) && IsZombie(workers[1])); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(IsZombie(workers[0]) && IsZombie(workers[1]));
    ReapEndedWorkers();
    // Zombies left unreaped would stay for good; a moment is allowed for any other child of
    // the test process to finish going.
    for (int i = 0; i < 100 && HasChildren(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(IsZombie(workers[0]) || IsZombie(workers[1]));
    EXPECT_FALSE(HasChildren());
    RecordSet records;
    records.Bind(connection);
    EXPECT_FALSE(records.Open("select * from config", 1));
    EXPECT_EQ(records.LastFailure().code, DbErrc::WorkerKilled);
    // Both are gone for good: the next Connect starts a fresh worker.
    EXPECT_TRUE(connection.Connect(bank, "")) << ChineseText(connection.LastFailure());
}

// Nothing of the bank is read in this process: the worker opens and checks it, and what
// the checks refuse comes back with its reason.
TEST_F(WorkerProcessTest, TheWorkerOpensAndChecksTheBankItself) {
    const std::string bank = WriteGoodBank("模拟考试");
    // A relative name, given in another folder than the one the spare worker started in
    // (the program changes to its own folder after starting it).
    StartSpareWorker();
    const fs::path here = fs::current_path();
    fs::current_path(fs::path(bank).parent_path());
    Connection connection;
    const bool connected = connection.Connect("data.mdb", "");
    fs::current_path(here);
    ASSERT_TRUE(connected) << ChineseText(connection.LastFailure());
    RecordSet records;
    records.Bind(connection);
    ASSERT_TRUE(records.Open("select * from config", 1)) << ChineseText(records.LastFailure());
    std::string title;
    records.ReadText("title", title);
    EXPECT_EQ(title, "模拟考试");

    const std::string folder = test::MakeTempDir();
    EXPECT_FALSE(connection.Connect(folder, ""));
    EXPECT_EQ(connection.LastFailure().code, DbErrc::IsFolder);
    EXPECT_EQ(ChineseText(connection.LastFailure()),
              "无法打开数据库文件“" + folder + "”：这是一个文件夹，不是文件");
}

}  // namespace
}  // namespace mx::db
