/*
 * Checks what CopyControl makes of a template control: a new control of the same kind, in the same
 * window and under the same parent, with the template's stored properties and font, starting
 * hidden whatever the template's visibility. Copies run the template's event handler, even when
 * made from another copy, while EventSource reports the copy's own reference and kind. Each copy
 * enters the tab order straight after its template, so the newest copy comes first and a hidden
 * template is skipped by Tab.
 */
#include <QAbstractButton>
#include <QWidget>
#include <vector>

#include "toolkit/super_button.h"
#include "toolkit_fixture.h"

namespace mx::tk::testing {
namespace {

TEST_F(ToolkitTest, CopyKeepsKindStoredPropertiesPlaceAndParentAndStartsHidden) {
    const ControlRef source = Ref("超级");
    tk_.SetText(source, prop::kSuperCaption, "7");
    tk_.SetText(source, prop::kTag, "七");
    tk_.SetInt(source, prop::kSuperTextColour, 0x800080);
    tk_.SetInt(source, prop::kSuperBackColour, 0x00FF00);
    tk_.SetProperty(source, prop::kSuperFont, prop::kFontBold, std::int64_t{1});
    tk_.SetInt(source, prop::kHeight, 20);
    // The template is made visible first, so the hidden copy checked below shows that a copy
    // starts hidden rather than taking the template's visibility.
    tk_.SetInt(source, prop::kVisible, 1);

    const ControlRef copy = tk_.CopyControl(source);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy.window, source.window);
    QWidget* widget = tk_.WidgetOf(copy);
    ASSERT_NE(dynamic_cast<SuperButton*>(widget), nullptr);
    // The copy sits in the template's own parent, the "框" container, not directly in the window.
    EXPECT_EQ(widget->parentWidget(), Widget("框"));
    EXPECT_TRUE(widget->isHidden());
    EXPECT_EQ(tk_.GetInt(copy, prop::kVisible), 0);
    // Each numeric property, the font number included, must read back the same from both controls;
    // SCOPED_TRACE names the property that differs.
    for (int number : {prop::kLeft, prop::kTop, prop::kWidth, prop::kHeight, prop::kSuperTextColour,
                       prop::kSuperBackColour, prop::kSuperFont}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(tk_.GetInt(copy, number), tk_.GetInt(source, number));
    }
    EXPECT_EQ(tk_.GetText(copy, prop::kSuperCaption), "7");
    EXPECT_EQ(tk_.GetText(copy, prop::kTag), "七");
    EXPECT_EQ(widget->font(), tk_.WidgetOf(source)->font());

    // The copy is a control of its own from then on.
    tk_.SetText(copy, prop::kSuperCaption, "8");
    // Only the copy's caption was written, so the source still reading "7" shows the two keep
    // separate property values.
    EXPECT_EQ(tk_.GetText(source, prop::kSuperCaption), "7");
}

TEST_F(ToolkitTest, CopyOfACheckBoxKeepsItsCaptionAndState) {
    const ControlRef source = Ref("选择");
    tk_.SetInt(source, prop::kCheckState, 1);
    const ControlRef copy = tk_.CopyControl(source);
    EXPECT_EQ(tk_.GetInt(copy, prop::kCheckState), 1);
    EXPECT_EQ(tk_.GetText(copy, prop::kCheckCaption), "选择");
    // This check box lies directly in the window, so its copy's parent is the window widget.
    EXPECT_EQ(tk_.WidgetOf(copy)->parentWidget(), tk_.WidgetOf(window_));
}

TEST_F(ToolkitTest, EventsOfCopiesRunTheTemplatesHandlerAndNameTheCopy) {
    struct Case {
        const char* name;
        ControlKind kind;
    };
    for (const Case& row :
         {Case{"按钮", ControlKind::PushButton}, Case{"选择", ControlKind::CheckBox},
          Case{"单选A", ControlKind::RadioButton}, Case{"超级", ControlKind::SuperButton}}) {
        SCOPED_TRACE(row.name);
        const ControlRef source = Ref(row.name);
        std::vector<EventSourceInfo> seen;
        // The handler is bound on the template before any copy exists and records each event's
        // source, so seen follows the click order: the second copy, then the first.
        tk_.SetHandler(source, Event::Click, [&] { seen.push_back(tk_.EventSource()); });
        const ControlRef first = tk_.CopyControl(source);
        const ControlRef second = tk_.CopyControl(source);
        // Only the second copy is made visible before Click; the first stays hidden and is clicked
        // through QAbstractButton::click.
        tk_.SetInt(second, prop::kVisible, 1);
        Click(tk_.WidgetOf(second));
        static_cast<QAbstractButton*>(tk_.WidgetOf(first))->click();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].ref, second);
        EXPECT_EQ(seen[1].ref, first);
        EXPECT_EQ(seen[0].kind, row.kind);
        EXPECT_EQ(seen[1].kind, row.kind);
    }
}

TEST_F(ToolkitTest, EventSourceGivesTheKindOfTheCopy) {
    const ControlRef radio = Ref("单选A");
    EventSourceInfo seen;
    tk_.SetHandler(radio, Event::Click, [&] { seen = tk_.EventSource(); });
    const ControlRef copy = tk_.CopyControl(radio);
    static_cast<QAbstractButton*>(tk_.WidgetOf(copy))->click();
    EXPECT_EQ(seen.ref, copy);
    EXPECT_EQ(seen.kind, ControlKind::RadioButton);
}

TEST_F(ToolkitTest, CopiesOfACopyStillReachTheFirstTemplatesHandler) {
    const ControlRef button = Ref("按钮");
    int clicks = 0;
    tk_.SetHandler(button, Event::Click, [&] { ++clicks; });
    // A copy made from a copy of the button: one click must reach the button's handler exactly
    // once.
    const ControlRef copy_of_copy = tk_.CopyControl(tk_.CopyControl(button));
    static_cast<QAbstractButton*>(tk_.WidgetOf(copy_of_copy))->click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ToolkitTest, CopiesEnterTheTabOrderRightAfterTheirTemplateNewestFirst) {
    const ControlRef source = Ref("超级");
    std::vector<QWidget*> copies;
    for (int i = 0; i < 3; ++i)
        copies.push_back(tk_.WidgetOf(tk_.CopyControl(source)));
    // Three copies give the chain template, newest, middle, oldest; the last check only rules out
    // the chain turning back from the oldest copy to the newest.
    QWidget* after_template = Widget("超级")->nextInFocusChain();
    EXPECT_EQ(after_template, copies[2]);
    EXPECT_EQ(copies[2]->nextInFocusChain(), copies[1]);
    EXPECT_EQ(copies[1]->nextInFocusChain(), copies[0]);
    EXPECT_NE(copies[0]->nextInFocusChain(), copies[2]);
}

TEST_F(ToolkitTest, TabVisitsShownCopiesAndSkipsTheHiddenTemplate) {
    QWidget* top = tk_.WidgetOf(window_);
    const ControlRef source = Ref("按钮");
    const ControlRef first = tk_.CopyControl(source);
    const ControlRef second = tk_.CopyControl(source);
    tk_.SetInt(source, prop::kVisible, 0);
    tk_.SetInt(first, prop::kVisible, 1);
    tk_.SetInt(second, prop::kVisible, 1);
    // The window is made active first so that setFocus takes effect and hasFocus can report true.
    top->activateWindow();
    QApplication::setActiveWindow(top);
    tk_.WidgetOf(second)->setFocus();
    ASSERT_TRUE(tk_.WidgetOf(second)->hasFocus());
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Tab from the second copy lands on the first, which follows it in the chain because it was
    // copied earlier.
    QApplication::sendEvent(tk_.WidgetOf(second), &tab);
    EXPECT_TRUE(tk_.WidgetOf(first)->hasFocus());
}

}  // namespace
}  // namespace mx::tk::testing
