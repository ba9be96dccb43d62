// Papers written by the real `mockexam-editor --print-pdf`, read back with poppler's tools and
// compared with what the real `mockexam-bank paper` draws from the same bank and seeds.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>

#include "print_questions.h"
#include "print_test_support.h"

namespace mx::editor::test {
namespace {

// Shared by every test here: dir owns the bank files, km1 and km4 are their paths, and questions
// lets a test look up a km1 question's type by id.
struct Banks {
    TempDir dir;
    std::string km1;
    std::string km4;
    std::map<std::int64_t, mx::test::Question> questions;  // of km1, by id
};

// The banks are built once, on the first call, through a function-local static lambda; C++ makes
// that initialisation run once even under threads, and every later call returns the same banks.
const Banks& TestBanks() {
    static Banks banks_made;
    static Banks* banks = [] {
        Banks* made = &banks_made;
        const auto km1 = MarkedQuestions({50, 70});
        made->km1 = WriteBank(made->dir.path() / "km1", "km1", km1);
        made->km4 = WriteBank(made->dir.path() / "km4", "km4", MarkedQuestions({25, 30, 8}));
        // std::get throws std::bad_variant_access if an id does not hold an int64_t.
        for (const auto& q : km1)
            made->questions[std::get<std::int64_t>(q.id)] = q;
        return made;
    }();
    return *banks;
}

// What a page is: the footer's label ("… · 试卷 2", "… · 答题卡 2", "… · 答案 2").
struct PageKind {
    QString kind;
    int paper = 0;
};

// A page with no footer gives an empty kind and paper 0, so the tests below skip it when they look
// for question or key pages.
PageKind KindOf(const QString& page) {
    // A static regex is compiled once and shared by every call.
    static const QRegularExpression footer(QStringLiteral("· (试卷|答题卡|答案) (\\d+)"));
    const auto match = footer.match(page);
    return match.hasMatch() ? PageKind{match.captured(1), match.captured(2).toInt()} : PageKind{};
}

// "12. B" and "3. 正确" cells of a key page, by number.
std::map<int, QString> KeyCells(const QString& page) {
    // A cell is a number, a dot, then a true/false word, one or more letters A-D, or a "?(n)"
    // form; a number seen twice keeps its last match.
    static const QRegularExpression cell(
        QStringLiteral("(\\d+)\\.\\s*(正确|错误|[A-D]+|\\?\\(-?\\d+\\))"));
    std::map<int, QString> cells;
    for (auto it = cell.globalMatch(page); it.hasNext();) {
        const auto match = it.next();
        cells[match.captured(1).toInt()] = match.captured(2);
    }
    return cells;
}

struct Printed {
    ProgramRun run;
    std::vector<QString> pages;
    QStringList seeds;  // each paper's, from stdout
};

// Runs the editor with the output path, the options and the bank, in that order; pages are read
// only on exit code 0, so a failed run leaves pages empty.
Printed PrintPdf(const std::string& out, const QStringList& options, const std::string& bank) {
    Printed printed;
    QStringList args = {QStringLiteral("--print-pdf"), QString::fromStdString(out)};
    args += options;
    args += QString::fromStdString(bank);
    printed.run = RunProgram(EditorProgram(), args);
    EXPECT_EQ(printed.run.exit_code, 0) << printed.run.err.toStdString();
    for (const QString& line : printed.run.out.split(u'\n', Qt::SkipEmptyParts))
        printed.seeds.append(line.section(u'\t', 1));
    if (printed.run.exit_code == 0)
        printed.pages = PdfPageTexts(out);
    return printed;
}

// seeds is passed to --seeds exactly as written, so the cases can try exponents, a leading dot and
// tiny values.
struct OrderCase {
    const char* name;
    bool km4;
    const char* seeds;
};

class PaperOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PaperOrder, QuestionsAndKeyAreThoseTheBankToolDraws) {
    const Banks& banks = TestBanks();
    const std::string& bank = GetParam().km4 ? banks.km4 : banks.km1;
    const QString seeds = QString::fromLatin1(GetParam().seeds);
    TempDir out;
    const Printed printed = PrintPdf(
        out / "paper.pdf", {QStringLiteral("--key"), QStringLiteral("--seeds"), seeds}, bank);
    ASSERT_EQ(printed.seeds.size(), 1);
    // The bank tool draws once from the seeds the editor printed and once from the seeds as given;
    // the paper must match both, so the printed form redraws the same paper even when the given
    // text was ".5" rather than "0.5".
    const std::vector<ToolPaperLine> expected = ToolPaper(bank, printed.seeds.front());
    // A km4 paper has 50 questions and a km1 paper 100.
    ASSERT_EQ(expected.size(), GetParam().km4 ? 50u : 100u);
    // The seeds printed draw the paper the seeds given draw.
    std::vector<std::int64_t> expected_ids;
    for (const ToolPaperLine& line : ToolPaper(bank, seeds))
        expected_ids.push_back(line.id);

    std::vector<std::int64_t> ids;
    std::map<int, QString> key;
    // Question pages add their ids in page order; key pages add their cells, and std::map::merge
    // keeps a number already seen and leaves the duplicate behind.
    for (const QString& page : printed.pages) {
        const PageKind kind = KindOf(page);
        if (kind.kind == QStringLiteral("试卷")) {
            for (const std::int64_t id : MarkedIds(page))
                ids.push_back(id);
        } else if (kind.kind == QStringLiteral("答案")) {
            key.merge(KeyCells(page));
            EXPECT_TRUE(page.contains(QStringLiteral("90 分及格"))) << page.toStdString();
        }
    }
    EXPECT_TRUE(printed.pages.front().contains(QStringLiteral("种子 ") + printed.seeds.front()));
    std::vector<std::int64_t> tool_ids;
    for (const ToolPaperLine& line : expected)
        tool_ids.push_back(line.id);
    EXPECT_EQ(ids, tool_ids);
    EXPECT_EQ(ids, expected_ids);
    // Key numbers start at 1, so key[k + 1] is checked against expected[k]; the size check first
    // keeps operator[] from adding empty cells unnoticed.
    ASSERT_EQ(key.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(key[static_cast<int>(k + 1)], AnswerText(expected[k].type, expected[k].answer))
            << "question " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Banks, PaperOrder,
    ::testing::Values(OrderCase{"km1", false, "0.25,0.5,0.75"},
                      OrderCase{"km4", true, "0.1234567,0.9,0.3333333"},
                      OrderCase{"km1_seed_below_one_ten_thousandth", false, "1.2e-006,0.0000031,1"},
                      OrderCase{"km4_seeds_as_typed_by_hand", true, ".5,0.25,7e-1"}),
    [](const auto& row) { return std::string(row.param.name); });

// Three papers with answer sheets and keys: the first must use the given seeds, and the other two
// must get seeds of their own.
TEST(SeveralPapers, EachPaperIsTheOneItsPrintedSeedsDraw) {
    const Banks& banks = TestBanks();
    TempDir out;
    const Printed printed = PrintPdf(
        out / "papers.pdf",
        {QStringLiteral("--papers"), QStringLiteral("3"), QStringLiteral("--seeds"),
         QStringLiteral("0.5,0.5,0.5"), QStringLiteral("--answer-sheet"), QStringLiteral("--key")},
        banks.km1);
    ASSERT_EQ(printed.seeds.size(), 3);
    EXPECT_EQ(printed.seeds[0], QStringLiteral("0.5,0.5,0.5"));
    EXPECT_NE(printed.seeds[1], printed.seeds[2]);
    std::map<int, std::vector<std::int64_t>> ids;
    QStringList order;  // the kinds of the pages in turn, repeats dropped
    for (const QString& page : printed.pages) {
        const PageKind kind = KindOf(page);
        // The label joins kind and paper number, and adjacent repeats collapse, so pages "试卷1,
        // 试卷1, 答题卡1" give "试卷1, 答题卡1".
        const QString label = kind.kind + QString::number(kind.paper);
        if (order.isEmpty() || order.back() != label)
            order.append(label);
        if (kind.kind == QStringLiteral("试卷"))
            for (const std::int64_t id : MarkedIds(page))
                ids[kind.paper].push_back(id);
        if (kind.kind == QStringLiteral("答题卡")) {
            // Paper numbers in footers start at 1, while the seeds list starts at 0.
            EXPECT_TRUE(page.contains(QStringLiteral("种子 ") + printed.seeds[kind.paper - 1]));
        }
    }
    // Each paper is followed by its answer sheet, and all keys come after the last sheet, in paper
    // order.
    EXPECT_EQ(
        order,
        QStringList({QStringLiteral("试卷1"), QStringLiteral("答题卡1"), QStringLiteral("试卷2"),
                     QStringLiteral("答题卡2"), QStringLiteral("试卷3"), QStringLiteral("答题卡3"),
                     QStringLiteral("答案1"), QStringLiteral("答案2"), QStringLiteral("答案3")}));
    for (int paper = 1; paper <= 3; ++paper) {
        std::vector<std::int64_t> expected;
        for (const ToolPaperLine& line : ToolPaper(banks.km1, printed.seeds[paper - 1]))
            expected.push_back(line.id);
        EXPECT_EQ(ids[paper], expected) << "paper " << paper;
    }
}

// A question must start and end on one page: its end marker "(完id)" and, for type 1, its fourth
// option marker must be on the page where its id was found.
TEST(PaperPages, NoQuestionIsSplitAcrossPages) {
    const Banks& banks = TestBanks();
    TempDir out;
    const Printed printed = PrintPdf(
        out / "paper.pdf", {QStringLiteral("--seeds"), QStringLiteral("0.3,0.6,0.9")}, banks.km1);
    // More than three pages ensures the paper really breaks across pages.
    ASSERT_GT(printed.pages.size(), 3u);
    std::set<std::int64_t> seen;
    for (std::size_t p = 0; p < printed.pages.size(); ++p) {
        const QString& page = printed.pages[p];
        for (const std::int64_t id : MarkedIds(page)) {
            const QString tag = QString::number(id);
            EXPECT_TRUE(page.contains(QStringLiteral("(完%1)").arg(tag)))
                << "question id " << id << " ends on another page than page " << p + 1;
            const auto& q = banks.questions.at(id);
            if (std::get<std::int64_t>(q.type) == 1) {
                EXPECT_TRUE(page.contains(QStringLiteral("选项%1-4").arg(tag)))
                    << "question id " << id << " has its options on another page";
            }
            // insert's second member is false when the id was already on an earlier page.
            EXPECT_TRUE(seen.insert(id).second) << "question id " << id << " printed twice";
        }
    }
    // 100 distinct ids is a full km1 paper.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(PaperPdf, EveryFontIsEmbedded) {
    const Banks& banks = TestBanks();
    TempDir out;
    const std::string pdf = out / "paper.pdf";
    PrintPdf(pdf, {QStringLiteral("--key"), QStringLiteral("--answer-sheet")}, banks.km4);
    const ProgramRun fonts = RunProgram("pdffonts", {QString::fromStdString(pdf)});
    ASSERT_EQ(fonts.exit_code, 0);
    const QStringList lines = fonts.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2) << "no fonts at all: " << fonts.out.toStdString();
    bool chinese = false;
    // pdffonts prints two heading lines before the fonts.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // name type encoding emb sub uni object-id: emb is the fourth field from the end.
        const QStringList fields = lines[i].split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(fields.size(), 7);
        // A font name may contain spaces, so fields are counted from the end; the object id prints
        // as two numbers (object and generation), which puts emb fifth from the end.
        EXPECT_EQ(fields[fields.size() - 5], QStringLiteral("yes")) << lines[i].toStdString();
        chinese = chinese || lines[i].contains(QStringLiteral("CJK"));
    }
    EXPECT_TRUE(chinese) << fonts.out.toStdString();
}

// A question whose id is a multiple of 7 should carry a picture of PictureWidth(id) pixels on the
// page where its id appears; pages are keyed from 1 to match pdfimages.
TEST(PaperPdf, EachPictureOnThePageOfItsQuestion) {
    const Banks& banks = TestBanks();
    TempDir out;
    const std::string pdf = out / "paper.pdf";
    const Printed printed =
        PrintPdf(pdf, {QStringLiteral("--seeds"), QStringLiteral("0.7,0.2,0.1")}, banks.km1);
    std::map<int, std::multiset<int>> expected;  // page -> picture widths
    for (std::size_t p = 0; p < printed.pages.size(); ++p)
        for (const std::int64_t id : MarkedIds(printed.pages[p]))
            if (id % 7 == 0)
                expected[static_cast<int>(p + 1)].insert(PictureWidth(id));
    // At least one picture question must fall on the paper, or the comparison would be empty on
    // both sides.
    ASSERT_FALSE(expected.empty());
    const ProgramRun images =
        RunProgram("pdfimages", {QStringLiteral("-list"), QString::fromStdString(pdf)});
    ASSERT_EQ(images.exit_code, 0);
    std::map<int, std::multiset<int>> found;
    const QStringList lines = images.out.split(u'\n', Qt::SkipEmptyParts);
    // pdfimages -list prints two heading lines; in each row the first field is the page, the third
    // the image type and the fourth the width, and a multiset keeps repeated widths on one page.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u' ', Qt::SkipEmptyParts);
        if (fields.size() > 4 && fields[2] == QStringLiteral("image"))
            found[fields[0].toInt()].insert(fields[3].toInt());
    }
    EXPECT_EQ(found, expected);
}

// The ink of a page rendered in grey: the count of pixels darker than mid-grey in its top part.
int DarkPixels(const std::string& pdf, const std::string& stem) {
    // Page 1 only, at 50 dpi in grey; -singlefile makes pdftoppm write stem.pgm with no page
    // number added.
    const ProgramRun render =
        RunProgram("pdftoppm", {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-gray"),
                                QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                QStringLiteral("1"), QStringLiteral("-singlefile"),
                                QString::fromStdString(pdf), QString::fromStdString(stem)});
    EXPECT_EQ(render.exit_code, 0) << render.err.toStdString();
    QImage image(QString::fromStdString(stem + ".pgm"));
    EXPECT_FALSE(image.isNull());
    int dark = 0;
    // Only the top third of the page is counted, a grey level below 128 counting as dark.
    for (int y = 0; y < image.height() / 3; ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

TEST(PaperPdf, ChineseIsDrawnNotBoxes) {
    // The same paper with no Chinese font to be found draws a box for every Chinese
    // character: its ink differs from the real paper's by far more than antialiasing could.
    const Banks& banks = TestBanks();
    TempDir out;
    const std::string real = out / "real.pdf";
    const std::string boxes = out / "boxes.pdf";
    const QStringList options = {QStringLiteral("--seeds"), QStringLiteral("0.4,0.4,0.4")};
    PrintPdf(real, options, banks.km1);
    const std::string conf = out / "fonts.conf";
    {
        QFile file(QString::fromStdString(conf));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The fontconfig file lists only the DejaVu folder and its own cache folder, so the
        // control run sees no system fonts and no system cache.
        file.write(
            QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">"
                           "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                           "<cachedir>%1</cachedir></fontconfig>")
                .arg(QString::fromStdString(out / "cache"))
                .toUtf8());
    }
    QStringList args = {QStringLiteral("--print-pdf"), QString::fromStdString(boxes)};
    args += options;
    args += QString::fromStdString(banks.km1);
    const ProgramRun missing = RunProgram(
        EditorProgram(), args, {QStringLiteral("FONTCONFIG_FILE=") + QString::fromStdString(conf)});
    ASSERT_EQ(missing.exit_code, 0) << missing.err.toStdString();
    const ProgramRun fonts = RunProgram("pdffonts", {QString::fromStdString(boxes)});
    // If a CJK font was still embedded, the control would not show boxes and the comparison below
    // would mean nothing.
    ASSERT_FALSE(fonts.out.contains(QStringLiteral("CJK")))
        << "the control still found a Chinese font";

    const int real_ink = DarkPixels(real, out / "real");
    const int boxes_ink = DarkPixels(boxes, out / "boxes");
    // More than 500 dark pixels shows the real page has text to compare.
    ASSERT_GT(real_ink, 500);
    // The ink must differ by more than a fifth: with real_ink 2000, boxes_ink must fall outside
    // 1600 to 2400.
    EXPECT_GT(std::abs(boxes_ink - real_ink), real_ink / 5)
        << "real " << real_ink << ", boxes " << boxes_ink;
    // And the real page's text reads back as the Chinese it shows.
    EXPECT_TRUE(PdfPageTexts(real).front().contains(QStringLiteral("安全常识模拟考试")));
}

// An empty option means no --page-size, which tests the default; size is matched as a substring of
// pdfinfo's line.
struct SizeCase {
    const char* name;
    const char* option;
    const char* size;  // as pdfinfo prints it
};

class PageSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PageSize, EveryPageHasTheSizeAskedFor) {
    const Banks& banks = TestBanks();
    TempDir out;
    const std::string pdf = out / "paper.pdf";
    QStringList options = {QStringLiteral("--key"), QStringLiteral("--answer-sheet")};
    if (*GetParam().option)
        options += {QStringLiteral("--page-size"), QString::fromLatin1(GetParam().option)};
    const Printed printed = PrintPdf(pdf, options, banks.km4);
    // With -f 1 -l 999, pdfinfo prints a size line for every page up to 999.
    const ProgramRun info =
        RunProgram("pdfinfo", {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                               QStringLiteral("999"), QString::fromStdString(pdf)});
    ASSERT_EQ(info.exit_code, 0);
    const QStringList sizes =
        info.out.split(u'\n').filter(QRegularExpression(QStringLiteral("^Page +\\d+ size:")));
    // One size line per page read back, so no page escapes the check.
    ASSERT_EQ(static_cast<std::size_t>(sizes.size()), printed.pages.size());
    for (const QString& line : sizes)
        EXPECT_TRUE(line.contains(QString::fromLatin1(GetParam().size))) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageSize,
                         ::testing::Values(SizeCase{"default_a4", "", "595 x 842 pts"},
                                           SizeCase{"a4", "A4", "595 x 842 pts"},
                                           SizeCase{"letter", "Letter", "612 x 792 pts"},
                                           SizeCase{"letter_any_case", "letter", "612 x 792 pts"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mx::editor::test
