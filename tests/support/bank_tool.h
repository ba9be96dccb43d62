#pragma once
// Running the built mockexam-bank and making the small folders and banks it works on.
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace mx::tools::test {

struct ToolRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs mockexam-bank with `args`, stdout and stderr captured separately.
ToolRun RunBankTool(const std::vector<std::string>& args);
// The same with stdout sent to the file `output` (such as /dev/full); `out` stays empty.
ToolRun RunBankToolWithOutput(const std::vector<std::string>& args, const std::string& output);

// Runs mockexam-bank with `args` and expects it to refuse: exit status 2, nothing on stdout
// and one line on stderr, which is `message` unless that is empty.
void ExpectRefusal(const std::vector<std::string>& args, const std::string& message);

using mx::test::TempDir;

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// One line of shiti.csv, fields already CSV text.
struct QuestionLine {
    std::string id, type, title, item1, item2, item3, item4, picture, answer, explainid;
    std::string Csv() const;
};

inline constexpr const char* kShitiHeader =
    "id,type,title,item1,item2,item3,item4,picture,answer,explainid\n";

// A sound question of `type` with this id (answers 1, 2 or 13 by type).
QuestionLine GoodQuestion(int id, int type);

// shiti.csv text with the counts of each type, ids counting up from 1.
std::string QuestionsCsv(int true_false, int single, int multiple);

// config.csv text.
std::string ConfigCsv(const std::string& ksmode, const std::string& date = "2020-01-01",
                      const std::string& title = "模拟考试");

// Splits on "\n", dropping a trailing empty line and any "\r".
std::vector<std::string> Lines(const std::string& text);

}  // namespace mx::tools::test
