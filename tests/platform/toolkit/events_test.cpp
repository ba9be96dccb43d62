/*
 * Checks the toolkit's event rules: a check box changes state before its click handler runs, a
 * radio button click clears the other shown, enabled radio buttons of the whole window across
 * parents, writing a check state raises no event and clears nothing, an edit box raises
 * TextChanged once per real change, and a window's creation event runs before the window is shown.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "toolkit_fixture.h"

namespace mx::tk::testing {
namespace {

TEST_F(ToolkitTest, CheckBoxInvertsBeforeItsClickEvent) {
    const ControlRef box = Ref("选择");
    std::vector<std::int64_t> seen;
    tk_.SetHandler(box, Event::Click, [&] { seen.push_back(tk_.GetInt(box, prop::kCheckState)); });
    Click(Widget("选择"));
    Click(Widget("选择"));
    // Two clicks give 1 then 0 in the handler, so the state was inverted before each handler call.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 0}));
}

TEST_F(ToolkitTest, RadioClickUnchecksTheWindowsOtherShownEnabledRadios) {
    const ControlRef clicked = Ref("单选A");
    const ControlRef in_group_box = Ref("单选B");
    // Copies start hidden, so this one stays hidden; the next two are made into a disabled radio
    // button and a shown one.
    const ControlRef hidden = tk_.CopyControl(clicked);
    const ControlRef disabled = tk_.CopyControl(clicked);
    const ControlRef shown = tk_.CopyControl(clicked);
    tk_.SetInt(disabled, prop::kVisible, 1);
    tk_.WidgetOf(disabled)->setEnabled(false);
    tk_.SetInt(shown, prop::kVisible, 1);
    // Every radio button but the clicked one starts checked, so the results below show exactly
    // which ones the click clears.
    for (ControlRef ref : {in_group_box, hidden, disabled, shown}) {
        tk_.SetInt(ref, prop::kCheckState, 1);
    }

    std::int64_t state_in_handler = -1;
    tk_.SetHandler(clicked, Event::Click,
                   [&] { state_in_handler = tk_.GetInt(clicked, prop::kCheckState); });
    Click(tk_.WidgetOf(clicked));

    // The handler already saw the clicked button checked.
    EXPECT_EQ(state_in_handler, 1);
    EXPECT_EQ(tk_.GetInt(clicked, prop::kCheckState), 1);
    EXPECT_EQ(tk_.GetInt(in_group_box, prop::kCheckState), 0);  // one group across parents
    EXPECT_EQ(tk_.GetInt(shown, prop::kCheckState), 0);
    // Hidden and disabled radio buttons keep their check state through another button's click.
    EXPECT_EQ(tk_.GetInt(hidden, prop::kCheckState), 1);
    EXPECT_EQ(tk_.GetInt(disabled, prop::kCheckState), 1);

    // Clicking a checked radio button leaves it checked.
    Click(tk_.WidgetOf(clicked));
    EXPECT_EQ(tk_.GetInt(clicked, prop::kCheckState), 1);
}

TEST_F(ToolkitTest, WritingTheCheckStateRaisesNoEventAndTouchesNoOtherControl) {
    int clicks = 0;
    for (const char* name : {"选择", "单选A", "单选B"}) {
        tk_.SetHandler(Ref(name), Event::Click, [&] { ++clicks; });
    }
    // 单选B is written checked before 单选A; it still reads 1 afterwards, so a write does not clear
    // the other radio buttons.
    tk_.SetInt(Ref("单选B"), prop::kCheckState, 1);
    tk_.SetInt(Ref("单选A"), prop::kCheckState, 1);
    tk_.SetInt(Ref("选择"), prop::kCheckState, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(tk_.GetInt(Ref("单选B"), prop::kCheckState), 1);
}

TEST_F(ToolkitTest, EditBoxRaisesTextChangedOnEveryChange) {
    const ControlRef edit = Ref("编辑");
    std::vector<std::string> seen;
    tk_.SetHandler(edit, Event::TextChanged,
                   [&] { seen.push_back(tk_.GetText(edit, prop::kEditText)); });
    auto* line = static_cast<QLineEdit*>(Widget("编辑"));
    line->setFocus();
    for (const char* digit : {"1", "2"}) {
        // The event carries its text, so the line edit inserts the digit as if typed; the two keys
        // give "1" then "12".
        QKeyEvent key(QEvent::KeyPress, digit[0], Qt::NoModifier, QString::fromLatin1(digit));
        QApplication::sendEvent(line, &key);
    }
    tk_.SetText(edit, prop::kEditText, "5");
    tk_.SetText(edit, prop::kEditText, "5");  // no change, no event
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "12", "5"}));
}

TEST_F(ToolkitTest, HandlerOfNoControlIsSimplyAbsent) {
    Click(Widget("按钮"));  // nothing bound: nothing happens
    // With no handler having run, EventSource holds an empty reference.
    EXPECT_TRUE(tk_.EventSource().ref.IsEmpty());
}

TEST(ToolkitWindow, CreationEventRunsBeforeTheWindowIsShown) {
    Toolkit& tk = SharedToolkit();
    bool was_visible = true;
    EventSourceInfo source;
    ControlRef window;
    // The creation handler records its event source and whether the window was visible while it
    // ran; the caption it writes must still be there once loading is done.
    window = tk.LoadWindow(SmallForm(), [&] {
        source = tk.EventSource();
        was_visible = tk.WidgetOf(source.ref)->isVisible();
        tk.SetText(tk.Find(source.ref, "标签"), prop::kLabelCaption, "已建立");
    });
    EXPECT_FALSE(was_visible);
    EXPECT_EQ(source.ref, window);
    EXPECT_EQ(source.kind, ControlKind::Window);
    EXPECT_TRUE(tk.WidgetOf(window)->isVisible());
    EXPECT_EQ(tk.GetText(tk.Find(window, "标签"), prop::kLabelCaption), "已建立");
    // The window is unloaded so the shared toolkit does not keep it for later tests.
    tk.UnloadWindow(window);
}

}  // namespace
}  // namespace mx::tk::testing
