#include "check_command.h"

#include <cstdio>
#include <filesystem>

#include "bank_file.h"
#include "bank_lint.h"
#include "bank_schema.h"
#include "db_error_text.h"
#include "output_file.h"
#include "picture_files.h"
#include "terminal_text.h"

namespace mx::tools {
namespace {

// The message may quote the bank (a table's or a column's name, a value).
int Fail(const std::string& message) {
    std::fprintf(stderr, "mockexam-bank check: %s\n", TerminalText(message).c_str());
    return 2;
}

}  // namespace

int RunCheck(const std::string& file, const std::string& pictures) {
    db::Connection connection;
    std::string error;
    if (!OpenAccessFile(file, connection, error))
        return Fail(error);
    // The program looks for pictures in the folder picture beside data.mdb.
    const PictureFolderChoice folder =
        pictures.empty() ? ChoosePictureFolder(std::filesystem::absolute(file).parent_path())
                         : PictureFolderChoice{std::filesystem::path(pictures), {}};
    bool problems = false;
    OutputStream out(stdout, "stdout");
    BankLinter linter(LintOptions{folder.folder, folder.others}, [&](const Finding& finding) {
        problems = problems || finding.level == FindingLevel::Problem;
        out.Write(FindingText(finding) + "\n");
    });
    // Rows are checked as they are read: a bank of any size takes little memory.
    for (const char* table : {kConfigTable, kQuestionTable}) {
        const bool config = table == kConfigTable;
        const std::optional<std::string> name = FindTable(connection, table);
        const std::optional<std::vector<db::Column>> columns =
            name ? connection.TableColumns(*name) : std::nullopt;
        if (!columns) {
            config ? linter.ConfigMissing() : linter.QuestionsMissing();
            continue;
        }
        config ? linter.ConfigColumns(*columns) : linter.QuestionColumns(*columns);
        db::DbError failure;
        const bool scanned = connection.Scan(
            *name,
            [&](const db::Row& row) { config ? linter.ConfigRow(row) : linter.QuestionRow(row); },
            failure);
        if (!scanned)
            return Fail(DbErrorText(failure));
    }
    linter.Finish();
    if (!out.Close(error))
        return Fail(error);
    return problems ? 1 : 0;
}

}  // namespace mx::tools
