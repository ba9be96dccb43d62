// Where `mockexam-bank build -o` puts the bank: through a link to the file it points to,
// keeping that file's mode, and a new bank readable by every account whatever the umask.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "permission_hint.h"
#include "support/bank_tool.h"

namespace mx::tools::test {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The umask a teacher's shell may have; restored afterwards.
class PrivateUmask {
  public:
    PrivateUmask() : old_(umask(077)) {}
    ~PrivateUmask() { umask(old_); }
    PrivateUmask(const PrivateUmask&) = delete;
    PrivateUmask& operator=(const PrivateUmask&) = delete;

  private:
    mode_t old_;
};

struct OutputCase {
    const char* name;
    bool bank_there;  // the file the link points to exists already
    int mode;         // its mode then
    mode_t expected;
};

class BuildOutputTest : public ::testing::TestWithParam<OutputCase> {};

// The installed program reads /usr/lib/mockexam/data.mdb, a link into /var/lib/mockexam:
// building onto the link must rebuild the bank there and leave the link a link.
TEST_P(BuildOutputTest, ThroughALinkTheBankItPointsToIsRebuilt) {
    const OutputCase& c = GetParam();
    const TempDir temp;
    WriteFile(temp.path() / "src" / "config.csv", ConfigCsv("km4"));
    WriteFile(temp.path() / "src" / "shiti.csv", QuestionsCsv(20, 25, 5));
    fs::create_directories(temp.path() / "program");
    fs::create_directories(temp.path() / "bank");
    const fs::path bank = temp.path() / "bank" / "data.mdb";
    const fs::path link = temp.path() / "program" / "data.mdb";
    fs::create_symlink(bank, link);
    if (c.bank_there) {
        ASSERT_EQ(RunBankTool({"build", temp / "src", "-o", bank.string(), "-q"}).exit_code, 0);
        ASSERT_EQ(chmod(bank.c_str(), static_cast<mode_t>(c.mode)), 0);
    }
    const PrivateUmask umask077;
    const ToolRun run = RunBankTool({"build", temp / "src", "-o", link.string(), "-q"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), bank);
    EXPECT_EQ(ModeOf(bank), c.expected);
    const ToolRun check = RunBankTool({"check", link.string()});
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    for (const auto& entry : fs::directory_iterator(temp.path() / "bank"))
        EXPECT_EQ(entry.path().filename(), "data.mdb") << "left behind: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Outputs, BuildOutputTest,
                         ::testing::Values(OutputCase{"NoBankYet", false, 0, 0644},
                                           OutputCase{"BankForTheGroup", true, 0664, 0664},
                                           OutputCase{"BankKeptPrivate", true, 0600, 0600}),
                         [](const auto& row) { return std::string(row.param.name); });

// A link that points into a folder that is not there: the folder is named, and the link is
// left as it is.
TEST(BuildOutput, ALinkIntoNoFolderIsRefusedAndKept) {
    const TempDir temp;
    WriteFile(temp.path() / "src" / "config.csv", ConfigCsv("km4"));
    WriteFile(temp.path() / "src" / "shiti.csv", QuestionsCsv(20, 25, 5));
    const fs::path link = temp.path() / "data.mdb";
    fs::create_symlink(temp.path() / "gone" / "data.mdb", link);
    ExpectRefusal({"build", temp / "src", "-o", link.string(), "-q"},
                  "mockexam-bank build: cannot write " + link.string() + ": the folder " +
                      (temp.path() / "gone").string() + " does not exist\n");
    EXPECT_TRUE(fs::is_symlink(link));
}

// The installed program reads its bank through a link: a bank it may not read is named
// itself, since its permissions are the ones to mend, not the link's.
TEST(BankPlaces, AnUnreadableBankIsNamedNotTheLinkInFrontOfIt) {
    const TempDir temp;
    WriteFile(temp.path() / "src" / "config.csv", ConfigCsv("km4"));
    WriteFile(temp.path() / "src" / "shiti.csv", QuestionsCsv(20, 25, 5));
    fs::create_directories(temp.path() / "bank");
    const fs::path bank = temp.path() / "bank" / "data.mdb";
    ASSERT_EQ(RunBankTool({"build", temp / "src", "-o", bank.string(), "-q"}).exit_code, 0);
    const fs::path link = temp.path() / "data.mdb";
    fs::create_symlink(bank, link);
    ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(bank.c_str(), 0600), 0);
    // Root reads any file: the tool then runs as the user nobody, to whom the bank is closed.
    std::string command = std::string(MOCKEXAM_BANK_TOOL) + " check " + link.string() + " 2>&1";
    if (geteuid() == 0) {
        command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
    } else {
        ASSERT_EQ(chmod(bank.c_str(), 0), 0);
    }
    std::FILE* run = popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string said;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, run) != nullptr)
        said += buffer;
    pclose(run);
    EXPECT_NE(said.find("cannot open " + bank.string() + ": no permission to read it"),
              std::string::npos)
        << said;
}

std::string GroupOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    const struct group* entry = getgrgid(info.st_gid);
    return entry != nullptr ? entry->gr_name : "";
}

struct HintCase {
    const char* name;
    int system;
    bool same_group;  // the folder belongs to the bank's group
    bool hinted;
};

class PermissionHintTest : public ::testing::TestWithParam<HintCase> {};

// Only a refusal for want of permission in the bank group's folder names the group.
TEST_P(PermissionHintTest, NamesTheBankGroupOnlyWhereItHelps) {
    const HintCase& c = GetParam();
    const TempDir temp;
    const std::string folder_group = GroupOf(temp.path());
    ASSERT_FALSE(folder_group.empty());
    const std::string bank_group = c.same_group ? folder_group : folder_group + "-other";
    const std::string hint = PermissionHint(temp / "data.mdb.tmpXXXXXX", c.system, bank_group);
    if (c.hinted) {
        EXPECT_NE(hint.find("the folder " + temp.path().string() + " is for the group " +
                            bank_group + ":"),
                  std::string::npos)
            << hint;
        EXPECT_NE(hint.find("adduser "), std::string::npos) << hint;
    } else {
        EXPECT_EQ(hint, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Hints, PermissionHintTest,
                         ::testing::Values(HintCase{"PermissionDenied", EACCES, true, true},
                                           HintCase{"NotPermitted", EPERM, true, true},
                                           HintCase{"OtherGroupsFolder", EACCES, false, false},
                                           HintCase{"DiskFull", ENOSPC, true, false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mx::tools::test
