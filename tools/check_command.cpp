#include "check_command.h"

#include <cstdio>
#include <filesystem>

#include "bank_file.h"
#include "bank_lint.h"

namespace mx::tools {

int RunCheck(const std::string& file, const std::string& pictures) {
    db::Connection connection;
    std::string error;
    BankData bank;
    if (!OpenAccessFile(file, connection, error) || !ReadBank(connection, bank, error)) {
        std::fprintf(stderr, "mockexam-bank check: %s\n", error.c_str());
        return 2;
    }
    // The program looks for pictures in the folder picture beside data.mdb.
    const std::filesystem::path folder =
        pictures.empty() ? std::filesystem::absolute(file).parent_path() / "picture"
                         : std::filesystem::path(pictures);
    const std::vector<Finding> findings = LintBank(bank, LintOptions{folder});
    for (const Finding& finding : findings)
        std::printf("%s\n", FindingText(finding).c_str());
    return HasProblems(findings) ? 1 : 0;
}

}  // namespace mx::tools
