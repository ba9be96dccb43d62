/*
 * Runs the built bank tool as a child process and builds the CSV texts and files the tests give
 * it. RunBankToolWithOutput starts the tool with stdin from /dev/null and with stdout and stderr
 * sent to files in a temporary folder. It waits for the tool, then reads those files back into a
 * ToolRun. RunBankTool and ExpectRefusal both go through it, while QuestionsCsv builds shiti.csv
 * text from GoodQuestion rows.
 */
#include "support/bank_tool.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace mx::tools::test {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

ToolRun RunBankTool(const std::vector<std::string>& args) {
    return RunBankToolWithOutput(args, "");
}

ToolRun RunBankToolWithOutput(const std::vector<std::string>& args, const std::string& output) {
    const TempDir capture;
    // With no output file, stdout goes to "out" in the capture folder and is read back after the
    // wait; otherwise it goes to the caller's file and run.out stays empty.
    const std::string out_path = output.empty() ? capture / "out" : output;
    const std::string err_path = capture / "err";
    // The tool path serves both as argv[0] and as the program posix_spawn runs; argv points into
    // argv_text's strings, so argv_text must not change before the spawn.
    std::vector<std::string> argv_text = {MOCKEXAM_BANK_TOOL};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ToolRun run;
    pid_t pid = 0;
    // If the spawn fails, exit_code keeps -1; a child ended by a signal also gives -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (output.empty())
        run.out = ReadFile(out_path);
    run.err = ReadFile(err_path);
    return run;
}

void ExpectRefusal(const std::vector<std::string>& args, const std::string& message) {
    const ToolRun run = RunBankTool(args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    // Streaming err puts the whole of stderr into the failure message.
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    if (!message.empty()) {
        EXPECT_EQ(run.err, message);
    }
}

std::string QuestionLine::Csv() const {
    return id + "," + type + "," + title + "," + item1 + "," + item2 + "," + item3 + "," + item4 +
           "," + picture + "," + answer + "," + explainid + "\n";
}

QuestionLine GoodQuestion(int id, int type) {
    const std::string n = std::to_string(id);
    // For example, GoodQuestion(3, 1) gives the line "3,1,单选题3,甲,乙,丙,丁,,2,0\n"; any type other
    // than 0 or 1 gives a multiple-choice question.
    if (type == 0)
        return {n, "0", "判断题" + n, "正确", "错误", "", "", "", "1", "0"};
    if (type == 1)
        return {n, "1", "单选题" + n, "甲", "乙", "丙", "丁", "", "2", "0"};
    return {n, "2", "多选题" + n, "甲", "乙", "丙", "丁", "", "13", "0"};
}

std::string QuestionsCsv(int true_false, int single, int multiple) {
    std::string text = kShitiHeader;
    // Ids run on across the three types, so QuestionsCsv(2,1,0) gives ids 1 and 2 as true/false
    // and id 3 as single choice.
    int id = 0;
    for (int i = 0; i < true_false; ++i)
        text += GoodQuestion(++id, 0).Csv();
    for (int i = 0; i < single; ++i)
        text += GoodQuestion(++id, 1).Csv();
    for (int i = 0; i < multiple; ++i)
        text += GoodQuestion(++id, 2).Csv();
    return text;
}

std::string ConfigCsv(const std::string& ksmode, const std::string& date,
                      const std::string& title) {
    return "ksmode,explaindate,title\n" + ksmode + "," + date + "," + title + "\n";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // getline drops only "\n", so a CRLF line still ends in "\r" here; a last line with no
        // "\n" is kept, and an empty text gives no lines.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace mx::tools::test
