/*
 * Lays out a proofreading copy of the whole bank on a paged device through PageWriter.
 * PrintWholeBank opens the writer, places a heading with a per-type summary, then the findings
 * filed under row -1, then one block per question in the order RowsInIdOrder gives. Findings are
 * indexed once into a multimap keyed by row, holding pointers into the caller's vector, so each
 * question block pulls only its own. Every block goes through PlaceTogether, and progress is
 * reported after each one and may cancel the print.
 */
#include "bank_proof_layout.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPagedPaintDevice>

#include <algorithm>
#include <array>
#include <map>

#include "page_writer.h"
#include "print_blocks.h"
#include "print_pictures.h"
#include "print_questions.h"

namespace mx::editor {
namespace {

// Dark red shared by every finding line and by the note saying why a picture is not shown.
const QColor kFindingColour(170, 0, 0);

// Wraps one finding, after a warning sign, into pieces that start at x and fill the rest of the
// page width, so a larger x indents it.
std::vector<Piece> FindingPieces(PageWriter& writer, const EditorFinding& finding, double x) {
    const QString text =
        QStringLiteral("⚠ ") + QString::fromStdString(tools::FindingText(finding.finding));
    return TextPieces(text, writer.Fonts().small, writer.Device(), x, writer.Width() - x,
                      kFindingColour);
}

// The checks' findings by the row they concern; -1 for the bank as a whole.
using FindingsByRow = std::multimap<int, const EditorFinding*>;

// For equal keys a multimap keeps insertion order, so a row's findings come out in the order of
// the caller's findings vector; the result is empty when the row has none.
std::vector<const EditorFinding*> FindingsOf(const FindingsByRow& by_row, int row) {
    std::vector<const EditorFinding*> found;
    for (auto [at, end] = by_row.equal_range(row); at != end; ++at)
        found.push_back(at->second);
    return found;
}

// "data.mdb · ksmode km1 · 共 60 题（判断题 …）": the file, the profile and the questions of
// each type.
QString Summary(const db::BankTables& tables, const std::string& bank_path,
                const PrintQuestionTable& questions, std::size_t printed) {
    // Only types 0, 1 and 2 are counted, matching the three named types; any other type adds to
    // the total but to no count. For example, 60 rows where one has type 5 print 共 60 题 with
    // counts summing to 59.
    std::array<int, 3> counts{};
    for (int row = 0; row < questions.Rows(); ++row) {
        const std::int32_t type = questions.At(row).type;
        if (type >= 0 && type < 3)
            ++counts[static_cast<std::size_t>(type)];
    }
    // The two-argument arg fills %1 and %2 together and the four later calls fill %3 to %6 in
    // turn; a bank with no path is named as unsaved instead of by file name.
    return QStringLiteral("%1 · ksmode %2 · 共 %3 题（判断题 %4，单项选择题 %5，多项选择题 %6）")
        .arg(bank_path.empty() ? QStringLiteral("未保存的题库")
                               : QFileInfo(QString::fromStdString(bank_path)).fileName(),
             ConfigText(tables, "ksmode"))
        .arg(printed)
        .arg(counts[0])
        .arg(counts[1])
        .arg(counts[2]);
}

// Title, grey summary and rule are placed as one unit so the heading stays with its summary; an
// empty title leaves only the fixed proof-copy label, without the separator.
void PlaceHeading(PageWriter& writer, const QString& title, const QString& summary) {
    std::vector<Piece> top =
        CentredText((title.isEmpty() ? QString() : title + QStringLiteral(" · ")) +
                        QStringLiteral("题库校对稿"),
                    writer.Fonts().title, writer.Device(), writer.Width());
    top.push_back(Gap(writer.Mm(1.5)));
    Append(top, CentredText(summary, writer.Fonts().small, writer.Device(), writer.Width(),
                            QColor(60, 60, 60)));
    top.push_back(Rule(writer.Width(), writer.Mm(4)));
    writer.PlaceTogether(top);
}

// The findings about the bank as a whole, under the heading, before any question.
void PlaceBankFindings(PageWriter& writer, const FindingsByRow& by_row) {
    for (const EditorFinding* finding : FindingsOf(by_row, -1))
        writer.PlaceTogether(FindingPieces(writer, *finding, 0));
    // The extra space follows only when at least one bank-wide finding was placed, so a bank with
    // none goes straight from the heading's rule to the first question.
    if (by_row.count(-1) > 0)
        writer.Skip(writer.Mm(4));
}

// One question kept on one page: its id, type and answer, the question as the paper shows
// it, why its picture is not shown, and its findings.
std::vector<Piece> QuestionBlock(PageWriter& writer, const PrintQuestion& question,
                                 QuestionLook& look, PrintPictures& pictures,
                                 const std::vector<const EditorFinding*>& findings) {
    // The label is set on the shared look before it is passed to QuestionPieces; a question with
    // no id gets a dash there, while the header line says （无）.
    look.label = question.id ? QString::number(*question.id) : QStringLiteral("—");
    std::vector<Piece> block = TextPieces(
        QStringLiteral("id %1 · %2 · 答案 %3%4")
            .arg(question.id ? QString::number(*question.id) : QStringLiteral("（无）"),
                 TypeName(question.type), AnswerText(question.type, question.answer),
                 question.picture.empty()
                     ? QString()
                     : QStringLiteral(" · 图片 ") + QString::fromStdString(question.picture)),
        writer.Fonts().heading, writer.Device(), 0, writer.Width());
    // QuestionPieces reports the picture's fate through state; only Missing and Undecodable add a
    // reason line, so a question with no picture or a drawn one gets none.
    PictureState state = PictureState::None;
    Append(block, QuestionPieces(writer, question, look, pictures, &state));
    if (state == PictureState::Missing || state == PictureState::Undecodable) {
        const QString why = state == PictureState::Missing
                                ? QStringLiteral("图片找不到（或超过考试程序显示的大小）：")
                                : QStringLiteral("图片无法解码：");
        Append(block,
               TextPieces(why + QString::fromStdString(question.picture), writer.Fonts().small,
                          writer.Device(), 0, writer.Width(), kFindingColour));
    }
    for (const EditorFinding* finding : findings)
        Append(block, FindingPieces(writer, *finding, 0));
    block.push_back(Rule(writer.Width(), writer.Mm(4)));
    return block;
}

}  // namespace

// Sorting is stable, so rows sharing an id stay in table order, and rows without an id follow all
// others. For example, ids 5, none, 2, 5 at rows 0 to 3 give rows 2, 0, 3, 1.
std::vector<int> RowsInIdOrder(const db::BankTables& tables) {
    const PrintQuestionTable questions(tables);
    std::vector<std::pair<std::int32_t, int>> with_id;
    std::vector<int> without;
    for (int row = 0; row < questions.Rows(); ++row) {
        if (const auto id = questions.At(row).id)
            with_id.emplace_back(*id, row);
        else
            without.push_back(row);
    }
    std::stable_sort(with_id.begin(), with_id.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> rows;
    for (const auto& [id, row] : with_id)
        rows.push_back(row);
    rows.insert(rows.end(), without.begin(), without.end());
    return rows;
}

bool PrintWholeBank(QPagedPaintDevice& device, const db::BankTables& tables,
                    const std::string& bank_path, const std::vector<EditorFinding>& findings,
                    QDate date, QString& error, bool& cancelled, const PrintProgress& progress) {
    // Cleared first, so on a device failure the caller sees false here and reads error instead.
    cancelled = false;
    PageWriter writer(device, date);
    if (!writer.IsActive()) {
        error = QCoreApplication::translate("mx::editor::PaperLayout",
                                            "The printer or the file cannot be written.");
        return false;
    }
    const PrintQuestionTable questions(tables);
    PrintPictures pictures(bank_path);
    const QString title = ConfigText(tables, "title");
    writer.SetFooterLabel(QStringLiteral("%1 · 校对稿").arg(title));

    // The map holds pointers into findings, which must stay alive and unchanged until this call
    // returns.
    FindingsByRow by_row;
    for (const EditorFinding& finding : findings)
        by_row.emplace(finding.row, &finding);
    const std::vector<int> rows = RowsInIdOrder(tables);
    // The summary's question count is the number of rows, every row of the table whatever its
    // type.
    PlaceHeading(writer, title, Summary(tables, bank_path, questions, rows.size()));
    PlaceBankFindings(writer, by_row);

    QuestionLook look;
    look.fill_right_boxes = true;
    look.picture_height = writer.Mm(80);
    const auto total = static_cast<std::int64_t>(rows.size());
    std::int64_t done = 0;
    for (const int row : rows) {
        writer.PlaceTogether(
            QuestionBlock(writer, questions.At(row), look, pictures, FindingsOf(by_row, row)));
        // On cancel the pages placed so far are finished, Finish's result is not checked, and
        // error is left as the caller passed it.
        if (progress && !progress(++done, total)) {
            cancelled = true;
            writer.Finish();
            return false;
        }
    }
    // A failing Finish at the end is reported with the same message as a device that could not
    // start.
    if (!writer.Finish()) {
        error = QCoreApplication::translate("mx::editor::PaperLayout",
                                            "The printer or the file cannot be written.");
        return false;
    }
    return true;
}

}  // namespace mx::editor
