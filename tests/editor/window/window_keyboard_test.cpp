// The window driven from the keyboard alone, as a teacher without a mouse drives it: new
// questions, typing, moving on with Tab, deleting from the list, undo and redo.
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "cell_values.h"
#include "question_form.h"
#include "window_fixture.h"

namespace mx::editor::testing {
namespace {

// Key clicks are delivered to the focus widget, which exists only once the window is active, so
// set-up waits for activation before any test sends keys.
class KeyboardTest : public WindowTest {
  protected:
    void SetUp() override {
        Open(test::GeneratedQuestions({0, 3, 0}));  // ids 1..3, single choice
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    // Keys delivers each key where a real key press would land: the focused widget, or the window
    // itself when nothing has focus.
    void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window_.get(), key, modifiers);
    }
    // Row takes a snapshot of seven cells of a row, so that undo and redo can be checked for an
    // exact restore, nulls included.
    std::vector<db::WriteValue> Row(int row) {
        std::vector<db::WriteValue> cells;
        for (QuestionField field :
             {QuestionField::Id, QuestionField::Type, QuestionField::Title, QuestionField::A,
              QuestionField::B, QuestionField::Answer, QuestionField::ExplainId})
            cells.push_back(window_->Document().QuestionCell(row, field));
        return cells;
    }
};

// Ids 1 to 3 are taken, so Ctrl+N appends row 3 with id 4 and puts focus in its text. Tab then
// commits the typed title and moves focus to option A.
TEST_F(KeyboardTest, CtrlNTypesANewQuestionAndTabWritesIt) {
    Keys(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(window_->Document().QuestionCount(), 4);
    EXPECT_EQ(window_->CurrentRow(), 3);
    EXPECT_EQ(window_->Document().QuestionId(3), 4);  // the next free id
    ASSERT_EQ(QApplication::focusWidget(), window_->Form()->TextField());
    QTest::keyClicks(QApplication::focusWidget(), "Typed");
    Keys(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window_->Form()->OptionField(0));
    EXPECT_EQ(TextOf(window_->Document().QuestionCell(3, QuestionField::Title)), "Typed");
}

// Delete inside an option field only edits that field's text. Delete in the list removes the
// selected question (id 2). The question with id 3 moves up into row 1, so the current row stays
// 1.
TEST_F(KeyboardTest, DeleteRemovesQuestionsOnlyFromTheList) {
    window_->SelectRow(1);
    window_->Form()->OptionField(0)->setFocus();
    Keys(Qt::Key_Delete);  // a character, not a question
    EXPECT_EQ(window_->Document().QuestionCount(), 3);
    window_->List()->setFocus();
    Keys(Qt::Key_Delete);
    ASSERT_EQ(window_->Document().QuestionCount(), 2);
    EXPECT_EQ(window_->Document().QuestionId(0), 1);
    EXPECT_EQ(window_->Document().QuestionId(1), 3);
    // The question below takes the place, so Delete goes on down the list.
    EXPECT_EQ(window_->CurrentRow(), 1);
}

// The radio click and the option edit make two separate undo steps, so it takes two Ctrl+Z to
// reach the saved state and two Ctrl+Shift+Z to come back. Focus is put on the list first, so the
// keys reach the window's undo rather than a text field's own.
TEST_F(KeyboardTest, UndoAndRedoRestoreTheExactRows) {
    const auto before = Row(1);
    window_->SelectRow(1);
    window_->Form()->AnswerRadio(0)->click();
    window_->Form()->OptionField(1)->setText("edited");
    emit window_->Form()->OptionField(1)->editingFinished();
    const auto after = Row(1);
    ASSERT_NE(before, after);
    window_->List()->setFocus();
    Keys(Qt::Key_Z, Qt::ControlModifier);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Row(1), before);
    EXPECT_FALSE(window_->NeedsSaving());
    Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Row(1), after);
    EXPECT_TRUE(window_->NeedsSaving());
}

// Row 0 stays current because the next question moves up into it, so two Deletes remove the first
// two questions. Two undos must bring back all three rows in their original order, with every cell
// as it was.
TEST_F(KeyboardTest, DeletingIsUndone) {
    const auto rows = std::vector{Row(0), Row(1), Row(2)};
    window_->List()->setFocus();
    window_->SelectRow(0);
    Keys(Qt::Key_Delete);
    Keys(Qt::Key_Delete);
    ASSERT_EQ(window_->Document().QuestionCount(), 1);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    Keys(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(window_->Document().QuestionCount(), 3);
    EXPECT_EQ((std::vector{Row(0), Row(1), Row(2)}), rows);
}

// Ctrl+F goes to the text filter, Ctrl+1 to the list, and Ctrl+2 to the question's text in the
// form.
TEST_F(KeyboardTest, ShortcutsReachEachPart) {
    Keys(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), window_->TextFilter());
    Keys(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), window_->List());
    Keys(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), window_->Form()->TextField());
}

// Of the four Tab presses, only the second and fourth are checked. On failure, the class name of
// the widget that received focus is printed to show where the order went wrong.
TEST_F(KeyboardTest, TabWalksFromTheListThroughTheForm) {
    window_->SelectRow(0);
    window_->List()->setFocus();
    std::vector<QWidget*> visited;
    for (int i = 0; i < 4; ++i) {
        Keys(Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    // The tab bar, then the id, the type and the text of the question.
    EXPECT_EQ(visited[1], window_->Form()->IdField()) << visited[1]->metaObject()->className();
    EXPECT_EQ(visited[3], window_->Form()->TextField()) << visited[3]->metaObject()->className();
}

}  // namespace
}  // namespace mx::editor::testing
