// The bank check started ahead of the first Connect: a Connect that takes it over decides
// exactly as one that checks for itself, and no child process is ever left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "bank_fixture.h"
#include "db/mdb_database.h"
#include "db/mdb_fence.h"
#include "db/mdb_file.h"
#include "db/prefetch_check.h"
#include "db/record_set.h"
#include "support/real_banks.h"

namespace mx::db {
namespace {

namespace fs = std::filesystem;

// Names a damaged file from the real-bank set's "corrupt" folder. The tests that use it start with
// MX_NEEDS_REAL_BANKS.
std::string Corrupt(const char* name) {
    return (fs::path(MOCKEXAM_REALBANKS_DIR) / "corrupt" / name).string();
}

std::string WriteGoodBank(const std::string& title) {
    return test::WriteTempBank({test::ConfigTable("km1", 45000.0, title),
                                test::ShitiTable(test::GeneratedQuestions({5, 5}))});
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// True while any child of this process, running or ended, is not yet reaped.
bool HasChildren() {
    siginfo_t info{};
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

// O_CLOEXEC keeps this descriptor out of any child process a check might start meanwhile. An
// unopenable path gives nullopt instead of a stamp.
std::optional<FileStamp> StampOfPath(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    auto stamp = StampOf(fd);
    close(fd);
    return stamp;
}

struct Connected {
    bool ok = false;
    std::string error;
    std::string title;  // config's title, when it opened
};

// The error is recorded whether or not Connect succeeds, so a comparison of two connects covers
// the failure text as well. The title is read only after a successful open.
Connected ConnectTo(const std::string& path) {
    Connection connection;
    Connected result;
    result.ok = connection.Connect(path, "");
    result.error = connection.LastError();
    if (result.ok) {
        RecordSet records;
        records.Bind(connection);
        records.Open("select * from config", 1);
        records.ReadText("title", result.title);
    }
    return result;
}

// The looping files cost the whole check allowance each; these files are small.
class RecordSetPrefetch : public ::testing::Test {
  protected:
    // A short base time keeps each looping file's check brief. TearDown restores 2000 ms and
    // checks that the test left no unreaped child.
    void SetUp() override { SetCheckBaseTime(std::chrono::milliseconds(300)); }
    void TearDown() override {
        SetCheckBaseTime(std::chrono::milliseconds(2000));
        EXPECT_FALSE(HasChildren());
    }
};

TEST_F(RecordSetPrefetch, ConnectDecidesAsWithoutTheCheckAhead) {
    MX_NEEDS_REAL_BANKS();
    const struct {
        const char* name;
        std::string path;
    } files[] = {
        {"Good", WriteGoodBank("模拟考试")},
        {"CatalogLoop", Corrupt("catalog-loop-jet4-b.mdb")},
        {"ScanLoop", Corrupt("scan-loop-jet3.mdb")},
        {"Truncated", Corrupt("catalog-loop-jet4-a.mdb")},
        {"Missing", test::MakeTempDir() + "/data.mdb"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // The plain connect runs before any check is started ahead, so it checks the file itself.
        // `taken` then runs while `ahead` holds a check it can take over.
        const Connected plain = ConnectTo(file.path);
        const PrefetchCheck ahead(file.path);
        const Connected taken = ConnectTo(file.path);
        EXPECT_EQ(taken.ok, plain.ok);
        EXPECT_EQ(taken.error, plain.error);
        EXPECT_EQ(taken.title, plain.title);
        EXPECT_EQ(plain.ok, std::string(file.name) == "Good") << plain.error;
    }
}

TEST_F(RecordSetPrefetch, OnlyTheFirstOpenOfTheSameUnchangedFileTakesTheChild) {
    const std::string path = WriteGoodBank("模拟考试");
    const std::optional<FileStamp> stamp = StampOfPath(path);
    ASSERT_TRUE(stamp);
    const PrefetchCheck ahead(path);
    // The path and stamp match the check started above, so the child is handed over. AwaitFenced
    // must see it finish; a second take then finds nothing.
    const pid_t child = TakePrefetchedCheck(path, *stamp);
    ASSERT_GE(child, 0);
    EXPECT_EQ(AwaitFenced(child, std::chrono::milliseconds(10000)), FenceOutcome::Finished);
    EXPECT_EQ(TakePrefetchedCheck(path, *stamp), -1);

    // A check started ahead of one file is no check of another, nor of the same name
    // under another stamp; either way it is stopped, not left waiting.
    const PrefetchCheck other(path);
    // The request for a different path gets -1 and ends the pending check. The take that follows
    // for the right path also gets -1, as no check is left.
    EXPECT_EQ(TakePrefetchedCheck(path + "x", *stamp), -1);
    EXPECT_EQ(TakePrefetchedCheck(path, *stamp), -1);
    const PrefetchCheck again(path);
    FileStamp moved = *stamp;
    // One nanosecond later in modification time is enough for the stamp not to match, so the check
    // is not taken.
    ++moved.modified_ns;
    EXPECT_EQ(TakePrefetchedCheck(path, moved), -1);
    EXPECT_EQ(TakePrefetchedCheck(path, *stamp), -1);
}

TEST_F(RecordSetPrefetch, ConnectOfAnotherFileChecksItselfAndEndsTheCheckAhead) {
    MX_NEEDS_REAL_BANKS();
    const std::string first = WriteGoodBank("第一套");
    const std::string second = WriteGoodBank("第二套");
    const PrefetchCheck ahead(first);
    // The connect of another file ends the check started for `first`, shown by HasChildren right
    // after. Both good banks then still open with their own titles.
    const Connected other = ConnectTo(Corrupt("catalog-loop-jet4-b.mdb"));
    EXPECT_FALSE(other.ok);
    EXPECT_NE(other.error.find("不是有效的题库文件"), std::string::npos) << other.error;
    EXPECT_FALSE(HasChildren());
    EXPECT_EQ(ConnectTo(second).title, "第二套");
    EXPECT_EQ(ConnectTo(first).title, "第一套");
}

TEST_F(RecordSetPrefetch, FileChangedAfterTheCheckAheadIsCheckedAgain) {
    MX_NEEDS_REAL_BANKS();
    const std::string looping = ReadBytes(Corrupt("catalog-loop-jet4-b.mdb"));
    const struct {
        const char* name;
        std::function<void(const std::string& path)> change;
        bool opens;
        std::string title;
    } changes[] = {
        {"RewrittenInPlaceWithALoopingFile",
         [&](const std::string& path) { std::ofstream(path, std::ios::binary) << looping; }, false,
         ""},
        {"ReplacedUnderItsNameByAnotherBank",
         [](const std::string& path) { fs::rename(WriteGoodBank("第二套"), path); }, true,
         "第二套"},
        {"Removed", [](const std::string& path) { fs::remove(path); }, false, ""},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const std::string path = WriteGoodBank("第一套");
        const PrefetchCheck ahead(path);
        // The file changes only after its check has started. The connect must therefore notice the
        // changed stamp and check again rather than use the old result.
        change.change(path);
        const Connected taken = ConnectTo(path);
        EXPECT_EQ(taken.ok, change.opens) << taken.error;
        EXPECT_EQ(taken.title, change.title);
        if (!change.opens) {
            // When opening fails, the error must name the path inside Chinese quotation marks.
            EXPECT_NE(taken.error.find("“" + path + "”"), std::string::npos) << taken.error;
        }
        EXPECT_FALSE(HasChildren());
    }
}

TEST_F(RecordSetPrefetch, CheckAheadNeverTakenLeavesNoChild) {
    MX_NEEDS_REAL_BANKS();
    for (const char* name : {"catalog-loop-jet4-b.mdb", "scan-loop-jet3.mdb"}) {
        SCOPED_TRACE(name);
        {
            const PrefetchCheck ahead(Corrupt(name));
            // The check runs as a child while `ahead` lives. Leaving the scope destroys it, which
            // must end and reap the child even for a looping file.
            EXPECT_TRUE(HasChildren());
        }
        EXPECT_FALSE(HasChildren());
    }
    { const PrefetchCheck ahead(WriteGoodBank("模拟考试")); }
    EXPECT_FALSE(HasChildren());
}

}  // namespace
}  // namespace mx::db
