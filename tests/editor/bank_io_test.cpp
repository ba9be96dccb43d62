/*
 * Tests the editor's bank input and output: saving, reading, and CSV import and export, each
 * checked against another reader or the bank tool. Saves are checked by their result, by the
 * returned stamp, by the file mode, group and symlink kept, by the single .bak and by the folder
 * listing. Untouched takes a snapshot of the bank, its .bak and the folder names before a save
 * that must fail, and Check compares against that snapshot afterwards. CSV import and export must
 * match the tool's build and export byte for byte, including its warnings and refusals.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "bank_io.h"
#include "editor_test_support.h"
#include "support/bank_readback.h"
#include "support/bank_tool.h"

namespace mx::editor::test {
namespace {

namespace fs = std::filesystem;
using tools::test::ReadFile;
using tools::test::RunBankTool;
using tools::test::TempDir;
using tools::test::WriteFile;

// Every table the writer takes, with NULL and "" side by side and a table of other types.
db::BankTables MixedBank() {
    db::BankTables bank;
    // The "notes" table goes first, ahead of SmallBank's tables, so callers can drop it with
    // begin() + 1. Its second row is NULL in every column, covering a NULL of each write type.
    bank.tables.push_back(
        db::WriteTable{"notes",
                       {{"n", db::WriteType::Double},
                        {"when", db::WriteType::DateTime},
                        {"small", db::WriteType::Byte},
                        {"what", db::WriteType::Text, 20}},
                       {{1.5, 44000.25, std::int64_t{7}, std::string("kept")},
                        {std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}}}});
    db::BankTables small = SmallBank();
    small.tables[1].rows[0][4] = std::monostate{};  // item2 NULL beside item3 ""
    // A CR LF, a full-width comma and double quotes in one cell test how quoting and line breaks
    // survive every reader and the CSV export.
    small.tables[1].rows[1][2] = std::string("换行\r\n和，逗号\"引号\"");
    for (db::WriteTable& table : small.tables)
        bank.tables.push_back(std::move(table));
    return bank;
}

// Returns "" on success and a message otherwise, so tests can ASSERT_EQ on it. With no expected
// stamp passed, the first save into an empty folder needs no earlier stamp. The returned stamp
// must equal a fresh stamp of the path, so a save that reports a stale or missing stamp fails
// here.
std::string Save(const std::string& path, const db::BankTables& tables,
                 const std::optional<db::FileStamp>& expected = std::nullopt) {
    std::optional<db::FileStamp> stamp;
    IoFailure failure;
    if (!SaveBank(path, tables, expected, stamp, failure))
        return "save failed: " + failure.message.toStdString();
    if (!stamp || stamp != db::StampOfName(path))
        return "save gave no stamp of the new file";
    return "";
}

// Sorted so that comparisons do not depend on the order of directory_iterator.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveBank, WritesEveryTableAsEveryReaderReadsItBack) {
    const TempDir dir;
    const std::string path = dir / "data.mdb";
    const db::BankTables bank = MixedBank();
    ASSERT_EQ(Save(path, bank), "");
    ReadResult read;
    IoFailure failure;
    ASSERT_TRUE(ReadBank(path, read, failure)) << failure.message.toStdString();
    EXPECT_EQ(TablesDiffer(read.tables, bank), "");
    EXPECT_EQ(read.stamp, db::StampOfName(path));
    // Each table is read back through a database reader and must come back neither refused nor
    // changed.
    const mx::test::Readback database = mx::test::ReadBackThroughDatabase(path, bank.tables);
    EXPECT_TRUE(database.Clean()) << ::testing::PrintToString(database.refused)
                                  << ::testing::PrintToString(database.changed);
    // The reference's comparison knows no fractional numbers outside dates: the question
    // bank's own tables go to it.
    const std::vector<db::WriteTable> bank_tables(bank.tables.begin() + 1, bank.tables.end());
    const mx::test::Readback exported = mx::test::ReadBackThroughMdbExport(path, bank_tables);
    EXPECT_TRUE(exported.Clean()) << ::testing::PrintToString(exported.refused)
                                  << ::testing::PrintToString(exported.changed);
    // A first save leaves mode 0644 and only data.mdb: no temporary file and no .bak, since there
    // was nothing to back up.
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"data.mdb"});
}

// Three saves of different banks: each .bak must hold the bytes of the save just before, and there
// is still only one .bak at the end.
TEST(SaveBank, KeepsOnlyThePreviousVersionAsBak) {
    const TempDir dir;
    const std::string path = dir / "data.mdb";
    db::BankTables first = SmallBank({2, 0, 0});
    db::BankTables second = SmallBank({3, 0, 0});
    db::BankTables third = SmallBank({4, 0, 0});
    ASSERT_EQ(Save(path, first), "");
    const std::string first_bytes = ReadFile(path);
    ASSERT_EQ(Save(path, second), "");
    EXPECT_EQ(ReadFile(path + ".bak"), first_bytes);
    const std::string second_bytes = ReadFile(path);
    ASSERT_EQ(Save(path, third), "");
    EXPECT_EQ(ReadFile(path + ".bak"), second_bytes);
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"data.mdb", "data.mdb.bak"}));
}

TEST(SaveBank, KeepsModeAndGroupAndFollowsALink) {
    const TempDir dir;
    fs::create_directories(dir.path() / "real");
    const std::string real = dir / "real/data.mdb";
    const std::string link = dir / "data.mdb";
    ASSERT_EQ(Save(real, SmallBank({1, 0, 0})), "");
    // The link is relative, and it is made only after the real file exists, so the save must write
    // through it to real/data.mdb.
    fs::create_symlink("real/data.mdb", link);
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    // A group other than the process's own, where the process may give one.
    gid_t group = getegid();
    if (geteuid() == 0) {
        // Root may chown to any group, so any group other than its own will do.
        group = 1;
    } else {
        gid_t groups[64];
        const int count = getgroups(64, groups);
        // Takes the last supplementary group that differs from the effective group. If there is
        // none, group stays the process's own and the chown changes nothing.
        for (int i = 0; i < count; ++i)
            if (groups[i] != getegid())
                group = groups[i];
    }
    ASSERT_EQ(chown(real.c_str(), static_cast<uid_t>(-1), group), 0);
    struct stat before {};
    ASSERT_EQ(stat(real.c_str(), &before), 0);

    const db::BankTables bank = SmallBank({2, 1, 0});
    // The stamp is taken through the link, so the stamp check must also follow the link.
    ASSERT_EQ(Save(link, bank, db::StampOfName(link)), "");
    EXPECT_TRUE(fs::is_symlink(link));
    struct stat after {};
    ASSERT_EQ(stat(real.c_str(), &after), 0);
    // A new inode shows the file was replaced, not rewritten in place. Mode, group and the link
    // still have to carry over to the replacement.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(after.st_gid, group);
    // The .bak sits beside the real file, not beside the link.
    EXPECT_TRUE(fs::exists(real + ".bak"));
    ReadResult read;
    IoFailure failure;
    ASSERT_TRUE(ReadBank(link, read, failure));
    EXPECT_EQ(TablesDiffer(read.tables, bank), "");
}

// What a save that must not happen leaves: the bank and its .bak exactly as they were and
// nothing else in the folder.
struct Untouched {
    // Holds a reference to dir, so an Untouched must not outlive the TempDir it was built from.
    explicit Untouched(const TempDir& dir) : dir_(dir) {
        bank_ = ReadFile(dir / "data.mdb");
        bak_ = ReadFile(dir / "data.mdb.bak");
        names_ = FolderNames(dir.path());
    }
    void Check() const {
        EXPECT_EQ(ReadFile(dir_ / "data.mdb"), bank_);
        EXPECT_EQ(ReadFile(dir_ / "data.mdb.bak"), bak_);
        EXPECT_EQ(FolderNames(dir_.path()), names_);
    }
    const TempDir& dir_;
    std::string bank_, bak_;
    std::vector<std::string> names_;
};

// A bank saved twice, so that it has a .bak of its own.
void BankWithBak(const TempDir& dir) {
    // The second save moves the first version to data.mdb.bak, so later checks can see whether the
    // .bak is disturbed.
    ASSERT_EQ(Save(dir / "data.mdb", SmallBank({1, 0, 0})), "");
    ASSERT_EQ(Save(dir / "data.mdb", SmallBank({2, 0, 0})), "");
}

TEST(SaveBank, RefusesAFileChangedOnDiskAndWritesNothing) {
    const TempDir dir;
    BankWithBak(dir);
    const std::string path = dir / "data.mdb";
    // The stamp is taken before another writer changes the file. The snapshot is taken after that
    // write, so the check is that the other writer's bank survives the refused save.
    const std::optional<db::FileStamp> read = db::StampOfName(path);
    // Another teacher saves the bank in the meantime.
    ASSERT_TRUE(db::WriteJet4File(path, SmallBank({5, 0, 0}).tables));
    const Untouched untouched(dir);
    std::optional<db::FileStamp> stamp;
    IoFailure failure;
    EXPECT_FALSE(SaveBank(path, SmallBank({3, 0, 0}), read, stamp, failure));
    EXPECT_TRUE(failure.changed_on_disk);
    EXPECT_FALSE(failure.message.isEmpty());
    EXPECT_FALSE(stamp);
    untouched.Check();
}

TEST(SaveBank, RefusedRowOrCancelLeavesEverything) {
    const TempDir dir;
    BankWithBak(dir);
    const std::string path = dir / "data.mdb";
    const Untouched untouched(dir);
    db::BankTables too_long = SmallBank();
    too_long.tables[0].rows[0][0] = std::string(11, 'k');  // ksmode is text(10)
    std::optional<db::FileStamp> stamp;
    IoFailure failure;
    // A row the writer refuses fails with a message but is neither a cancel nor a change on disk.
    EXPECT_FALSE(SaveBank(path, too_long, db::StampOfName(path), stamp, failure));
    EXPECT_FALSE(failure.message.isEmpty());
    EXPECT_FALSE(failure.cancelled || failure.changed_on_disk);
    untouched.Check();

    // Reset so that nothing from the refused save carries into the cancel check.
    failure = {};
    EXPECT_FALSE(SaveBank(path, SmallBank(), db::StampOfName(path), stamp, failure,
                          [](std::uint64_t, std::uint64_t) { return false; }));
    EXPECT_TRUE(failure.cancelled);
    untouched.Check();
}

TEST(SaveBank, BakThatCannotBeReplacedStopsTheSave) {
    const TempDir dir;
    const std::string path = dir / "data.mdb";
    ASSERT_EQ(Save(path, SmallBank({1, 0, 0})), "");
    // A non-empty directory named data.mdb.bak cannot be replaced by a file, so the save must stop
    // before it touches the bank, and the message must name the .bak.
    fs::create_directories(dir.path() / "data.mdb.bak" / "inside");
    const Untouched untouched(dir);
    std::optional<db::FileStamp> stamp;
    IoFailure failure;
    EXPECT_FALSE(SaveBank(path, SmallBank(), db::StampOfName(path), stamp, failure));
    EXPECT_NE(failure.message.toStdString().find("data.mdb.bak"), std::string::npos)
        << failure.message.toStdString();
    untouched.Check();
}

// A folder the user may not write to: as root, the save runs in a child process that has
// given up root, since root may write anywhere.
TEST(SaveBank, UnwritableFolderFailsCleanly) {
    const TempDir dir;
    BankWithBak(dir);
    const std::string path = dir / "data.mdb";
    const Untouched untouched(dir);
    const auto save = [&] {
        std::optional<db::FileStamp> stamp;
        IoFailure failure;
        const bool saved = SaveBank(path, SmallBank(), db::StampOfName(path), stamp, failure);
        return !saved && !failure.message.isEmpty() && !failure.cancelled;
    };
    if (geteuid() == 0) {
        // 0755 lets the unprivileged child enter and read the folder but not create files in it.
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        const pid_t child = fork();
        if (child == 0) {
            // The group is dropped before the user, because setgid no longer works once root is
            // given up. Exit code 3 marks a failure to drop privileges, apart from 1 for a wrong
            // result.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
            // _exit keeps the child from running the parent's exit handlers and test teardown.
            _exit(save() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {
        // Removing write permission from the folder blocks creating the new file, whatever the
        // bank's own mode.
        ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
        EXPECT_TRUE(save());
        // Restores write permission so that TempDir can remove the folder.
        chmod(dir.path().c_str(), 0755);
    }
    untouched.Check();
}

TEST(ReadBank, RefusesADamagedFileWithTheToolsReason) {
    const TempDir dir;
    const std::string path = dir / "data.mdb";
    ASSERT_EQ(Save(path, SmallBank()), "");
    std::string bytes = ReadFile(path);
    bytes.resize(bytes.size() - 4096);  // cut short by a page
    WriteFile(path, bytes);
    ReadResult read;
    IoFailure failure;
    EXPECT_FALSE(ReadBank(path, read, failure));
    const tools::test::ToolRun check = RunBankTool({"check", path});
    EXPECT_EQ(check.exit_code, 2);
    // The editor's message must be exactly what the tool's check prints after its own prefix.
    EXPECT_EQ("mockexam-bank check: " + failure.message.toStdString() + "\n", check.err);
}

// The bank `build` writes from a CSV folder, read back, against the editor's import.
db::BankTables BuiltByTheTool(const std::string& folder, const TempDir& dir) {
    // Uses EXPECT, not ASSERT, because this function returns a value. On failure it returns
    // whatever tables the read left.
    const std::string built = dir / "built.mdb";
    const tools::test::ToolRun run = RunBankTool({"build", folder, "-o", built, "-q"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    ReadResult read;
    IoFailure failure;
    EXPECT_TRUE(ReadBank(built, read, failure)) << failure.message.toStdString();
    return read.tables;
}

TEST(CsvFolder, ImportGivesWhatBuildWrites) {
    const TempDir dir;
    // Runs on the shipped sample bank and on an extra folder written in the loop, with a date-time
    // explaindate, empty fields and a quoted multi-line question.
    for (const std::string& folder :
         {std::string(MOCKEXAM_SOURCE_DIR) + "/samples/bank", dir / "extra"}) {
        if (folder == dir / "extra") {
            WriteFile(dir.path() / "extra/config.csv",
                      "ksmode,explaindate,title,explainbase\nkm4,2021-05-06 07:08:09,考试,"
                      "https://tiku.example.org\n");
            WriteFile(dir.path() / "extra/shiti.csv", std::string(tools::test::kShitiHeader) +
                                                          "3,0,,正确,错误,,,a.jpg,1,0\n" +
                                                          "1,1,\"多行\n题目\",甲,乙,丙,丁,,2,\n");
        }
        db::BankTables imported;
        IoFailure failure;
        std::vector<QString> warnings;
        ASSERT_TRUE(ImportCsvFolder(folder, imported, failure, warnings))
            << failure.message.toStdString();
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(TablesDiffer(imported, BuiltByTheTool(folder, dir)), "") << folder;
    }
}

TEST(CsvFolder, ImportRefusesAndWarnsAsBuildDoes) {
    const TempDir dir;
    // The unknown "colour" column should bring exactly one warning, and build must print the same
    // text after "warning: ".
    WriteFile(dir.path() / "config.csv", "ksmode,explaindate,title,colour\nkm1,2020-01-01,t,red\n");
    WriteFile(dir.path() / "shiti.csv",
              std::string(tools::test::kShitiHeader) + "1,0,题,正确,错误,,,,1,0\n");
    db::BankTables imported;
    IoFailure failure;
    std::vector<QString> warnings;
    ASSERT_TRUE(ImportCsvFolder(dir.path().string(), imported, failure, warnings));
    ASSERT_EQ(warnings.size(), 1u);
    const tools::test::ToolRun built =
        RunBankTool({"build", dir.path().string(), "-o", dir / "b.mdb"});
    EXPECT_NE(built.err.find("warning: " + warnings[0].toStdString()), std::string::npos)
        << built.err;

    WriteFile(dir.path() / "shiti.csv",
              std::string(tools::test::kShitiHeader) + "1,zero,题,正确,错误,,,,1,0\n");
    EXPECT_FALSE(ImportCsvFolder(dir.path().string(), imported, failure, warnings));
    const tools::test::ToolRun refused =
        RunBankTool({"build", dir.path().string(), "-o", dir / "c.mdb"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.err, "mockexam-bank build: " + failure.message.toStdString() + "\n");
}

TEST(CsvFolder, ExportWritesWhatTheToolExports) {
    const TempDir dir;
    const std::string path = dir / "data.mdb";
    const db::BankTables bank = MixedBank();
    // The bank includes the "notes" table, but only config.csv and shiti.csv are compared with the
    // tool's export.
    ASSERT_EQ(Save(path, bank), "");
    IoFailure failure;
    ASSERT_TRUE(ExportCsvFolder(bank, dir / "mine", failure)) << failure.message.toStdString();
    const tools::test::ToolRun run = RunBankTool({"export", path, "-o", dir / "tool"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const char* file : {"config.csv", "shiti.csv"}) {
        EXPECT_EQ(ReadFile(dir.path() / "mine" / file), ReadFile(dir.path() / "tool" / file))
            << file;
        // Guards against two empty files passing the comparison above.
        EXPECT_FALSE(ReadFile(dir.path() / "mine" / file).empty());
    }
}

}  // namespace
}  // namespace mx::editor::test
