// A file written under a temporary name and renamed into place leaves, whatever fails, the
// target as it was and no temporary file behind: in its folder, in the folder it was moved
// to, or in the folder that took its place.
#include "output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/bank_tool.h"

namespace mx::tools::test {
namespace {

namespace fs = std::filesystem;

// The names of the files under `folder`, sorted; "" when it does not exist.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder))
        return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Files larger than `bytes` cannot be written while it lives: a full disk for one process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

struct ReplaceCase {
    const char* name;
    // Runs between Open and Commit, in the test's folder, whose "out" holds the target.
    std::function<void(const fs::path& temp)> meanwhile;
    rlim_t size_limit;  // for the writes after `meanwhile`; 0 for none
    bool committed;
    std::vector<std::string> out;    // what "out" holds afterwards
    std::vector<std::string> moved;  // what "moved" holds afterwards
    const char* error;               // with "{target}" for the target's path
};

class ReplacingFileTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplacingFileTest, NoTemporaryFileLeftBehind) {
    const ReplaceCase& c = GetParam();
    const TempDir temp;
    const fs::path target = temp.path() / "out" / "shiti.csv";
    WriteFile(target, "the old file");
    const std::string bytes(100000, 'x');
    std::string error;
    {
        ReplacingFile file;
        ASSERT_TRUE(file.Open(target, error)) << error;
        file.Stream().Write(bytes.substr(0, 10));
        c.meanwhile(temp.path());
        std::optional<FileSizeLimit> limit;
        if (c.size_limit != 0)
            limit.emplace(c.size_limit);
        file.Stream().Write(bytes);
        EXPECT_EQ(file.Commit(error), c.committed);
    }
    EXPECT_EQ(Names(temp.path() / "out"), c.out);
    EXPECT_EQ(Names(temp.path() / "moved"), c.moved);
    std::string expected = c.error;
    if (const std::size_t at = expected.find("{target}"); at != std::string::npos)
        expected.replace(at, 8, target.string());
    EXPECT_EQ(error, expected);
    if (c.committed) {
        EXPECT_EQ(ReadFile(target), bytes.substr(0, 10) + bytes);
    } else if (c.out == std::vector<std::string>{"shiti.csv"}) {
        EXPECT_EQ(ReadFile(target), "the old file");
    }
}

// Neither committed nor failed: the file is dropped when it goes out of scope.
TEST(ReplacingFileTest, DroppedUncommitted) {
    const TempDir temp;
    const fs::path target = temp.path() / "shiti.csv";
    std::string error;
    {
        ReplacingFile file;
        ASSERT_TRUE(file.Open(target, error)) << error;
        file.Stream().Write("half");
        EXPECT_EQ(Names(temp.path()).size(), 1u);
    }
    EXPECT_TRUE(Names(temp.path()).empty());
}

const ReplaceCase kReplaceCases[] = {
    {"Sound", [](const fs::path&) {}, 0, true, {"shiti.csv"}, {}, ""},
    {"FolderMovedAway",
     [](const fs::path& temp) { fs::rename(temp / "out", temp / "moved"); },
     0,
     false,
     {},
     {"shiti.csv"},
     "cannot write {target}: its folder was moved or replaced while the file was written"},
    {"FolderReplaced",
     [](const fs::path& temp) {
         fs::rename(temp / "out", temp / "moved");
         fs::create_directory(temp / "out");
     },
     0,
     false,
     {},
     {"shiti.csv"},
     "cannot write {target}: its folder was moved or replaced while the file was written"},
    {"TargetBecameAFolder",
     [](const fs::path& temp) {
         fs::remove(temp / "out" / "shiti.csv");
         WriteFile(temp / "out" / "shiti.csv" / "inside", "x");
     },
     0,
     false,
     {"shiti.csv", "shiti.csv/inside"},
     {},
     "cannot write {target}: Is a directory"},
    {"DiskFull",
     [](const fs::path&) {},
     4096,
     false,
     {"shiti.csv"},
     {},
     "cannot write to {target}: File too large"},
};

INSTANTIATE_TEST_SUITE_P(Faults, ReplacingFileTest, ::testing::ValuesIn(kReplaceCases),
                         [](const ::testing::TestParamInfo<ReplaceCase>& row) {
                             return std::string(row.param.name);
                         });

// The same through the tool: a failed export -o leaves the folder without temporary files.
TEST(ExportToFolder, FailureLeavesNoTemporaryFile) {
    const TempDir temp;
    WriteFile(temp.path() / "src" / "config.csv", ConfigCsv("km4"));
    WriteFile(temp.path() / "src" / "shiti.csv", QuestionsCsv(20, 25, 5));
    ASSERT_EQ(RunBankTool({"build", temp / "src", "-o", temp / "data.mdb", "-q"}).exit_code, 0);
    WriteFile(temp.path() / "out" / "shiti.csv" / "inside", "x");
    const ToolRun run = RunBankTool({"export", temp / "data.mdb", "-o", temp / "out"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "mockexam-bank export: cannot write " + temp / "out/shiti.csv" +
                           ": Is a directory\n");
    EXPECT_EQ(Names(temp.path() / "out"),
              (std::vector<std::string>{"config.csv", "shiti.csv", "shiti.csv/inside"}));
    // And where it can write, it writes both files and nothing else.
    const ToolRun sound = RunBankTool({"export", temp / "data.mdb", "-o", temp / "sound"});
    EXPECT_EQ(sound.exit_code, 0) << sound.err;
    EXPECT_EQ(Names(temp.path() / "sound"), (std::vector<std::string>{"config.csv", "shiti.csv"}));
}

}  // namespace
}  // namespace mx::tools::test
