/*
 * Tests FileReplacement, which opens a path, gives a descriptor to write new contents into, and on
 * Commit puts them in place of the file the path names. Replace follows that order: Open, then
 * write, then Commit. Links must be followed to the file at their end and stay links. An existing
 * file's mode must carry over, and under root its owner and group too, while a new file gets
 * kNewFileMode despite a umask of 077. A replacement dropped before Commit, or a failed Open,
 * leaves the target as it was and no ".tmp" name behind.
 */
#include "core/file_replacement.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace mx {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes, mode_t mode) {
    // The temporary stream is destroyed, which flushes and closes the file, before chmod runs.
    // chmod then sets the mode exactly, whatever the umask did when the stream created the file.
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

struct stat StatOf(const fs::path& path) {
    struct stat info {};
    // EXPECT rather than ASSERT, since Google Test's ASSERT macros work only in functions
    // returning void; on failure a zeroed stat comes back.
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

// A fresh folder with a/ and b/ in it, and a umask that would make a new file private: the
// bank's mode must not follow it.
class FileReplacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = test::MakeFreshFolder();
        ASSERT_FALSE(root_.empty());
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "b");
        // umask returns the mask it replaces, and TearDown restores it so later tests create files
        // as before.
        old_umask_ = umask(077);
    }
    void TearDown() override {
        umask(old_umask_);
        test::RemoveTempFolder(root_);
    }
    // Replaces what `path` names with `bytes`; false when any step fails.
    static bool Replace(const fs::path& path, const std::string& bytes) {
        FileReplacement replacement;
        ReplaceFailure failure;
        if (!replacement.Open(path.string(), failure))
            return false;
        // A short write also counts as a failure; the replacement is then dropped without Commit.
        if (write(replacement.Descriptor(), bytes.data(), bytes.size()) !=
            static_cast<ssize_t>(bytes.size())) {
            return false;
        }
        return replacement.Commit(failure);
    }
    // No temporary file is left anywhere under the root.
    void ExpectNoLeftovers() const {
        // Any path containing ".tmp" counts as a leftover, whether it is a file, link or folder.
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }

    fs::path root_;
    mode_t old_umask_ = 0;
};

// How the name given leads to the bank: the link stays a link, the file it ends at is
// replaced.
struct LinkCase {
    const char* name;
    const char* given;  // relative to the root
    const char* links;  // "link=target;..." made before, targets as written into the link
    const char* replaced;
};

class FileReplacementLinkTest : public FileReplacementTest,
                                public ::testing::WithParamInterface<LinkCase> {};

TEST_P(FileReplacementLinkTest, ReplacesTheFileAtTheEndOfTheLinks) {
    const LinkCase& c = GetParam();
    WriteFile(root_ / "b" / "data.mdb", "old bank", 0644);
    std::stringstream links(c.links);
    std::string pair;
    std::vector<fs::path> made;
    while (std::getline(links, pair, ';')) {
        const std::size_t equals = pair.find('=');
        // Targets beginning with '/' are made relative to the root, so "/b/data.mdb" becomes
        // root/b/data.mdb. Others, such as "../b/data.mdb", go into the link as written and
        // resolve against the link's own folder. An empty links text yields no pair.
        std::string target = pair.substr(equals + 1);
        if (target.starts_with('/'))
            target = (root_ / target.substr(1)).string();
        fs::create_symlink(target, root_ / pair.substr(0, equals));
        made.push_back(root_ / pair.substr(0, equals));
    }
    ASSERT_TRUE(Replace(root_ / c.given, "new bank"));
    // For LinkToNoFileYet the chain ends at a name with no file, and replacing creates the file
    // there.
    EXPECT_EQ(ReadFile(root_ / c.replaced), "new bank");
    for (const fs::path& link : made)
        EXPECT_TRUE(fs::is_symlink(link)) << link;
    ExpectNoLeftovers();
}

INSTANTIATE_TEST_SUITE_P(
    Links, FileReplacementLinkTest,
    ::testing::Values(
        LinkCase{"NoLink", "b/data.mdb", "", "b/data.mdb"},
        LinkCase{"AbsoluteLink", "a/data.mdb", "a/data.mdb=/b/data.mdb", "b/data.mdb"},
        LinkCase{"RelativeLink", "a/data.mdb", "a/data.mdb=../b/data.mdb", "b/data.mdb"},
        LinkCase{"ChainOfLinks", "a/data.mdb",
                 "a/data.mdb=/a/middle.mdb;a/middle.mdb=../b/data.mdb", "b/data.mdb"},
        LinkCase{"LinkToNoFileYet", "a/data.mdb", "a/data.mdb=/b/new.mdb", "b/new.mdb"}),
    [](const auto& row) { return std::string(row.param.name); });

struct ModeCase {
    const char* name;
    int before;  // -1: no file yet
    mode_t after;
};

class FileReplacementModeTest : public FileReplacementTest,
                                public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FileReplacementModeTest, KeepsTheModeOrGivesANewFileReadableByAll) {
    const ModeCase& c = GetParam();
    const fs::path bank = root_ / "b" / "data.mdb";
    if (c.before >= 0)
        WriteFile(bank, "old bank", static_cast<mode_t>(c.before));
    ASSERT_TRUE(Replace(bank, "new bank"));
    // 07777 keeps the permission bits and the setuid, setgid and sticky bits, and drops the file
    // type.
    EXPECT_EQ(StatOf(bank).st_mode & 07777, c.after);
}

INSTANTIATE_TEST_SUITE_P(Modes, FileReplacementModeTest,
                         ::testing::Values(ModeCase{"NewFileUnderUmask077", -1, kNewFileMode},
                                           ModeCase{"ReadableByAll", 0644, 0644},
                                           ModeCase{"WritableByTheGroup", 0664, 0664},
                                           ModeCase{"PrivateByChoice", 0600, 0600}),
                         [](const auto& row) { return std::string(row.param.name); });

// Root may give the new file the old one's owner and group: a bank that root rebuilds for
// a teacher stays the teacher's.
TEST_F(FileReplacementTest, KeepsOwnerAndGroupWhereItMay) {
    // Skipped unless the effective user is root, since the test must give the bank to another user
    // first.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const fs::path bank = root_ / "b" / "data.mdb";
    WriteFile(bank, "old bank", 0664);
    ASSERT_EQ(chown(bank.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(Replace(bank, "new bank"));
    EXPECT_EQ(StatOf(bank).st_uid, 65534u);
    EXPECT_EQ(StatOf(bank).st_gid, 65534u);
    EXPECT_EQ(StatOf(bank).st_mode & 07777, 0664u);
}

TEST_F(FileReplacementTest, AFailureLeavesTheTargetAsItWas) {
    const fs::path bank = root_ / "b" / "data.mdb";
    WriteFile(bank, "old bank", 0644);
    {
        // The replacement leaves its scope without Commit, so the half-written contents must
        // vanish with it and the old bank must stay.
        FileReplacement dropped;
        ReplaceFailure failure;
        ASSERT_TRUE(dropped.Open(bank.string(), failure));
        ASSERT_EQ(write(dropped.Descriptor(), "half", 4), 4);
    }
    EXPECT_EQ(ReadFile(bank), "old bank");
    ExpectNoLeftovers();

    FileReplacement missing_folder;
    ReplaceFailure failure;
    EXPECT_FALSE(missing_folder.Open((root_ / "none" / "data.mdb").string(), failure));
    // failure.system holds the errno of the step that failed, here ENOENT for the missing folder.
    EXPECT_EQ(failure.system, ENOENT);

    // Two links naming each other can never be followed to an end, so Open fails with ELOOP and
    // loop1 stays a link.
    fs::create_symlink(root_ / "a" / "loop2", root_ / "a" / "loop1");
    fs::create_symlink(root_ / "a" / "loop1", root_ / "a" / "loop2");
    FileReplacement looping;
    EXPECT_FALSE(looping.Open((root_ / "a" / "loop1").string(), failure));
    EXPECT_EQ(failure.system, ELOOP);
    EXPECT_TRUE(fs::is_symlink(root_ / "a" / "loop1"));
    ExpectNoLeftovers();
}

// Only a file is replaced: a folder, a device or a pipe the name leads to (directly or through a
// link) is refused and stays what it was, never turned into a file.
TEST_F(FileReplacementTest, WhatIsNoFileIsRefusedAndKept) {
    const fs::path pipe = root_ / "a" / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    fs::create_symlink("/dev/full", root_ / "a" / "full");
    const struct {
        fs::path given;
        int system;
    } cases[] = {{root_ / "b", EISDIR},
                 {pipe, ENOTSUP},
                 {root_ / "a" / "full", ENOTSUP},
                 {"/dev/null", ENOTSUP}};
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.given.string());
        const struct stat before = StatOf(refused.given);
        FileReplacement replacement;
        ReplaceFailure failure;
        EXPECT_FALSE(replacement.Open(refused.given.string(), failure));
        EXPECT_EQ(failure.system, refused.system);
        const struct stat after = StatOf(refused.given);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    ExpectNoLeftovers();
}

TEST_F(FileReplacementTest, FollowLinksNamesTheFileALinkLeadsTo) {
    fs::create_symlink("../b/data.mdb", root_ / "a" / "data.mdb");
    // The relative target is joined to the link's folder without normalising, so ".." stays in the
    // result. A name that is no link, here one with no file behind it, comes back unchanged.
    EXPECT_EQ(FollowLinks((root_ / "a" / "data.mdb").string()),
              (root_ / "a" / ".." / "b" / "data.mdb").string());
    EXPECT_EQ(FollowLinks((root_ / "b" / "plain.mdb").string()),
              (root_ / "b" / "plain.mdb").string());
}

}  // namespace
}  // namespace mx
