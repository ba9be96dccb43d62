/*
 * Builds question banks whose printed pages can be checked from outside, runs the project's
 * programs and poppler's pdftotext on them, and parses what they print. MarkedQuestions tags each
 * title with its id and gives some questions a picture. WriteBank draws those pictures as BMP
 * files and writes the Jet4 bank beside them. RunProgram starts every external program with a
 * fixed environment and no display. PdfPageTexts, ToolPaper and MarkedIds turn that output into
 * per-page text, paper lines and ids, so tests can compare what the editor printed with what the
 * bank tool drew.
 */
#include "print_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include "db/jet4_writer.h"

namespace mx::editor::test {

namespace fs = std::filesystem;

// Returns early when any application object already exists, such as one made by another fixture,
// since Qt allows only one per process.
void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    // Static because QApplication keeps references to argc and argv, which must outlive it.
    static int argc = 1;
    static char name[] = "test_editor_print";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // kept for the rest of the process
}

std::vector<mx::test::Question> MarkedQuestions(const std::vector<int>& count_by_type,
                                                int picture_every) {
    // Long enough to take two or three lines, with the punctuation that must not start one.
    static const std::string kFiller[] = {
        "在道路上行走时，应当遵守交通信号灯的指示；遇到不明情况，应当停下观察。",
        "",
        "发现火情时，先报警、再疏散，不要乘坐电梯，也不要返回取物品：生命第一！",
    };
    // The titles below are then rebuilt from each generated id.
    std::vector<mx::test::Question> questions = mx::test::GeneratedQuestions(count_by_type);
    for (auto& q : questions) {
        const auto id = std::get<std::int64_t>(q.id);
        const std::string tag = std::to_string(id);
        // Ids cycle through the three fillers by id % 3; the id is written at both ends, so a page
        // shows which questions start and which end on it.
        q.title = "题号" + tag + "：" + kFiller[id % 3] + "（完" + tag + "）";
        // With the default 7, ids 7, 14, 21 and so on get a picture; 0 or less gives none.
        if (picture_every > 0 && id % picture_every == 0)
            q.picture = "p" + tag + ".bmp";
    }
    return questions;
}

std::string WriteBank(const fs::path& dir, const std::string& ksmode,
                      const std::vector<mx::test::Question>& questions, const std::string& title) {
    fs::create_directories(dir / "picture");
    for (const auto& q : questions) {
        const auto* name = std::get_if<std::string>(&q.picture);
        const auto* id_value = std::get_if<std::int64_t>(&q.id);
        // Only questions with a non-empty string picture and an integer id get a file drawn.
        if (name == nullptr || name->empty() || id_value == nullptr)
            continue;
        const std::int64_t id = *id_value;
        // 40 pixels high and 30 + id wide, so id 14 gives 44×40; blue, with a red top-left
        // quarter.
        QImage image(PictureWidth(id), 40, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 200));
        QPainter painter(&image);
        painter.fillRect(0, 0, image.width() / 2, 20, QColor(220, 40, 40));
        painter.end();
        image.save(QString::fromStdString((dir / "picture" / *name).string()), "BMP");
    }
    const std::string path = (dir / "data.mdb").string();
    db::WriteError error;
    const bool written = db::WriteJet4File(
        path, {mx::test::ConfigTable(ksmode, 43831.0, title), mx::test::ShitiTable(questions)},
        &error);
    // A failed write records a test failure but still returns the path.
    EXPECT_TRUE(written);
    return path;
}

ProgramRun RunProgram(const std::string& program, const QStringList& args,
                      const QStringList& environment) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these three variables the programs find no display and must run without one.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // A fixed UTF-8 locale with no LANGUAGE keeps messages and decoding the same on every machine.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QString());
    // Splits at the first '=' only, so "A=b=c" sets A to "b=c".
    for (const QString& pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(program), args);
    ProgramRun run;
    // After two minutes the run is returned as it was made: exit code -1 and empty output.
    if (!process.waitForFinished(120000))
        return run;
    // A crash also yields -1, so only a normal exit carries the program's own code.
    run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

std::string EditorProgram() {
    return MOCKEXAM_BINARY_DIR "/editor/mockexam-editor";
}

std::string BankToolProgram() {
    return MOCKEXAM_BINARY_DIR "/tools/mockexam-bank";
}

std::vector<QString> PdfPageTexts(const std::string& pdf) {
    const ProgramRun run = RunProgram(
        "pdftotext", {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    std::vector<QString> pages;
    // NFKC also turns the titles' full-width colon into ':', which MarkedIds expects.
    for (const QString& page : run.out.split(u'\f'))
        pages.push_back(page.normalized(QString::NormalizationForm_KC));
    // The form feed after the last page leaves an empty piece at the end.
    if (!pages.empty() && pages.back().trimmed().isEmpty())
        pages.pop_back();
    return pages;
}

std::vector<ToolPaperLine> ToolPaper(const std::string& bank, const QString& seeds) {
    const ProgramRun run = RunProgram(
        BankToolProgram(),
        {QStringLiteral("paper"), QStringLiteral("--seeds"), seeds, QString::fromStdString(bank)});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    std::vector<ToolPaperLine> lines;
    const QStringList all = run.out.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < all.size(); ++i) {  // the SQL, then the headings
        const QStringList fields = all[i].split(u'\t');
        // Other lines are skipped; the first field is unused, and a field that is not a number
        // reads as 0.
        if (fields.size() == 4)
            lines.push_back({fields[1].toLongLong(), fields[2].toInt(), fields[3].toInt()});
    }
    return lines;
}

std::vector<std::int64_t> MarkedIds(const QString& text) {
    // Matches an ASCII colon because the text has already been folded to compatibility form.
    static const QRegularExpression marker(QStringLiteral("题号(\\d+):"));
    std::vector<std::int64_t> ids;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        ids.push_back(it.next().captured(1).toLongLong());
    return ids;
}

}  // namespace mx::editor::test
