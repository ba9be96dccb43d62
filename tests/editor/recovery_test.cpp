/*
 * Tests crash recovery: the editor writes a pid-named bank plus a JSON side file into a folder
 * under XDG_STATE_HOME. FindRecoveries offers only recoveries whose writing process has ended. The
 * fixture points XDG_STATE_HOME at a fresh folder per test and restores it afterwards. A forked
 * child writes a recovery and exits, which leaves work from an ended editor behind. Loading a
 * recovery moves it under this process, and RemoveOwnRecovery clears this process's files.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "bank_document.h"
#include "editor_test_support.h"
#include "recovery_store.h"
#include "support/bank_tool.h"

namespace mx::editor::test {
namespace {

namespace fs = std::filesystem;
using tools::test::ReadFile;
using tools::test::TempDir;
using tools::test::WriteFile;

// Each test keeps its recoveries in a folder of its own.
class Recovery : public ::testing::Test {
  protected:
    void SetUp() override {
        // The old value is kept so TearDown can put it back, or unset it if there was none.
        const char* old = std::getenv("XDG_STATE_HOME");
        had_state_ = old != nullptr;
        if (had_state_)
            old_state_ = old;
        setenv("XDG_STATE_HOME", state_.path().c_str(), 1);
    }
    void TearDown() override {
        // Runs while the variable still points at the test folder, so only that folder is touched.
        RemoveOwnRecovery();
        if (had_state_)
            setenv("XDG_STATE_HOME", old_state_.c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
    }

    // A recovery written by another editor process that has ended since.
    pid_t WrittenByAnEndedEditor(const db::BankTables& tables, const DocumentOrigin& origin) {
        const pid_t child = fork();
        if (child == 0) {
            IoFailure failure;
            // _exit skips the exit handlers and test framework the child inherited, so only the
            // parent reports results.
            _exit(WriteRecovery(tables, origin, failure) ? 0 : 1);
        }
        int status = 0;
        // Waiting first makes sure the child has ended, so its recovery counts as left behind.
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Returned so the test can compare it with the process recorded in the recovery.
        return child;
    }

    TempDir state_;
    bool had_state_ = false;
    std::string old_state_;
};

TEST_F(Recovery, FolderFollowsTheXdgRule) {
    EXPECT_EQ(RecoveryFolder(), (state_.path() / "mockexam-editor").string());
    // A relative XDG_STATE_HOME is ignored and the folder falls back to HOME/.local/state.
    setenv("XDG_STATE_HOME", "relative/state", 1);
    // When HOME is unset the expectation uses "/".
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
    EXPECT_EQ(RecoveryFolder(), (fs::path(home) / ".local/state/mockexam-editor").string());
}

TEST_F(Recovery, AnEndedEditorsWorkComesBackExactly) {
    const TempDir banks;
    const std::string original = banks / "data.mdb";
    ASSERT_TRUE(db::WriteJet4File(original, SmallBank().tables));
    const std::optional<db::FileStamp> stamp = db::StampOfName(original);
    BankDocument edited;
    edited.Reset(SmallBank(), {original, stamp});
    edited.SetQuestionCells(
        2,
        {{QuestionField::Title, std::string("改过的题目")}, {QuestionField::C, std::monostate{}}},
        "edit");
    edited.AddQuestion(2);
    const pid_t writer = WrittenByAnEndedEditor(edited.Tables(), edited.Origin());

    const std::vector<RecoveryEntry> found = FindRecoveries();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].original_path, original);
    EXPECT_EQ(found[0].original_stamp, stamp);
    EXPECT_EQ(found[0].process, writer);
    EXPECT_EQ(found[0].questions, edited.QuestionCount());
    // The written time is only checked to be within a minute of now.
    EXPECT_LE(std::abs(found[0].written.secsTo(QDateTime::currentDateTime())), 60);
    struct stat folder {};
    ASSERT_EQ(stat(RecoveryFolder().c_str(), &folder), 0);
    // Only the owner may read the folder.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    ReadResult result;
    IoFailure failure;
    ASSERT_TRUE(LoadRecovery(found[0], result, failure)) << failure.message.toStdString();
    EXPECT_EQ(TablesDiffer(result.tables, edited.Tables()), "");
    EXPECT_EQ(result.stamp, stamp);
    BankDocument recovered;
    // The recovered document is marked unsaved, so closing it will ask whether to save.
    recovered.ResetUnsaved(std::move(result.tables), {found[0].original_path, result.stamp});
    EXPECT_TRUE(recovered.IsModified());

    // Now this editor's own: not offered while it runs, and gone with a clean save.
    EXPECT_TRUE(FindRecoveries().empty());
    // Loading moved the recovery to this process's name, so it is no longer offered and its old
    // bank is gone.
    EXPECT_FALSE(fs::exists(found[0].bank_path));
    EXPECT_TRUE(
        fs::exists(fs::path(RecoveryFolder()) / ("recovery-" + std::to_string(getpid()) + ".mdb")));
    RemoveOwnRecovery();
    EXPECT_TRUE(fs::is_empty(RecoveryFolder()));
}

TEST_F(Recovery, ARunningEditorsWorkIsNotOffered) {
    IoFailure failure;
    ASSERT_TRUE(WriteRecovery(SmallBank(), {}, failure)) << failure.message.toStdString();
    ASSERT_TRUE(WriteRecovery(SmallBank({1, 0, 0}), {}, failure));
    EXPECT_TRUE(FindRecoveries().empty());
    // Two files for this process, however often it writes.
    EXPECT_EQ(std::distance(fs::directory_iterator(RecoveryFolder()), fs::directory_iterator()), 2);
    RemoveOwnRecovery();
    EXPECT_TRUE(fs::is_empty(RecoveryFolder()));
}

// The id of an editor that crashed may since belong to another process: what counts is
// whether the process that wrote it still runs.
TEST_F(Recovery, AReusedProcessIdDoesNotHideWork) {
    IoFailure failure;
    ASSERT_TRUE(WriteRecovery(SmallBank(), {"/x/data.mdb", std::nullopt}, failure));
    const std::string side =
        (fs::path(RecoveryFolder()) / ("recovery-" + std::to_string(getpid()) + ".json")).string();
    const std::string text = ReadFile(side);
    // Changing the recorded start time makes this live pid look like a different, ended process.
    WriteFile(side, std::regex_replace(text, std::regex("\"started\": \"[0-9-]+\""),
                                       "\"started\": \"1\""));
    const std::vector<RecoveryEntry> found = FindRecoveries();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].original_path, "/x/data.mdb");
    // A recovery with no stamp of the original reads back as no stamp.
    EXPECT_FALSE(found[0].original_stamp);
}

TEST_F(Recovery, DiscardedOrBrokenWorkIsNotOffered) {
    WrittenByAnEndedEditor(SmallBank(), {});
    std::vector<RecoveryEntry> found = FindRecoveries();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].original_path, "");
    // Discarding deletes both files, leaving the folder empty.
    DiscardRecovery(found[0]);
    EXPECT_TRUE(FindRecoveries().empty());
    EXPECT_TRUE(fs::is_empty(RecoveryFolder()));

    // A side file without its bank, and one that is no side file.
    WrittenByAnEndedEditor(SmallBank(), {});
    found = FindRecoveries();
    ASSERT_EQ(found.size(), 1u);
    // Deleting the bank leaves its side file alone, and that file must not be offered either.
    fs::remove(found[0].bank_path);
    // A side file that does not parse and an empty bank are also skipped, not offered.
    WriteFile(fs::path(RecoveryFolder()) / "recovery-1.json", "{ not json");
    WriteFile(fs::path(RecoveryFolder()) / "recovery-1.mdb", "");
    EXPECT_TRUE(FindRecoveries().empty());
}

}  // namespace
}  // namespace mx::editor::test
