#pragma once
// Banks with pictures for the printing tests, written by the project's Jet4 writer, and the
// real programs and poppler's tools run on them.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/question_bank.h"
#include "support/temp_dir.h"

namespace mx::editor::test {

// A QApplication for the tests that lay out in this process, kept for the rest of it.
void EnsureApplication();

using mx::test::TempDir;

// Every question's title starts "题号<id>：" and ends "（完<id>）", so that a page's text
// tells which questions start and end on it; every `picture_every`-th id has a BMP picture
// 30 + id pixels wide, so that pdfimages tells the pictures apart by width.
std::vector<mx::test::Question> MarkedQuestions(const std::vector<int>& count_by_type,
                                                int picture_every = 7);

// Writes data.mdb (config with `ksmode`, questions) and the pictures they name into `dir`;
// the bank's path.
std::string WriteBank(const std::filesystem::path& dir, const std::string& ksmode,
                      const std::vector<mx::test::Question>& questions,
                      const std::string& title = "安全常识模拟考试");

// The width of the picture MarkedQuestions gives question `id`.
inline int PictureWidth(std::int64_t id) {
    return 30 + static_cast<int>(id);
}

struct ProgramRun {
    int exit_code = -1;
    QString out;
    QString err;
};

// Runs a program with no display in its environment (DISPLAY and WAYLAND_DISPLAY unset),
// plus the variables in `environment` ("NAME=value").
ProgramRun RunProgram(const std::string& program, const QStringList& args,
                      const QStringList& environment = {});
std::string EditorProgram();
std::string BankToolProgram();

// The PDF's text page by page (pdftotext -layout: lines top to bottom as printed, where
// reading order would move a block beside a picture), in Unicode's compatibility form: the PDF maps
// some ideographs to the radicals of the same shape, which that form folds back.
std::vector<QString> PdfPageTexts(const std::string& pdf);

// One question of `mockexam-bank paper`.
struct ToolPaperLine {
    std::int64_t id = 0;
    int type = 0;
    int answer = 0;
};
std::vector<ToolPaperLine> ToolPaper(const std::string& bank, const QString& seeds);

// The ids of "题号<id>:" in `text` (in the compatibility form), in order.
std::vector<std::int64_t> MarkedIds(const QString& text);

}  // namespace mx::editor::test
