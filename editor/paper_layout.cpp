/*
 * Prints exam papers. PrintPapers draws each paper's questions from the bank with that paper's
 * seeds, writes the paper's pages, optionally an answer sheet, and keeps a small record for its
 * key; all keys are printed together after the last paper. Every part starts on a new page with
 * its own footer label. Its blocks go through PageWriter::PlaceTogether, so a section heading
 * stays with the first question under it and each grid row stays whole. Seeds given in the options
 * are used in order; papers beyond them get fresh seeds, and every seed used is reported in the
 * outcome.
 */
#include "paper_layout.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>

#include <array>

#include "engine/question_bank.h"
#include "engine/score_rule.h"
#include "page_writer.h"
#include "paper_preview.h"
#include "print_blocks.h"
#include "print_pictures.h"
#include "print_questions.h"

namespace mx::editor {
namespace {

// What a key needs of a paper once its pages are out: tiny, so every key can wait for the end.
struct KeyOfPaper {
    // The paper's number, shown in the key's heading and footer.
    int number = 0;
    PaperSeeds seeds{};
    // Decides the points per answer and the question count in the scoring rule under the key.
    std::int32_t profile = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> answers;  // type, answer per question
};

// Numbers 1 to 10 take the character from the table (3 gives its third entry); anything else, such
// as 12 or 0, is written with digits.
QString ChineseNumeral(int n) {
    static const char16_t* kDigits[] = {u"一", u"二", u"三", u"四", u"五",
                                        u"六", u"七", u"八", u"九", u"十"};
    return n >= 1 && n <= 10 ? QString::fromUtf16(kDigits[n - 1]) : QString::number(n);
}

QString PaperLine(int number, const PaperSeeds& seeds) {
    return QStringLiteral("试卷 %1 · 种子 %2").arg(number).arg(SeedsText(seeds));
}

// "km1 · 判断题 40 题 · 单项选择题 60 题 · 共 100 题 · 考试时间 45 分钟"
QString ProfileLine(const QString& ksmode, const PaperPreview& paper) {
    // Counts questions of types 0 to 2. Entries of any other type count only in the total, and a
    // type with no questions is left out of the line.
    std::array<int, 3> counts{};
    for (const PaperEntry& entry : paper.entries)
        if (entry.type >= 0 && entry.type < 3)
            ++counts[static_cast<std::size_t>(entry.type)];
    QString line = ksmode;
    for (std::int32_t type = 0; type < 3; ++type)
        if (counts[static_cast<std::size_t>(type)] > 0)
            line += QStringLiteral(" · %1 %2 题")
                        .arg(TypeName(type))
                        .arg(counts[static_cast<std::size_t>(type)]);
    line += QStringLiteral(" · 共 %1 题 · 考试时间 %2 分钟")
                .arg(paper.entries.size())
                .arg(ProfileMinutes(paper.profile));
    return line;
}

// The last number is the pass mark divided by the points, rounded up. If the pass mark were 90
// with 4 points per right answer, (90 + 3) / 4 gives 23, because 22 right answers make only 88.
QString ScoringRule(std::int32_t profile) {
    const int points = PointsPerRight(profile);
    return QStringLiteral(
               "评分：共 %1 题，每题答对得 %2 分，满分 100 分；%3 分及格，即至少答对 %4 题。")
        .arg(ProfileQuestionCount(profile))
        .arg(points)
        .arg(kPassMark)
        .arg((kPassMark + points - 1) / points);
}

// "姓名 ______  考号 ______  得分 ______" across the text column.
Piece NameLine(PageWriter& writer) {
    const QFont font = writer.Fonts().body;
    const QFontMetricsF metrics(font, writer.Device());
    const double width = writer.Width();
    const double height = metrics.height() * 2;
    return Piece{height, [=](QPainter& painter, QPointF at) {
                     painter.setFont(font);
                     painter.setPen(Qt::black);
                     const double baseline = at.y() + metrics.height() * 1.4;
                     const double third = width / 3;
                     const QString names[] = {QStringLiteral("姓名"), QStringLiteral("考号"),
                                              QStringLiteral("得分")};
                     for (int k = 0; k < 3; ++k) {
                         const double x = at.x() + third * k;
                         painter.drawText(QPointF(x, baseline), names[k]);
                         const double line_from =
                             x + metrics.horizontalAdvance(names[k]) + metrics.averageCharWidth();
                         painter.drawLine(QPointF(line_from, baseline + metrics.descent() / 2),
                                          QPointF(x + third - metrics.averageCharWidth() * 2,
                                                  baseline + metrics.descent() / 2));
                     }
                 }};
}

// Title-font text centred, a 1.5 mm gap, then smaller grey centred text, which may hold several
// lines joined by line separators.
std::vector<Piece> Heading(PageWriter& writer, const QString& big, const QString& lines) {
    std::vector<Piece> pieces =
        CentredText(big, writer.Fonts().title, writer.Device(), writer.Width());
    pieces.push_back(Gap(writer.Mm(1.5)));
    Append(pieces, CentredText(lines, writer.Fonts().small, writer.Device(), writer.Width(),
                               QColor(60, 60, 60)));
    return pieces;
}

// Starts a new page whose footer carries the title and the paper number. The heading, name line
// and rule are placed as one block. A section heading is made whenever an entry's type differs
// from the entry before it, and it goes in the same block as that question, so it never ends a
// page on its own. A type that appears again after another one opens a new numbered section.
void PaperPages(PageWriter& writer, const PaperPreview& paper, int number, const QString& title,
                const QString& ksmode, const PrintQuestionTable& questions,
                PrintPictures& pictures) {
    writer.NewPage();
    writer.SetFooterLabel(QStringLiteral("%1 · 试卷 %2").arg(title).arg(number));
    std::vector<Piece> top =
        Heading(writer, title.isEmpty() ? QStringLiteral("试卷") : title,
                ProfileLine(ksmode, paper) + QChar::LineSeparator + PaperLine(number, paper.seeds));
    top.push_back(NameLine(writer));
    top.push_back(Rule(writer.Width(), writer.Mm(4)));
    writer.PlaceTogether(top);

    QuestionLook look;
    look.picture_height = writer.Mm(65);
    std::int32_t section_type = -1;
    int sections = 0;
    for (const PaperEntry& entry : paper.entries) {
        // The type and answer printed come from the paper's entry and replace those of the table's
        // row.
        PrintQuestion question = questions.At(entry.row);
        question.type = entry.type;
        question.answer = entry.answer;
        std::vector<Piece> block;
        if (entry.type != section_type) {
            section_type = entry.type;
            const int points = PointsPerRight(paper.profile);
            block = TextPieces(QStringLiteral("%1、%2（每题 %3 分）")
                                   .arg(ChineseNumeral(++sections), TypeName(entry.type))
                                   .arg(points),
                               writer.Fonts().heading, writer.Device(), 0, writer.Width());
            block.push_back(Gap(writer.Mm(1.5)));
        }
        // The label is the entry's own number, as drawn for this paper, and not its row in the
        // table.
        look.label = QStringLiteral("%1.").arg(entry.number);
        if (entry.type == kMultipleChoice)
            question.title += QStringLiteral("（多选）");
        Append(block, QuestionPieces(writer, question, look, pictures));
        writer.PlaceTogether(block);
        // A 3 mm gap after each question; Skip starts no page for it.
        writer.Skip(writer.Mm(3));
    }
}

// The grid has five cells per row. Each row is one Piece 9 mm high, so a row is never cut across
// pages. In each cell the question number is right-aligned in the width of "100" plus 2 mm, then
// come 4.5 mm boxes set 6 mm apart: two for a true/false question, and A to D for every other
// type.
void SheetPages(PageWriter& writer, const PaperPreview& paper, int number, const QString& title) {
    writer.NewPage();
    writer.SetFooterLabel(QStringLiteral("%1 · 答题卡 %2").arg(title).arg(number));
    std::vector<Piece> top = Heading(writer, QStringLiteral("答题卡"),
                                     title + QChar::LineSeparator + PaperLine(number, paper.seeds));
    top.push_back(NameLine(writer));
    Append(top, TextPieces(QStringLiteral("判断题在“对”或“错”上涂黑，选择题在选项字母上涂黑；"
                                          "多项选择题可涂多个。"),
                           writer.Fonts().small, writer.Device(), 0, writer.Width()));
    top.push_back(Rule(writer.Width(), writer.Mm(4)));
    writer.PlaceTogether(top);

    constexpr int kColumns = 5;
    const QFont font = writer.Fonts().small;
    const QFontMetricsF metrics(font, writer.Device());
    const double cell = writer.Width() / kColumns;
    const double side = writer.Mm(4.5);
    const double step = side + writer.Mm(1.5);
    const double number_width = metrics.horizontalAdvance(QStringLiteral("100")) + writer.Mm(2);
    const double row_height = writer.Mm(9);
    const double number_gap = writer.Mm(1);
    for (std::size_t first = 0; first < paper.entries.size(); first += kColumns) {
        // Copies this row's entries (for example entries 6 to 10 when first is 5, fewer in the
        // last row), so the closure, which copies them again, does not depend on paper.
        std::vector<PaperEntry> row(
            paper.entries.begin() + static_cast<std::ptrdiff_t>(first),
            paper.entries.begin() +
                static_cast<std::ptrdiff_t>(std::min(first + kColumns, paper.entries.size())));
        writer.PlaceTogether({Piece{
            row_height, [=](QPainter& painter, QPointF at) {
                painter.setFont(font);
                for (std::size_t k = 0; k < row.size(); ++k) {
                    const QPointF cell_at = at + QPointF(cell * static_cast<double>(k), 0);
                    // Centres each box vertically: (9 mm − 4.5 mm) / 2 puts it 2.25 mm below the
                    // row's top.
                    const double box_top = (row_height - side) / 2;
                    const QString number_text = QString::number(row[k].number);
                    painter.setPen(Qt::black);
                    painter.drawText(QRectF(cell_at, QSizeF(number_width - number_gap, row_height)),
                                     Qt::AlignRight | Qt::AlignVCenter, number_text);
                    QStringList marks;
                    if (row[k].type == kTrueFalse)
                        marks = {QStringLiteral("对"), QStringLiteral("错")};
                    else
                        marks = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                 QStringLiteral("D")};
                    for (int m = 0; m < marks.size(); ++m) {
                        const QPointF box = cell_at + QPointF(number_width + step * m, box_top);
                        DrawBox(painter, box, side);
                        painter.setPen(QColor(90, 90, 90));
                        painter.drawText(QRectF(box, QSizeF(side, side)), Qt::AlignCenter,
                                         marks[m]);
                    }
                }
            }}});
    }
}

// A new page of answers, five per row. Each number is right-aligned to end one average character
// before the answer column. The numbers come from positions in the key, so when first is 5 the row
// shows 6 to 10. The scoring rule follows after a 4 mm gap.
void KeyPages(PageWriter& writer, const KeyOfPaper& key, const QString& title) {
    writer.NewPage();
    writer.SetFooterLabel(QStringLiteral("%1 · 答案 %2").arg(title).arg(key.number));
    std::vector<Piece> top =
        Heading(writer, QStringLiteral("答案"),
                title + QChar::LineSeparator + PaperLine(key.number, key.seeds));
    top.push_back(Rule(writer.Width(), writer.Mm(4)));
    writer.PlaceTogether(top);

    constexpr int kColumns = 5;
    const QFont font = writer.Fonts().body;
    const QFontMetricsF metrics(font, writer.Device());
    const double cell = writer.Width() / kColumns;
    const double number_width = metrics.horizontalAdvance(QStringLiteral("100.")) + writer.Mm(1);
    for (std::size_t first = 0; first < key.answers.size(); first += kColumns) {
        std::vector<QString> texts;
        for (std::size_t k = first; k < key.answers.size() && k < first + kColumns; ++k)
            texts.push_back(AnswerText(key.answers[k].first, key.answers[k].second));
        const int first_number = static_cast<int>(first) + 1;
        writer.PlaceTogether({Piece{
            metrics.height() * 1.4, [=](QPainter& painter, QPointF at) {
                painter.setFont(font);
                painter.setPen(Qt::black);
                const double baseline = at.y() + metrics.ascent() + metrics.height() * 0.2;
                for (std::size_t k = 0; k < texts.size(); ++k) {
                    const double x = at.x() + cell * static_cast<double>(k);
                    const QString number =
                        QStringLiteral("%1.").arg(first_number + static_cast<int>(k));
                    painter.drawText(QPointF(x + number_width - metrics.horizontalAdvance(number) -
                                                 metrics.averageCharWidth(),
                                             baseline),
                                     number);
                    painter.drawText(QPointF(x + number_width, baseline), texts[k]);
                }
            }}});
    }
    writer.Skip(writer.Mm(4));
    writer.PlaceTogether(TextPieces(ScoringRule(key.profile), writer.Fonts().body, writer.Device(),
                                    0, writer.Width()));
}

}  // namespace

// The outcome is reset first, so nothing from an earlier call is left in it. Paper 1 is drawn
// before the writer exists, so a failed draw returns before anything is painted on the device. At
// least one paper is printed even when options.papers is 0 or negative.
bool PrintPapers(QPagedPaintDevice& device, const db::BankTables& tables,
                 const std::string& bank_path, const PaperPrintOptions& options,
                 RandomSource& random, PrintOutcome& outcome, const PrintProgress& progress) {
    outcome = PrintOutcome{};
    const auto seeds_of = [&](int number) {
        const auto index = static_cast<std::size_t>(number - 1);
        return index < options.seeds.size() ? options.seeds[index] : DrawPaperSeeds(random);
    };
    PaperSeeds seeds = seeds_of(1);
    PaperPreview paper;
    if (!DrawPaperFrom(tables, seeds, paper, outcome.error))
        return false;

    PageWriter writer(device, options.date);
    if (!writer.IsActive()) {
        outcome.error = QCoreApplication::translate("mx::editor::PaperLayout",
                                                    "The printer or the file cannot be written.");
        return false;
    }
    const PrintQuestionTable questions(tables);
    PrintPictures pictures(bank_path);
    const QString title = ConfigText(tables, "title");
    const QString ksmode = ConfigText(tables, "ksmode");
    std::vector<KeyOfPaper> keys;
    const int papers = std::max(options.papers, 1);
    for (int number = 1; number <= papers; ++number) {
        // The assignment inside the condition updates seeds before the draw, so the seeds pushed
        // into the outcome and printed are the ones the paper was drawn with.
        if (number > 1 && !DrawPaperFrom(tables, seeds = seeds_of(number), paper, outcome.error))
            return false;
        outcome.seeds.push_back(seeds);
        PaperPages(writer, paper, number, title, ksmode, questions, pictures);
        if (options.answer_sheet)
            SheetPages(writer, paper, number, title);
        if (options.key) {
            KeyOfPaper key{number, seeds, paper.profile, {}};
            for (const PaperEntry& entry : paper.entries)
                key.answers.emplace_back(entry.type, entry.answer);
            keys.push_back(std::move(key));
        }
        // Progress is checked after each whole paper. A cancel still finishes the writer, so the
        // pages already made get their footer and the painting ends, but outcome.pages is left at
        // zero.
        if (progress && !progress(number, papers)) {
            outcome.cancelled = true;
            writer.Finish();
            return false;
        }
    }
    // The keys are printed only after every paper, so the papers come first and the keys stay
    // together at the end.
    for (const KeyOfPaper& key : keys)
        KeyPages(writer, key, title);
    // Read before Finish; it already counts the last page, which Finish only closes.
    outcome.pages = writer.PageNumber();
    if (!writer.Finish()) {
        outcome.error = QCoreApplication::translate("mx::editor::PaperLayout",
                                                    "The printer or the file cannot be written.");
        return false;
    }
    return true;
}

}  // namespace mx::editor
