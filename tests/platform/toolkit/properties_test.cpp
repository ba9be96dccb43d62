/*
 * Exercises Toolkit property access on the fixture's window and its named controls. One suite
 * writes a value per control and property number and reads it back. Single tests cover the font
 * sub-index, the super button's accessibility and click, the window caption and outer height,
 * placement within the parent, and long edit text. A second suite runs steps that must end in a
 * fatal report and compares the code FatalCodeOf returns.
 */
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QWidget>

#include "toolkit/super_button.h"
#include "toolkit_fixture.h"

namespace mx::tk::testing {
namespace {

// One round trip: the control's name, the property number, the value written, and the value
// expected back, which can differ when the toolkit normalises it.
struct RoundTrip {
    const char* name;
    const char* control;
    int number;
    PropValue written;
    PropValue read;
};

// gtest finds this through the argument type and prints a row by its name instead of its raw
// bytes.
void PrintTo(const RoundTrip& row, std::ostream* out) {
    *out << row.name;
}

class PropertyRoundTrip : public ToolkitTest, public ::testing::WithParamInterface<RoundTrip> {};

// Writes with kNoSubIndex, the plain form of the property, then reads it back with GetProperty.
TEST_P(PropertyRoundTrip, ReadsBackWhatWasWritten) {
    const RoundTrip& row = GetParam();
    tk_.SetProperty(Ref(row.control), row.number, prop::kNoSubIndex, row.written);
    EXPECT_EQ(tk_.GetProperty(Ref(row.control), row.number), row.read);
}

// Some rows show normalisation. Visible -7 reads back as 1, check state 2 reads back as 0, and the
// number -12 written to a caption reads back as the text "-12". The picture bytes keep their zero
// because each string is built with an explicit length of 8.
const RoundTrip kRoundTrips[] = {
    {"left", "按钮", prop::kLeft, std::int64_t{123}, std::int64_t{123}},
    {"top", "超级", prop::kTop, std::int64_t{45}, std::int64_t{45}},
    {"height", "标签", prop::kHeight, std::int64_t{30}, std::int64_t{30}},
    {"tag", "选择", prop::kTag, std::string("4"), std::string("4")},
    {"tag_of_timer", "时钟", prop::kTag, std::string("t"), std::string("t")},
    {"hide", "按钮", prop::kVisible, std::int64_t{0}, std::int64_t{0}},
    {"show_with_any_non_zero", "按钮", prop::kVisible, std::int64_t{-7}, std::int64_t{1}},
    {"label_caption", "标签", prop::kLabelCaption, std::string("恭喜"), std::string("恭喜")},
    {"label_colour", "标签", prop::kLabelTextColour, std::int64_t{0x0000FF},
     std::int64_t{0x0000FF}},
    {"button_caption", "按钮", prop::kButtonCaption, std::string("交卷"), std::string("交卷")},
    {"check_caption", "选择", prop::kCheckCaption, std::string("甲"), std::string("甲")},
    {"check_on", "选择", prop::kCheckState, std::int64_t{1}, std::int64_t{1}},
    {"check_two_unchecks", "选择", prop::kCheckState, std::int64_t{2}, std::int64_t{0}},
    {"radio_on", "单选A", prop::kCheckState, std::int64_t{1}, std::int64_t{1}},
    {"super_caption", "超级", prop::kSuperCaption, std::string("37"), std::string("37")},
    {"super_text", "超级", prop::kSuperTextColour, std::int64_t{0x800080}, std::int64_t{0x800080}},
    {"super_back", "超级", prop::kSuperBackColour, std::int64_t{0xF0F0F0}, std::int64_t{0xF0F0F0}},
    {"super_system_colours", "超级", prop::kSuperSystemColours, std::int64_t{1}, std::int64_t{1}},
    {"edit_text", "编辑", prop::kEditText, std::string("12abc"), std::string("12abc")},
    {"picture_bytes", "图片", prop::kPicture, std::string("GIF89a\0\1", 8),
     std::string("GIF89a\0\1", 8)},
    {"timer_period", "时钟", prop::kTimerPeriod, std::int64_t{1000}, std::int64_t{1000}},
    {"text_given_as_number", "标签", prop::kLabelCaption, std::int64_t{-12}, std::string("-12")},
};

INSTANTIATE_TEST_SUITE_P(Toolkit, PropertyRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& row) { return std::string(row.param.name); });

// The font property takes a field sub-index. Setting kFontBold changes the widget's font, and
// GetInt with no sub-index then reads 1.
TEST_F(ToolkitTest, SuperButtonBoldIsSubIndexOneOfTheFont) {
    const ControlRef button = Ref("超级");
    tk_.SetProperty(button, prop::kSuperFont, prop::kFontBold, std::int64_t{1});
    EXPECT_TRUE(tk_.WidgetOf(button)->font().bold());
    EXPECT_EQ(tk_.GetInt(button, prop::kSuperFont), 1);
    tk_.SetProperty(button, prop::kSuperFont, prop::kFontBold, std::int64_t{0});
    EXPECT_FALSE(tk_.WidgetOf(button)->font().bold());
}

// The caption must become the accessible name of a control whose role is Button, and pressing it
// through accessibility must fire Click.
TEST_F(ToolkitTest, SuperButtonIsAPressableButtonNamedByItsCaption) {
    const ControlRef button = Ref("超级");
    tk_.SetText(button, prop::kSuperCaption, "37");
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(tk_.WidgetOf(button));
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Button);
    EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("37"));

    int clicks = 0;
    tk_.SetHandler(button, Event::Click, [&clicks] { ++clicks; });
    QAccessibleActionInterface* actions = access->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The press is shown before it clicks: the click comes from the event loop.
    actions->doAction(QAccessibleActionInterface::pressAction());
    // doAction does not run the handler directly, so the loop pumps events in 20 ms waits for up
    // to 5 s until the click arrives.
    const QDeadlineTimer deadline(5000);
    while (clicks == 0 && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Exactly one click is expected, so the press must not be delivered twice.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ToolkitTest, WindowCaptionAndOuterHeight) {
    tk_.SetText(window_, prop::kWindowCaption, "模拟考试");
    EXPECT_EQ(tk_.WidgetOf(window_)->windowTitle().toStdString(), "模拟考试");
    EXPECT_EQ(tk_.GetText(window_, prop::kWindowCaption), "模拟考试");

    // A window's height is its outer height: writing 478 leaves the widget at 478 - kFrameHeight,
    // while GetInt still reads 478.
    tk_.SetInt(window_, prop::kHeight, 478);
    EXPECT_EQ(tk_.GetInt(window_, prop::kHeight), 478);
    EXPECT_EQ(tk_.WidgetOf(window_)->height(), 478 - kFrameHeight);
}

// The left value of 600 is measured within the parent. Mapped to the top-level window it becomes x
// 616, so the widgets above it add the rest.
TEST_F(ToolkitTest, PlacesAreRelativeToTheParent) {
    const QWidget* super = Widget("超级");
    EXPECT_EQ(super->parentWidget(), Widget("框"));
    EXPECT_EQ(tk_.GetInt(Ref("超级"), prop::kLeft), 600);
    EXPECT_EQ(super->mapTo(Widget("框")->window(), QPoint(0, 0)), QPoint(616, 313));
}

// 40000 characters must pass through set and get unchanged.
TEST_F(ToolkitTest, EditBoxHasNoLengthLimit) {
    const std::string long_text(40000, '7');
    tk_.SetText(Ref("编辑"), prop::kEditText, long_text);
    EXPECT_EQ(tk_.GetText(Ref("编辑"), prop::kEditText), long_text);
}

// A step that must end in a fatal report, and the code expected from it.
struct FatalCase {
    const char* name;
    int expected_code;
    std::function<void(Toolkit&, ControlRef window)> step;
};

void PrintTo(const FatalCase& row, std::ostream* out) {
    *out << row.name;
}

class FatalReference : public ToolkitTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalReference, IsReportedWithItsCode) {
    // FatalCodeOf runs the step and returns the code that was reported.
    EXPECT_EQ(FatalCodeOf([&] { GetParam().step(tk_, window_); }), GetParam().expected_code);
}

// Bad references give kWindowNotLoaded: empty, an unloaded window number, a control index that is
// negative or too large, or an unknown name. Asking a control for a property its kind lacks gives
// kTypeMismatch.
const FatalCase kFatalCases[] = {
    {"empty_ref", kWindowNotLoaded,
     [](Toolkit& tk, ControlRef) { tk.SetInt(ControlRef{}, prop::kVisible, 1); }},
    {"unloaded_window", kWindowNotLoaded,
     [](Toolkit& tk, ControlRef window) {
         tk.GetInt(ControlRef{window.window + 1000, 1}, prop::kLeft);
     }},
    {"control_past_the_last", kWindowNotLoaded,
     [](Toolkit& tk, ControlRef window) {
         tk.GetInt(ControlRef{window.window, 999}, prop::kLeft);
     }},
    {"negative_control", kWindowNotLoaded,
     [](Toolkit& tk, ControlRef window) {
         tk.GetInt(ControlRef{window.window, -1}, prop::kLeft);
     }},
    {"unknown_name", kWindowNotLoaded,
     [](Toolkit& tk, ControlRef window) { tk.Find(window, "没有"); }},
    {"caption_number_of_another_kind", kTypeMismatch,
     [](Toolkit& tk, ControlRef window) {
         tk.SetText(tk.Find(window, "按钮"), prop::kLabelCaption, "x");
     }},
    {"check_state_of_a_push_button", kTypeMismatch,
     [](Toolkit& tk, ControlRef window) { tk.GetInt(tk.Find(window, "按钮"), prop::kCheckState); }},
    {"font_field_other_than_bold", kTypeMismatch,
     [](Toolkit& tk, ControlRef window) {
         tk.SetProperty(tk.Find(window, "超级"), prop::kSuperFont, 2, std::int64_t{1});
     }},
    {"place_of_the_timer", kTypeMismatch,
     [](Toolkit& tk, ControlRef window) { tk.SetInt(tk.Find(window, "时钟"), prop::kLeft, 3); }},
    {"copy_of_the_window", kTypeMismatch,
     [](Toolkit& tk, ControlRef window) { tk.CopyControl(window); }},
};

INSTANTIATE_TEST_SUITE_P(Toolkit, FatalReference, ::testing::ValuesIn(kFatalCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A second window is loaded and then unloaded. A reference pairing its window number with a
// control index that is valid in the live window must still be fatal, so the check rests on the
// window, not the index.
TEST_F(ToolkitTest, UnloadedWindowIsFatal) {
    const ControlRef label = Ref("标签");
    const WindowSpec def = SmallForm();
    const ControlRef other = tk_.LoadWindow(def, nullptr);
    tk_.UnloadWindow(other);
    EXPECT_EQ(FatalCodeOf([&] {
                  tk_.SetInt(ControlRef{other.window, label.control}, 5, 1);
              }),
              kWindowNotLoaded);
}

}  // namespace
}  // namespace mx::tk::testing
