// The question list over a real bank: what each column shows, sorting by any column as the
// column means, filtering by type and by text, and the mark of questions with findings.
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "question_list_model.h"
#include "window_fixture.h"

namespace mx::editor::testing {
namespace {

// The three questions differ in every column the list sorts. Their ids go 10, 2, 100 in the order
// stored, so no sort matches the order of storage. Only the true/false title has a second line,
// and only the single-choice question has a picture and a null explanation.
std::vector<test::Question> MixedQuestions() {
    std::vector<test::Question> questions;
    test::Question judge;
    judge.id = std::int64_t{10};
    judge.type = std::int64_t{0};
    judge.title = std::string("红灯停\n第二行");
    judge.item1 = std::string("正确");
    judge.item2 = std::string("错误");
    judge.answer = std::int64_t{2};
    judge.explainid = std::int64_t{77};
    questions.push_back(judge);
    test::Question single;
    single.id = std::int64_t{2};
    single.type = std::int64_t{1};
    single.title = std::string("Which sign?");
    single.item1 = std::string("stop");
    single.item2 = std::string("go");
    single.answer = std::int64_t{3};
    single.picture = std::string("sign.jpg");
    single.explainid = std::monostate{};
    questions.push_back(single);
    test::Question multiple;
    multiple.id = std::int64_t{100};
    multiple.type = std::int64_t{2};
    multiple.title = std::string("选出所有");
    multiple.answer = std::int64_t{134};
    multiple.explainid = std::int64_t{5};
    questions.push_back(multiple);
    return questions;
}

class ListTest : public WindowTest {
  protected:
    // Cell reads the source model, so sorting and filtering do not affect it. ShownIds reads the
    // view's own model, so it sees rows in the order they appear and only the rows that remain
    // visible.
    QString Cell(int row, int column) {
        return window_->ListModel()->index(row, column).data(Qt::DisplayRole).toString();
    }
    // The ids of the rows as the view shows them, top to bottom.
    std::vector<int> ShownIds() {
        std::vector<int> ids;
        const QAbstractItemModel* shown = window_->List()->model();
        for (int row = 0; row < shown->rowCount(); ++row)
            ids.push_back(shown->index(row, QuestionListModel::IdColumn).data().toInt());
        return ids;
    }
    // setText alone leaves the list unchanged until the typing pause runs out, so ShownIds must
    // not be read before the wait is over.
    void FilterText(const QString& text) {
        window_->TextFilter()->setText(text);
        QTest::qWait(400);  // past the typing pause
    }
};

// Answer codes are shown the way the exam reads them: code 2 on a true/false question shows "错误",
// code 3 shows "C", and code 134 shows "ACD".
TEST_F(ListTest, ColumnsShowTheQuestionAsTheExamReadsIt) {
    Open(MixedQuestions());
    ASSERT_EQ(window_->ListModel()->rowCount(), 3);
    EXPECT_EQ(Cell(0, QuestionListModel::IdColumn), "10");
    EXPECT_EQ(Cell(0, QuestionListModel::TypeColumn), "True/false");
    EXPECT_EQ(Cell(0, QuestionListModel::TextColumn), "红灯停");  // the first line only
    EXPECT_EQ(Cell(0, QuestionListModel::AnswerColumn), "错误");
    EXPECT_EQ(Cell(0, QuestionListModel::ExplainColumn), "77");
    EXPECT_EQ(Cell(1, QuestionListModel::AnswerColumn), "C");
    EXPECT_EQ(Cell(1, QuestionListModel::PictureColumn), "sign.jpg");
    EXPECT_EQ(Cell(1, QuestionListModel::ExplainColumn), "");  // NULL
    EXPECT_EQ(Cell(2, QuestionListModel::TypeColumn), "Multiple choice");
    EXPECT_EQ(Cell(2, QuestionListModel::AnswerColumn), "ACD");
}

// Each case gives a column, a sort order, and the ids the view must show from top to bottom.
struct SortCase {
    const char* name;
    int column;
    Qt::SortOrder order;
    std::vector<int> ids;
};

class ListSortTest : public ListTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(ListSortTest, SortsByTheColumnsMeaning) {
    Open(MixedQuestions());
    window_->List()->sortByColumn(GetParam().column, GetParam().order);
    EXPECT_EQ(ShownIds(), GetParam().ids);
}

// Type sorts by codes 0, 1, 2, giving ids 10, 2, 100. The explanation column puts null first, then
// 5 and 77, giving ids 2, 100, 10. The answer column follows the shown text ACD, C, 错误, giving ids
// 100, 2, 10, whereas the raw codes 134, 3, 2 would give 10, 2, 100.
INSTANTIATE_TEST_SUITE_P(
    Columns, ListSortTest,
    ::testing::Values(
        // Numbers sort as numbers: 2 < 10 < 100, not "10" < "100" < "2".
        SortCase{"IdUp", QuestionListModel::IdColumn, Qt::AscendingOrder, {2, 10, 100}},
        SortCase{"IdDown", QuestionListModel::IdColumn, Qt::DescendingOrder, {100, 10, 2}},
        SortCase{"Type", QuestionListModel::TypeColumn, Qt::AscendingOrder, {10, 2, 100}},
        SortCase{
            "ExplainNullFirst", QuestionListModel::ExplainColumn, Qt::AscendingOrder, {2, 100, 10}},
        SortCase{"Answer", QuestionListModel::AnswerColumn, Qt::AscendingOrder, {100, 2, 10}}),
    [](const auto& row) { return std::string(row.param.name); });

// The type filter finds its entry by item data, so index 0 is the entry showing every type. The
// text "SIGN" matches "Which sign?" in a different letter case, "stop" matches an option, and
// "100" matches an id. Only the question that matches is left showing each time.
TEST_F(ListTest, FiltersByTypeAndByText) {
    Open(MixedQuestions());
    window_->TypeFilter()->setCurrentIndex(window_->TypeFilter()->findData(1));
    EXPECT_EQ(ShownIds(), (std::vector<int>{2}));
    window_->TypeFilter()->setCurrentIndex(0);
    FilterText("SIGN");  // any letter case
    EXPECT_EQ(ShownIds(), (std::vector<int>{2}));
    FilterText("stop");  // an option's text
    EXPECT_EQ(ShownIds(), (std::vector<int>{2}));
    FilterText("100");  // the id
    EXPECT_EQ(ShownIds(), (std::vector<int>{100}));
    FilterText("");
    EXPECT_EQ(ShownIds().size(), 3u);
}

// After the type filter is reset, the rows it had hidden come back in the descending id order
// chosen before filtering.
TEST_F(ListTest, RowsAFilterBringsBackKeepTheOrder) {
    Open(MixedQuestions());
    window_->List()->sortByColumn(QuestionListModel::IdColumn, Qt::DescendingOrder);
    window_->TypeFilter()->setCurrentIndex(window_->TypeFilter()->findData(1));
    EXPECT_EQ(ShownIds(), (std::vector<int>{2}));
    window_->TypeFilter()->setCurrentIndex(0);
    EXPECT_EQ(ShownIds(), (std::vector<int>{100, 10, 2}));
}

// Row 2 (id 100) is hidden by the text filter, so selecting it must clear the filter and make it
// the current row.
TEST_F(ListTest, GoingToAHiddenQuestionClearsTheFilter) {
    Open(MixedQuestions());
    FilterText("红灯");
    ASSERT_EQ(ShownIds(), (std::vector<int>{10}));
    window_->SelectRow(2);
    EXPECT_EQ(ShownIds().size(), 3u);
    EXPECT_EQ(window_->CurrentRow(), 2);
}

// RunChecksNow runs the checks at once, so the test need not wait for them. Only the row whose
// answer is 0 gets a mark, and that mark comes with a tooltip and an accessible text.
TEST_F(ListTest, QuestionsWithFindingsAreMarked) {
    auto questions = MixedQuestions();
    questions[1].answer = std::int64_t{0};  // no answer: a finding
    Open(questions);
    window_->RunChecksNow();
    const QModelIndex mark = window_->ListModel()->index(1, QuestionListModel::FindingColumn);
    EXPECT_FALSE(mark.data().toString().isEmpty());
    EXPECT_FALSE(mark.data(Qt::ToolTipRole).toString().isEmpty());
    EXPECT_EQ(mark.data(Qt::AccessibleTextRole).toString(), "Has a finding");
    EXPECT_TRUE(window_->ListModel()
                    ->index(0, QuestionListModel::FindingColumn)
                    .data()
                    .toString()
                    .isEmpty());
}

// With 42,000 rows, equal heights for the first and last row show that every row was given one
// fixed height. After scrolling to the bottom, the last row must still show its id, which is
// 42000.
TEST_F(ListTest, ManyQuestionsAreListedWithoutMeasuringRows) {
    Open(test::GeneratedQuestions({20000, 20000, 2000}));
    EXPECT_EQ(window_->ListModel()->rowCount(), 42000);
    // Every row has the one height the view was given: it never asks rows for their size.
    QTableView* list = window_->List();
    EXPECT_EQ(list->rowHeight(0), list->rowHeight(41999));
    list->scrollToBottom();
    EXPECT_EQ(list->model()->index(41999, 0).data().toString(), "42000");
}

}  // namespace
}  // namespace mx::editor::testing
