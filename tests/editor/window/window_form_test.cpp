// The question form writes what the teacher does into the document: the answer as the
// bank's codes, each finished field edit as one undo step, and nothing it must refuse.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "cell_values.h"
#include "question_form.h"
#include "window_fixture.h"

namespace mx::editor::testing {
namespace {

// The fixture opens a bank with three generated questions, one of each type. Its helpers read
// cells from the document instead of from the widgets, so each test sees only what the form
// actually wrote.
class FormTest : public WindowTest {
  protected:
    void SetUp() override {
        Open(test::GeneratedQuestions({1, 1, 1}));  // ids 1 true/false, 2 single, 3 multiple
    }
    QuestionForm& Form() { return *window_->Form(); }
    // The value comes from the document's stored cell through IntegerOr0, so a field still being
    // edited in the form does not show up here until it has been committed.
    std::int64_t Cell(int row, QuestionField field) {
        return IntegerOr0(window_->Document().QuestionCell(row, field));
    }
    QString Text(int row, QuestionField field) {
        return TextOf(window_->Document().QuestionCell(row, field));
    }
    // This counts the commands on the document's undo stack. Tests take the count before and after
    // an edit to show that one finished edit adds exactly one step.
    int Steps() { return window_->Document().UndoStack().count(); }
};

// Each case gives a question row to select, the buttons to click in order (numbered from 1), and
// the answer code the document must hold afterwards.
struct AnswerCase {
    const char* name;
    int row;
    std::vector<int> clicks;  // radio buttons 1..4, or check boxes 1..4 for multiple choice
    std::int64_t code;
};

class AnswerTest : public FormTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, ClicksAreStoredAsTheBanksAnswerCode) {
    const AnswerCase& c = GetParam();
    window_->SelectRow(c.row);
    // Type code 2 marks multiple choice, so that row is answered with check boxes, and every other
    // type is answered with radio buttons. The form's accessors count from 0, which is why each
    // click number is reduced by one.
    const bool multiple = Cell(c.row, QuestionField::Type) == 2;
    for (int click : c.clicks) {
        QAbstractButton* button = multiple
                                      ? static_cast<QAbstractButton*>(Form().AnswerCheck(click - 1))
                                      : Form().AnswerRadio(click - 1);
        // A hidden button can still be clicked from code, so the test stops here rather than pass
        // on a button the teacher could never press.
        ASSERT_TRUE(button->isVisibleTo(&Form())) << click;
        button->click();
    }
    EXPECT_EQ(Cell(c.row, QuestionField::Answer), c.code);
}

// Worked codes for the multiple-choice row, which starts at 13: D adds 4 to give 134, A drops 1 to
// give 3, A then C give 0, and B then D give 1234. TrueFalseTrue clicks 2 and then 1, so the last
// radio clicked wins.
INSTANTIATE_TEST_SUITE_P(
    Types, AnswerTest,
    ::testing::Values(
        AnswerCase{"TrueFalseFalse", 0, {2}, 2}, AnswerCase{"TrueFalseTrue", 0, {2, 1}, 1},
        AnswerCase{"SingleC", 1, {3}, 3}, AnswerCase{"SingleD", 1, {4}, 4},
        // Generated multiple-choice questions start at 13 (A and C).
        AnswerCase{"MultipleAddD", 2, {4}, 134}, AnswerCase{"MultipleDropA", 2, {1}, 3},
        AnswerCase{"MultipleNone", 2, {1, 3}, 0}, AnswerCase{"MultipleAll", 2, {2, 4}, 1234}),
    [](const auto& row) { return std::string(row.param.name); });

// A true/false question uses only the first two radios. The third radio, the third option field
// and all check boxes stay hidden. Selecting the multiple-choice row swaps the radios for check
// boxes.
TEST_F(FormTest, TrueFalseShowsTwoOptionsNamed正确And错误) {
    window_->SelectRow(0);
    EXPECT_EQ(Form().AnswerRadio(0)->text(), QStringLiteral("正确"));
    EXPECT_EQ(Form().AnswerRadio(1)->text(), QStringLiteral("错误"));
    EXPECT_FALSE(Form().AnswerRadio(2)->isVisibleTo(&Form()));
    EXPECT_FALSE(Form().OptionField(2)->isVisibleTo(&Form()));
    EXPECT_FALSE(Form().AnswerCheck(0)->isVisibleTo(&Form()));
    window_->SelectRow(2);
    EXPECT_TRUE(Form().AnswerCheck(3)->isVisibleTo(&Form()));
    EXPECT_FALSE(Form().AnswerRadio(0)->isVisibleTo(&Form()));
}

// Keystrokes alone push no undo step. Moving focus to another field commits the text as one step,
// and undoing that step restores both the document cell and the text shown in the widget.
TEST_F(FormTest, TextIsOneUndoStepWhenFocusLeaves) {
    window_->SelectRow(1);
    const int before = Steps();
    QPlainTextEdit* text = Form().TextField();
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, "New text");
    EXPECT_EQ(Steps(), before);  // nothing yet, while typing
    Form().OptionField(0)->setFocus();
    EXPECT_EQ(Text(1, QuestionField::Title), "New text");
    EXPECT_EQ(Steps(), before + 1);
    window_->Document().UndoStack().undo();
    EXPECT_EQ(Text(1, QuestionField::Title), "题目2");
    EXPECT_EQ(text->toPlainText(), "题目2");
}

// Option B was set without editingFinished, so nothing has been committed yet. Selecting another
// row must still write it to row 1 before the form loads row 2's own options.
TEST_F(FormTest, SwitchingQuestionsWritesTheOpenEdit) {
    window_->SelectRow(1);
    Form().OptionField(1)->setText("changed");
    window_->SelectRow(2);
    EXPECT_EQ(Text(1, QuestionField::B), "changed");
    EXPECT_EQ(Form().OptionField(1)->text(), "选项3-2");
}

// The combo box emits activated only on user interaction, not on setCurrentIndex, so the test
// emits it by hand. Code 13 names two answers, which a single-choice question cannot hold, so the
// answer becomes 0. The type change and the cleared answer share one undo step, and one undo
// brings 13 back.
TEST_F(FormTest, ATypeThatCannotHoldTheAnswerClearsIt) {
    window_->SelectRow(2);  // multiple choice, 13
    Form().TypeField()->setCurrentIndex(1);
    emit Form().TypeField()->activated(1);
    EXPECT_EQ(Cell(2, QuestionField::Type), 1);
    EXPECT_EQ(Cell(2, QuestionField::Answer), 0);
    EXPECT_EQ(window_->Document().UndoStack().count(), 1);  // type and answer in one step
    window_->Document().UndoStack().undo();
    EXPECT_EQ(Cell(2, QuestionField::Answer), 13);
}

// Code 3 (C) is also a valid multiple-choice answer, so changing the type to 2 leaves the answer
// cell untouched.
TEST_F(FormTest, AnAnswerThatFitsTheNewTypeIsKept) {
    window_->SelectRow(1);  // single choice, 1 + 2 % 4 = 3
    ASSERT_EQ(Cell(1, QuestionField::Answer), 3);
    Form().TypeField()->setCurrentIndex(2);
    emit Form().TypeField()->activated(2);
    EXPECT_EQ(Cell(1, QuestionField::Type), 2);
    EXPECT_EQ(Cell(1, QuestionField::Answer), 3);
}

// setValue does not emit editingFinished, so the test emits it. Id 2 already belongs to row 1, so
// the row keeps id 1 and a message appears. Id 50 is free, so it is stored and the message is
// cleared.
TEST_F(FormTest, ATakenIdIsRefusedAndAFreeOneTaken) {
    window_->SelectRow(0);
    Form().IdField()->setValue(2);
    emit Form().IdField()->editingFinished();
    EXPECT_EQ(Cell(0, QuestionField::Id), 1);
    EXPECT_FALSE(Form().MessageLabel()->text().isEmpty());
    Form().IdField()->setValue(50);
    emit Form().IdField()->editingFinished();
    EXPECT_EQ(Cell(0, QuestionField::Id), 50);
    EXPECT_TRUE(Form().MessageLabel()->text().isEmpty());
}

// An empty field is stored as a null cell (monostate), not as 0. A field holding digits is stored
// as an integer.
TEST_F(FormTest, AnEmptyExplanationIdIsNull) {
    window_->SelectRow(0);
    Form().ExplainField()->setText("");
    emit Form().ExplainField()->editingFinished();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        window_->Document().QuestionCell(0, QuestionField::ExplainId)));
    Form().ExplainField()->setText("42");
    emit Form().ExplainField()->editingFinished();
    EXPECT_EQ(Cell(0, QuestionField::ExplainId), 42);
}

// Finishing fields whose values did not change, and committing the pending edit, must leave the
// undo stack empty and the document not in need of saving.
TEST_F(FormTest, AnUnchangedFieldMakesNoStep) {
    window_->SelectRow(1);
    emit Form().OptionField(0)->editingFinished();
    emit Form().ExplainField()->editingFinished();
    emit Form().IdField()->editingFinished();
    Form().CommitPending();
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(window_->NeedsSaving());
}

// The chosen file lives outside the bank's folder. It must end up copied into the "picture" folder
// beside the bank, the cell must hold only its file name, and the preview must show it.
TEST_F(FormTest, AChosenPictureIsCopiedBesideTheBankAndShown) {
    window_->SelectRow(1);
    // A 2 x 1 BMP, a format the exam shows.
    const std::filesystem::path source = folder_.path() / "elsewhere" / "sign.bmp";
    std::filesystem::create_directories(source.parent_path());
    QImage image(2, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(source.string()), "BMP"));
    ASSERT_TRUE(Form().ChoosePictureFile(QString::fromStdString(source.string())));
    EXPECT_EQ(Text(1, QuestionField::Picture), "sign.bmp");
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "picture" / "sign.bmp"));
    EXPECT_TRUE(std::filesystem::exists(source));  // copied, never moved
    EXPECT_FALSE(Form().PictureView()->pixmap().isNull());
}

}  // namespace
}  // namespace mx::editor::testing
