// Files that are not good question banks: each gives its behaviour, and none may crash
// the program or hang it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "db/jet4_writer.h"
#include "db/mdb_database.h"
#include "db/record_set.h"
#include "db/worker/mdb_file.h"
#include "support/bank_fixture.h"
#include "support/real_banks.h"
#include "window/db_error_text.h"

namespace mx::db {
namespace {

namespace fs = std::filesystem;

// Opens the file and reads it all the way queries will: the catalog, every user table's
// columns and every row. True when that ends without error.
bool ReadEverything(const std::string& path, const FileStamp& checked, DbError& error) {
    auto file = MdbFile::Open(path, checked, error);
    if (file == nullptr)
        return false;
    for (const std::string& name : file->TableNames()) {
        if (!file->TableColumns(name)) {
            error = Failure(DbErrc::DefinitionDamaged, name);
            return false;
        }
        if (!file->Scan(
                name, [](const Row&) {}, error))
            return false;
    }
    return true;
}

const std::string kKm1 =
    "(SELECT top 40 * FROM shiti where type=0 ORDER BY Rnd(0.5-id)) union all (SELECT top 60 * "
    "FROM shiti where type=1   ORDER BY Rnd(0.25-id))";

std::string GoodBankBytes() {
    return Jet4FileBytes({test::ConfigTable("km1", 45000.0, "模拟考试"),
                          test::ShitiTable(test::GeneratedQuestions({50, 70}))});
}

std::string WriteBytes(const std::string& bytes) {
    const std::string path = test::MakeTempDir() + "/data.mdb";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

enum class Outcome {
    NotConnected,  // Connect false; the first Open's box gives LastError
    OpenFails,     // Connect true; the paper query's Open shows a box
    Reads,         // the paper query opens
};

struct BadFile {
    const char* name;
    std::function<std::string()> make;  // returns the path
    Outcome outcome;
    const char* message;  // part of LastError or the box
};

std::vector<BadFile> BadFiles() {
    std::vector<BadFile> files = {
        {"Missing", [] { return test::MakeTempDir() + "/data.mdb"; }, Outcome::NotConnected,
         "文件不存在"},
        {"Empty", [] { return WriteBytes(""); }, Outcome::NotConnected, "文件是空的"},
        {"TruncatedHeader", [] { return WriteBytes(GoodBankBytes().substr(0, 100)); },
         Outcome::NotConnected, "不是有效的题库文件"},
        {"TruncatedMidPage", [] { return WriteBytes(GoodBankBytes().substr(0, 4096 * 3 + 1000)); },
         Outcome::NotConnected, "被截断"},
        {"TextFile", [] { return WriteBytes("id,type,title\n1,0,题目\n"); }, Outcome::NotConnected,
         "不是 Access 数据库"},
        {"RandomBytes",
         [] {
             std::mt19937 random(7);
             std::string bytes(64 * 1024, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(random() & 0xFF);
             return WriteBytes(bytes);
         },
         Outcome::NotConnected, "不是有效的题库文件"},
        {"JetHeaderThenNoise",
         [] {
             std::string bytes = GoodBankBytes();
             std::mt19937 random(11);
             for (std::size_t i = 4096; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(random() & 0xFF);
             return WriteBytes(bytes);
         },
         Outcome::NotConnected, "不是有效的题库文件"},
        {"BrokenUsageMapPointer",  // libmdb's scan would dereference NULL
         [] {
             std::string bytes = GoodBankBytes();
             for (std::size_t page = 3; page * 4096 < bytes.size(); ++page) {
                 if (bytes[page * 4096] == 0x02)
                     bytes.replace(page * 4096 + 55, 4, "\xFF\xFF\xFF\xFF");
             }
             return WriteBytes(bytes);
         },
         Outcome::NotConnected, "不是有效的题库文件"},
        {"DirectoryNamedDataMdb",
         [] {
             const std::string path = test::MakeTempDir() + "/data.mdb";
             fs::create_directory(path);
             return path;
         },
         Outcome::NotConnected, "文件夹"},
        {"NoShitiTable",
         [] { return test::WriteTempBank({test::ConfigTable("km1", 45000.0, "模拟考试")}); },
         Outcome::OpenFails, "shiti"},
        {"MissingTypeColumn",
         [] {
             WriteTable shiti = test::ShitiTable(test::GeneratedQuestions({3, 3}));
             shiti.columns.erase(shiti.columns.begin() + 1);
             for (auto& row : shiti.rows)
                 row.erase(row.begin() + 1);
             return test::WriteTempBank({shiti});
         },
         Outcome::OpenFails, "type"},
        {"TypeStoredAsText",
         [] {
             WriteTable shiti = test::ShitiTable(test::GeneratedQuestions({3, 3}));
             shiti.columns[1] = {"type", WriteType::Text, 10};
             for (auto& row : shiti.rows)
                 row[1] = std::to_string(std::get<std::int64_t>(row[1]));
             return test::WriteTempBank({shiti});
         },
         // Text "0" compares equal to 0 (the engine converts it), so the paper opens;
         // ReadInt of a text field leaves the value as it was.
         Outcome::Reads, ""},
        {"MegabyteQuestionText",
         [] {
             auto questions = test::GeneratedQuestions({3, 3});
             questions[0].title = std::string(1 << 20, 'Q');
             return test::WriteTempBank({test::ShitiTable(questions)});
         },
         Outcome::Reads, ""},
    };
    if (!test::RealBanksForSomeCases())
        return files;
    for (const char* corrupt :
         {"catalog-loop-jet3.mdb", "catalog-loop-jet4-a.mdb", "catalog-loop-jet4-b.mdb",
          "loop-jet4-c.mdb", "scan-loop-jet3.mdb"}) {
        files.push_back(
            {corrupt,
             [corrupt] {
                 return (fs::path(MOCKEXAM_REALBANKS_DIR) / "corrupt" / corrupt).string();
             },
             Outcome::NotConnected, "不是有效的题库文件"});
    }
    return files;
}

TEST(BadFiles, EachHasItsBehaviourAndNoneCrashesOrHangs) {
    // The looping files cost the whole check allowance each; these files are small.
    struct ShortAllowance {
        ShortAllowance() { SetCheckBaseTime(std::chrono::milliseconds(500)); }
        ~ShortAllowance() { SetCheckBaseTime(std::chrono::milliseconds(2000)); }
    } short_allowance;
    for (const BadFile& bad : BadFiles()) {
        SCOPED_TRACE(bad.name);
        const std::string path = bad.make();
        Connection connection;
        RecordSet records;
        std::vector<std::string> boxes;
        records.SetErrorBox([&boxes](const db::DbError& error_shown, const std::string& sql_shown) {
            const std::string text = ErrorBoxText(error_shown, sql_shown);
            boxes.push_back(text);
        });
        const bool connected = connection.Connect(path, "");
        records.Bind(connection);
        const bool opened = records.Open(kKm1, 1);
        switch (bad.outcome) {
            case Outcome::NotConnected:
                EXPECT_FALSE(connected);
                EXPECT_NE(ChineseText(connection.LastFailure()).find("“" + path + "”"),
                          std::string::npos)
                    << ChineseText(connection.LastFailure());
                EXPECT_NE(ChineseText(connection.LastFailure()).find(bad.message),
                          std::string::npos)
                    << ChineseText(connection.LastFailure());
                EXPECT_FALSE(opened);
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0], ChineseText(connection.LastFailure()));
                break;
            case Outcome::OpenFails:
                EXPECT_TRUE(connected) << ChineseText(connection.LastFailure());
                EXPECT_FALSE(opened);
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_NE(boxes[0].find(bad.message), std::string::npos) << boxes[0];
                break;
            case Outcome::Reads:
                EXPECT_TRUE(connected) << ChineseText(connection.LastFailure());
                EXPECT_TRUE(opened) << (boxes.empty() ? "" : boxes[0]);
                break;
        }
        // Reads after any of these give the defaults, quietly.
        std::string text;
        std::int32_t value = 77;
        for (std::int32_t row = -1; row <= records.RecordCount(); ++row) {
            records.Move(row);
            records.ReadText("title", text);
            records.ReadInt("type", value);
        }
    }
}

TEST(BadFiles, MegabyteQuestionTextComesWhole) {
    auto questions = test::GeneratedQuestions({1});
    std::string title;
    for (int i = 0; title.size() < (1u << 20); ++i)
        title += "题" + std::to_string(i);
    questions[0].title = title;
    Connection connection;
    ASSERT_TRUE(connection.Connect(test::WriteTempBank({test::ShitiTable(questions)}), ""));
    RecordSet records;
    records.Bind(connection);
    ASSERT_TRUE(records.Open("select * from shiti", 1));
    std::string got;
    records.ReadText("title", got);
    EXPECT_EQ(got.size(), title.size());
    EXPECT_EQ(got, title);
}

TEST(BadFiles, UnreadableFileConnectsSilently) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string path = WriteBytes(GoodBankBytes());
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    Connection connection;
    EXPECT_FALSE(connection.Connect(path, ""));
    EXPECT_NE(ChineseText(connection.LastFailure()).find("没有读取权限"), std::string::npos);
    chmod(path.c_str(), 0600);
}

// Changes to the file after Connect. The connection holds the file open, so a name
// removed or pointed at another file changes nothing; a change to the file itself makes
// the next query fail (its pages are no longer the ones checked), never crash or hang.
struct Change {
    const char* name;
    std::function<void(const std::string& path)> apply;
    bool queries_go_on;
};

std::vector<Change> ChangesAfterConnect() {
    const auto resize = [](std::uintmax_t size) {
        return [size](const std::string& path) { fs::resize_file(path, size); };
    };
    const std::uintmax_t size = GoodBankBytes().size();
    return {
        {"NameRemoved", [](const std::string& path) { fs::remove(path); }, true},
        {"NameGivenToAnotherBank",
         [](const std::string& path) {
             const std::string other = path + ".new";
             std::ofstream(other, std::ios::binary)
                 << Jet4FileBytes({test::ShitiTable(test::GeneratedQuestions({5}))});
             fs::rename(other, path);
         },
         true},
        {"ShrunkToHalf", resize(size / 4096 / 2 * 4096), false},
        {"CutMidPage", resize(size - 1000), false},
        {"Emptied", resize(0), false},
        {"GrownByAPage", resize(size + 4096), false},
        {"OneByteRewrittenInPlace",
         [size](const std::string& path) {
             std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
             file.seekp(static_cast<std::streamoff>(size / 2));
             file.put('x');
         },
         false},
    };
}

// An old modification time, so that a write after Connect shows however soon it comes.
void SetOldModificationTime(const std::string& path) {
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(BadFiles, ChangesAfterConnectFailTheNextQueryButNotTheResultInHand) {
    for (const Change& change : ChangesAfterConnect()) {
        SCOPED_TRACE(change.name);
        const std::string path = WriteBytes(GoodBankBytes());
        SetOldModificationTime(path);
        Connection connection;
        ASSERT_TRUE(connection.Connect(path, "")) << ChineseText(connection.LastFailure());
        RecordSet earlier;
        earlier.Bind(connection);
        ASSERT_TRUE(earlier.Open("select * from shiti", 1));

        change.apply(path);

        RecordSet next;
        std::vector<std::string> boxes;
        next.SetErrorBox([&boxes](const db::DbError& error_shown, const std::string& sql_shown) {
            const std::string text = ErrorBoxText(error_shown, sql_shown);
            boxes.push_back(text);
        });
        next.Bind(connection);
        EXPECT_EQ(next.Open(kKm1, 1), change.queries_go_on);
        if (change.queries_go_on) {
            EXPECT_EQ(next.RecordCount(), 100);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("“" + path + "”"), std::string::npos) << boxes[0];
            EXPECT_NE(boxes[0].find("文件在打开后被其他程序改动过，请重新打开题库"),
                      std::string::npos)
                << boxes[0];
            EXPECT_EQ(next.RecordCount(), -1);
        }
        // The result read before the change is in memory and stays whole.
        ASSERT_EQ(earlier.RecordCount(), 120);
        ASSERT_TRUE(earlier.Move(119));
        std::string title;
        earlier.ReadText("title", title);
        EXPECT_EQ(title, "题目120");
    }
}

// libmdb opens the file by name after the checking child is done with it: a file that is
// not, or no longer, the one stamped at the check is refused before libmdb reads it.
TEST(BadFiles, LibmdbOpensOnlyTheFileStampedAtTheCheck) {
    const std::string path = WriteBytes(GoodBankBytes());
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::optional<FileStamp> checked = StampOf(fd);
    close(fd);
    ASSERT_TRUE(checked);
    DbError error;
    EXPECT_TRUE(ReadEverything(path, *checked, error)) << ChineseText(error);
    EXPECT_NE(MdbFile::Open(path, *checked, error), nullptr) << ChineseText(error);

    struct Stale {
        const char* name;
        std::function<void(FileStamp&)> change;
    };
    const Stale stale[] = {
        {"OtherFile", [](FileStamp& s) { s.inode += 1; }},
        {"OtherSize", [](FileStamp& s) { s.size += 4096; }},
        {"WrittenSince", [](FileStamp& s) { s.modified_ns += 1; }},
    };
    for (const Stale& c : stale) {
        SCOPED_TRACE(c.name);
        FileStamp stamp = *checked;
        c.change(stamp);
        error = DbError{};
        EXPECT_EQ(MdbFile::Open(path, stamp, error), nullptr);
        EXPECT_EQ(error.code, DbErrc::Changed);
        EXPECT_FALSE(ReadEverything(path, stamp, error));
    }

    // Cut after the check: the partial last page never reaches libmdb.
    fs::resize_file(path, checked->size - 1000);
    EXPECT_EQ(MdbFile::Open(path, *checked, error), nullptr);
    EXPECT_EQ(error.code, DbErrc::Changed);
}

}  // namespace
}  // namespace mx::db
