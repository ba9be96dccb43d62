// Laying out in this process: where Chinese lines break, the whole bank's proofreading copy,
// cancelling a long job, and banks of every awkward kind the writer can make.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>

#include <filesystem>

#include "bank_findings.h"
#include "bank_proof_layout.h"
#include "db/bank_tables.h"
#include "db/jet4_writer.h"
#include "db/record_set.h"
#include "page_writer.h"
#include "paper_layout.h"
#include "print_test_support.h"
#include "support/random_bank.h"

namespace mx::editor::test {
namespace {

// Characters that must not begin a line: closing brackets and quotes, and the punctuation
// that ends or splits a sentence.
const QString kNoLineStart = QStringLiteral("，。、；：？！）》」』”’");

struct BreakCase {
    const char* name;
    const char16_t* text;
};

class ChineseLines : public ::testing::TestWithParam<BreakCase> {};

TEST_P(ChineseLines, NoCharacterCutAndNoPunctuationStartsALine) {
    EnsureApplication();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    const PrintFonts fonts = MakePrintFonts(&pdf);
    const QString text = QString::fromUtf16(GetParam().text);
    const QFontMetricsF metrics(fonts.body, &pdf);
    const double em = metrics.horizontalAdvance(QStringLiteral("国"));
    int breaks = 0;
    for (double width = 6 * em; width <= 40 * em; width += em / 3) {
        const QStringList lines = TextLines(text, fonts.body, &pdf, width);
        EXPECT_EQ(lines.join(QString()), PrintableText(text)) << "width " << width / em;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            ASSERT_FALSE(lines[i].isEmpty());
            EXPECT_FALSE(lines[i].back().isHighSurrogate()) << "a character cut at line " << i;
            if (i > 0) {
                EXPECT_FALSE(kNoLineStart.contains(lines[i].front()))
                    << "line " << i << " starts with " << lines[i].toStdString() << " at width "
                    << width / em;
            }
        }
        breaks += static_cast<int>(lines.size()) - 1;
    }
    EXPECT_GT(breaks, 50);  // the widths did make it break, many times over
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ChineseLines,
    ::testing::Values(
        BreakCase{
            "sentences",
            u"在道路上驾驶机动车，应当遵守交通信号灯的指示。遇到行人横过道路时，应当停车让行；"
            u"夜间会车时，应当在距对面来车150米以外改用近光灯！你知道为什么吗？"},
        BreakCase{"quotes_and_brackets",
                  u"图中标志的含义是“禁止烟火”（见《消防法》第二十一条），"
                  u"而不是「禁止停车」或『注意安全』。标志的颜色为红色、白色和黑色。"},
        BreakCase{"characters_outside_the_basic_plane",
                  u"𠀀𠀁𠀂𠀃𠀄𠀅𠀆𠀇，𠀈𠀉𠀊𠀋𠀌𠀍𠀎𠀏。𠀐𠀑𠀒𠀓𠀔𠀕𠀖𠀗𠀘𠀙𠀚𠀛𠀜𠀝，𠀞𠀟𠀠𠀡𠀢𠀣"
                  u"𠀤𠀥𠀦𠀧𠀨。"},
        BreakCase{"latin_and_a_long_address",
                  u"请访问 https://example.org/a/very/long/address/that/has/no/break/at/all/in/it/"
                  u"anywhere/so/it/must/be/cut 查看题解，或拨打 0755-12345678 咨询。"}),
    [](const auto& row) { return std::string(row.param.name); });

db::BankTables ReadBack(const std::string& bank) {
    db::Connection connection;
    EXPECT_TRUE(connection.Connect(bank, ""));
    db::BankTables tables;
    db::DbError error;
    EXPECT_TRUE(db::ReadBankTables(connection, tables, error));
    return tables;
}

// The whole bank's proofreading copy printed into the PDF file `path`; false, with `error`
// said, when the file cannot be written or the printing fails.
bool WholeBankPdf(const std::string& path, PrintPageSize size, const db::BankTables& tables,
                  const std::string& bank, const std::vector<EditorFinding>& findings, QDate date,
                  QString& error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QPdfWriter pdf(&file);
    ApplyPageSize(pdf, size);
    bool cancelled = false;
    return PrintWholeBank(pdf, tables, bank, findings, date, error, cancelled);
}

TEST(WholeBank, IdOrderPicturesAndFindingsBesideTheirQuestions) {
    EnsureApplication();
    TempDir dir;
    std::vector<mx::test::Question> questions = MarkedQuestions({4, 4, 2}, 3);
    std::swap(questions[0], questions[7]);  // rows out of id order
    std::swap(questions[2], questions[5]);
    questions[1].answer = std::int64_t{7};              // names no option
    questions[4].picture = std::string("nowhere.bmp");  // no such file
    questions[8].id = db::WriteValue{};                 // no id
    const std::string bank = WriteBank(dir.path(), "km4", questions);
    std::filesystem::remove(dir.path() / "picture" / "nowhere.bmp");
    const db::BankTables tables = ReadBack(bank);
    const std::vector<EditorFinding> findings = FindBankProblems(tables, bank);
    ASSERT_FALSE(findings.empty());

    const std::string pdf_path = dir / "bank.pdf";
    QString error;
    ASSERT_TRUE(
        WholeBankPdf(pdf_path, PrintPageSize::A4, tables, bank, findings, QDate(2026, 3, 1), error))
        << error.toStdString();
    const std::vector<QString> pages = PdfPageTexts(pdf_path);
    const QString all =
        pages.size() == 1 ? pages.front() : QStringList(pages.begin(), pages.end()).join(u'\f');
    static const QRegularExpression heading(QStringLiteral("id (\\d+|\\(无\\)) · "));
    QStringList ids;
    for (auto it = heading.globalMatch(all); it.hasNext();)
        ids.append(it.next().captured(1));
    QStringList expected;
    for (const int id : {1, 2, 3, 4, 5, 6, 7, 8, 10})
        expected.append(QString::number(id));
    expected.append(QStringLiteral("(无)"));  // the question without an id comes last
    EXPECT_EQ(ids, expected);
    EXPECT_TRUE(all.contains(QStringLiteral("2026-03-01")));
    for (const QString& page : pages) {
        if (page.contains(QStringLiteral("nowhere.bmp"))) {
            EXPECT_TRUE(page.contains(QStringLiteral("图片找不到"))) << page.toStdString();
        }
    }
    // Each finding about a question is on the page of its question.
    for (const EditorFinding& finding : findings) {
        if (finding.row < 0)
            continue;
        const auto id =
            std::get_if<std::int64_t>(&questions[static_cast<std::size_t>(finding.row)].id);
        if (id == nullptr)
            continue;
        const QString mark = QStringLiteral("shiti id %1").arg(*id);
        bool beside = false;
        for (const QString& page : pages)
            beside = beside ||
                     (page.contains(QStringLiteral("id %1 · ").arg(*id)) && page.contains(mark));
        EXPECT_TRUE(beside) << "finding about id " << *id;
    }
}

TEST(LongJobs, CancellingStopsAfterThePaperInHand) {
    EnsureApplication();
    TempDir dir;
    const std::string bank = WriteBank(dir.path(), "km1", MarkedQuestions({40, 60}, 0));
    const db::BankTables tables = ReadBack(bank);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    ApplyPageSize(pdf, PrintPageSize::A4);
    PaperPrintOptions options;
    options.papers = 100;
    ClockSeededRandom random;
    PrintOutcome outcome;
    std::int64_t last_total = 0;
    EXPECT_FALSE(PrintPapers(pdf, tables, bank, options, random, outcome,
                             [&](std::int64_t done, std::int64_t total) {
                                 last_total = total;
                                 return done < 2;
                             }));
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.seeds.size(), 2u);
    EXPECT_EQ(last_total, 100);
}

class RandomBanks : public ::testing::TestWithParam<int> {};

// Banks of every kind of text the writer stores (controls, right-to-left runs, characters
// outside the basic plane, texts longer than a page, NULLs, odd types and answers) lay out
// as a proofreading copy and, where they have a profile, as papers, into a PDF poppler reads.
TEST_P(RandomBanks, PrintWithoutFault) {
    EnsureApplication();
    mx::test::Draws draws(static_cast<std::uint64_t>(GetParam()) * 7919);
    mx::test::BankSizes sizes;
    sizes.max_rows = 60;
    sizes.max_memo_units = 3000;
    sizes.rare_long_units = 12000;
    sizes.rare_long_in = 30;
    mx::test::RandomBank random_bank = mx::test::DrawBank(draws, sizes);
    TempDir dir;
    const std::string bank = dir / "data.mdb";
    ASSERT_TRUE(db::WriteJet4File(bank, random_bank.tables));
    const db::BankTables tables = ReadBack(bank);
    const std::string pdf_path = dir / "out.pdf";
    QString error;
    ASSERT_TRUE(WholeBankPdf(pdf_path, PrintPageSize::Letter, tables, bank,
                             FindBankProblems(tables, bank), QDate(2026, 1, 1), error))
        << error.toStdString();
    EXPECT_EQ(RunProgram("pdfinfo", {QString::fromStdString(pdf_path)}).exit_code, 0);
    const std::string papers_path = dir / "papers.pdf";
    {
        QFile file(QString::fromStdString(papers_path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QPdfWriter pdf(&file);
        ApplyPageSize(pdf, PrintPageSize::A4);
        PaperPrintOptions options;
        options.papers = 2;
        options.key = true;
        options.answer_sheet = true;
        ClockSeededRandom random;
        PrintOutcome outcome;
        if (!PrintPapers(pdf, tables, bank, options, random, outcome)) {
            EXPECT_FALSE(outcome.error.isEmpty());
            return;  // no profile, or a query the exam would fail too
        }
    }
    EXPECT_EQ(RunProgram("pdfinfo", {QString::fromStdString(papers_path)}).exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomBanks, ::testing::Range(1, 9));

}  // namespace
}  // namespace mx::editor::test
