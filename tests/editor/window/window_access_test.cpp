// Every control a screen reader or the keyboard reaches has an accessible name, and the
// list and the form are readable as a screen reader reads them.
#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "question_list_model.h"
#include "window_fixture.h"

namespace mx::editor::testing {
namespace {

class AccessTest : public WindowTest {};

TEST_F(AccessTest, EveryFocusableControlHasAName) {
    Open(test::GeneratedQuestions({1, 1, 1}));
    window_->SelectRow(2);
    std::vector<std::string> nameless;
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(window_.get()))
            continue;
        // Parts of a control that Qt names from the control (a spin box's own line edit,
        // a scroll area's viewport, the header's sections) are read with it.
        if (widget->parentWidget() && (qobject_cast<QComboBox*>(widget->parentWidget()) ||
                                       widget->parentWidget()->inherits("QAbstractSpinBox")))
            continue;
        if (widget->inherits("QHeaderView") || widget->inherits("QScrollBar") ||
            widget->inherits("QTabBar") || widget->inherits("QDockWidget") ||
            widget->inherits("QDockWidgetTitleButton") || widget->inherits("QMenuBar") ||
            widget->inherits("QTableCornerButton") || widget->inherits("QLineEditIconButton"))
            continue;
        const QString name =
            widget->accessibleName().isEmpty() && qobject_cast<QAbstractButton*>(widget)
                ? qobject_cast<QAbstractButton*>(widget)->text()
                : widget->accessibleName();
        if (name.isEmpty())
            nameless.push_back(widget->metaObject()->className() + std::string(" ") +
                               widget->objectName().toStdString());
    }
    EXPECT_TRUE(nameless.empty()) << ::testing::PrintToString(nameless);
}

TEST_F(AccessTest, TheListIsReadCellByCell) {
    Open(test::GeneratedQuestions({1, 0, 0}));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window_->List());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), "Questions");
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 1);
    QAccessibleInterface* cell = table->cellAt(0, QuestionListModel::TextColumn);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("题目1"));
    QAccessibleInterface* answer = table->cellAt(0, QuestionListModel::AnswerColumn);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->text(QAccessible::Name), QStringLiteral("错误"));  // 1 + 1 % 2
}

}  // namespace
}  // namespace mx::editor::testing
