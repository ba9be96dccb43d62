// `mockexam-editor --print-pdf` as a test centre runs it: no display, one line and exit status 2
// for input it cannot print from (the bank tool's own reason where the tool has one), and the
// PDF replaced whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>

#include "print_test_support.h"

namespace mx::editor::test {
namespace {

namespace fs = std::filesystem;

// An unreadable or missing file gives an empty string, which never equals the expected text.
std::string ReadAll(const fs::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The reason after the program's prefix ("mockexam-bank check: " and the like).
QString Reason(const QString& line, const QString& prefix) {
    return line.startsWith(prefix) ? line.mid(prefix.size()).trimmed()
                                   : QStringLiteral("<") + line + u'>';
}

struct Folder {
    TempDir dir;
    std::string good;  // a km4 bank of a few questions
    std::string no_profile;
    std::string damaged;
    std::string out;  // an earlier PDF that a refusal must leave as it was
};

// The banks are built only on the first call, but the earlier PDF is rewritten on every call, so
// each case starts from the same file even after an Accepted case replaced it.
Folder& TestFolder() {
    static Folder folder;
    static bool made = false;
    if (!made) {
        made = true;
        folder.good = WriteBank(folder.dir.path() / "good", "km4", MarkedQuestions({3, 3, 2}));
        // A bank under the km9 profile, which the editor refuses with a message naming ksmode.
        folder.no_profile = WriteBank(folder.dir.path() / "km9", "km9", MarkedQuestions({3, 3}));
        // The first pages of a real bank: the worker finds the file cut short.
        const std::string bank = ReadAll(folder.good);
        folder.damaged = folder.dir / "damaged.mdb";
        // Only the first half of the good bank's bytes is kept.
        WriteAll(folder.damaged, bank.substr(0, bank.size() / 2));
        folder.out = folder.dir / "earlier.pdf";
    }
    WriteAll(folder.out, "an earlier PDF");
    return folder;
}

struct RefusalCase {
    const char* name;
    // "OUT" and "--print-pdf=OUT" are expanded too, to the earlier PDF's path.
    std::vector<const char*> args;  // "BANK", "NO_PROFILE", "DAMAGED", "MISSING" stand for files
    const char* says;               // a part of the line, or "" when the tool's reason is compared
    std::vector<const char*> tool;  // the bank tool's command giving the same reason
};

// Placeholders become paths, MISSING pointing inside a folder that is never made; any other
// argument passes through as UTF-8.
QStringList Expand(const std::vector<const char*>& args, const Folder& folder) {
    QStringList out;
    for (const char* arg : args) {
        const std::string text = arg;
        if (text == "BANK")
            out += QString::fromStdString(folder.good);
        else if (text == "NO_PROFILE")
            out += QString::fromStdString(folder.no_profile);
        else if (text == "DAMAGED")
            out += QString::fromStdString(folder.damaged);
        else if (text == "MISSING")
            out += QString::fromStdString((folder.dir.path() / "nowhere" / "data.mdb").string());
        else if (text == "OUT")
            out += QString::fromStdString(folder.out);
        else if (text == "--print-pdf=OUT")
            out += QStringLiteral("--print-pdf=") + QString::fromStdString(folder.out);
        else
            out += QString::fromUtf8(arg);
    }
    return out;
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, OneLineExitTwoAndThePdfLeftAsItWas) {
    Folder& folder = TestFolder();
    const ProgramRun run = RunProgram(EditorProgram(), Expand(GetParam().args, folder));
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    // The negative lookahead drops stderr lines beginning with QStandardPaths, Qt's own warnings,
    // before exactly one line is required.
    const QStringList lines =
        run.err.split(u'\n', Qt::SkipEmptyParts)
            .filter(QRegularExpression(QStringLiteral("^(?!QStandardPaths)")));
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("mockexam-editor: ")))
        << lines.front().toStdString();
    if (*GetParam().says) {
        EXPECT_TRUE(lines.front().contains(QString::fromUtf8(GetParam().says)))
            << lines.front().toStdString();
    }
    if (!GetParam().tool.empty()) {
        const ProgramRun tool = RunProgram(BankToolProgram(), Expand(GetParam().tool, folder));
        const QString tool_line = tool.err.trimmed();
        // The prefix carries the tool's subcommand, e.g. "mockexam-bank check: ", so only the
        // reasons after the two prefixes are compared.
        const QString prefix =
            QStringLiteral("mockexam-bank %1: ").arg(QString::fromUtf8(GetParam().tool.front()));
        EXPECT_EQ(Reason(lines.front(), QStringLiteral("mockexam-editor: ")),
                  Reason(tool_line, prefix));
    }
    // A refusal must leave the earlier PDF's bytes and leave no "earlier.pdf." sibling file in the
    // folder.
    EXPECT_EQ(ReadAll(folder.out), "an earlier PDF");
    for (const auto& entry : fs::directory_iterator(folder.dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("earlier.pdf."), std::string::npos)
            << "left behind: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Input, Refusal,
    ::testing::Values(
        RefusalCase{"missing_bank", {"--print-pdf", "OUT", "MISSING"}, "", {"check", "MISSING"}},
        RefusalCase{"damaged_bank", {"--print-pdf", "OUT", "DAMAGED"}, "", {"check", "DAMAGED"}},
        RefusalCase{"seeds_not_numbers",
                    {"--print-pdf", "OUT", "--seeds", "0.1,x,0.3", "BANK"},
                    "",
                    {"paper", "--seeds", "0.1,x,0.3", "BANK"}},
        RefusalCase{"two_seeds",
                    {"--print-pdf", "OUT", "--seeds", "0.1,0.2", "BANK"},
                    "",
                    {"paper", "--seeds", "0.1,0.2", "BANK"}},
        RefusalCase{"no_profile", {"--print-pdf", "OUT", "NO_PROFILE"}, "ksmode", {}},
        RefusalCase{"no_papers", {"--print-pdf", "OUT", "--papers", "0", "BANK"}, "--papers", {}},
        RefusalCase{"papers_beyond_the_most",
                    {"--print-pdf", "OUT", "--papers", "1001", "BANK"},
                    "--papers",
                    {}},
        RefusalCase{
            "papers_not_a_number", {"--print-pdf", "OUT", "--papers", "3x", "BANK"}, "\"3x\"", {}},
        RefusalCase{
            "page_size_unknown", {"--print-pdf", "OUT", "--page-size", "A5", "BANK"}, "A5", {}},
        RefusalCase{"no_bank", {"--print-pdf", "OUT", "--key"}, "bank", {}},
        RefusalCase{"two_banks", {"--print-pdf", "OUT", "BANK", "BANK"}, "one bank", {}},
        RefusalCase{"unknown_option", {"--print-pdf", "OUT", "--colour", "BANK"}, "--colour", {}},
        RefusalCase{"no_pdf_named", {"BANK", "--print-pdf"}, "--print-pdf", {}},
        RefusalCase{"pdf_in_a_missing_folder",
                    {"--print-pdf", "/nonexistent-folder/paper.pdf", "BANK"},
                    "/nonexistent-folder/paper.pdf",
                    {}}),
    [](const auto& row) { return std::string(row.param.name); });

struct AcceptedCase {
    const char* name;
    std::vector<const char*> args;
    // The number of stdout lines expected, one per paper printed.
    int papers;
};

class Accepted : public ::testing::TestWithParam<AcceptedCase> {};

// The limits above refuse nothing valid: the extremes of each are printed.
TEST_P(Accepted, WritesThePdf) {
    Folder& folder = TestFolder();
    const ProgramRun run = RunProgram(EditorProgram(), Expand(GetParam().args, folder));
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts).size(), GetParam().papers);
    EXPECT_TRUE(ReadAll(folder.out).starts_with("%PDF-"));
}

INSTANTIATE_TEST_SUITE_P(
    Input, Accepted,
    ::testing::Values(
        AcceptedCase{"one_paper", {"--print-pdf", "OUT", "--papers", "1", "BANK"}, 1},
        AcceptedCase{
            "the_most_papers", {"--print-pdf", "OUT", "--papers", "1000", "--key", "BANK"}, 1000},
        AcceptedCase{"options_after_the_bank", {"BANK", "--key", "--print-pdf", "OUT"}, 1},
        AcceptedCase{
            "values_after_equals", {"--print-pdf=OUT", "--papers=2", "--seeds=1,1,1", "BANK"}, 2},
        AcceptedCase{
            "page_size_letter", {"--print-pdf", "OUT", "--page-size", "Letter", "BANK"}, 1}),
    [](const auto& row) { return std::string(row.param.name); });

// Printing through a symlink must write the target, keep the link and the target's 0600 mode, and
// leave nothing else in the folder.
TEST(PdfFile, ReplacedWholeKeepingItsModeAndTheLinkToIt) {
    Folder& folder = TestFolder();
    TempDir dir;
    const fs::path target = dir.path() / "real.pdf";
    const fs::path link = dir.path() / "paper.pdf";
    WriteAll(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    // The link holds only the file name, so it resolves relative to its own folder.
    fs::create_symlink(target.filename(), link);
    const ProgramRun run = RunProgram(
        EditorProgram(), {QStringLiteral("--print-pdf"), QString::fromStdString(link.string()),
                          QString::fromStdString(folder.good)});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(ReadAll(target).starts_with("%PDF-"));
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // Exactly two entries, the target and the link, means no other file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace mx::editor::test
