// The exam window as it opens: every control's kind, place, size, caption, visibility
// and focus, read back through the toolkit from the real widgets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <set>

#include "exam_harness.h"
#include "toolkit/label_widget.h"
#include "toolkit/picture_box.h"
#include "toolkit/super_button.h"
#include "toolkit/toolkit.h"
#include "window/form.h"

namespace mx {
namespace {

using tk::ControlKind;
namespace prop = tk::prop;

// One expected control as the window opens. name is what Find looks up, and kind selects both the
// widget class WidgetIsOfKind requires and the property CaptionProperty reads. shown is compared
// with the toolkit's visible flag as 1 or 0, and takes_focus with whether the focus policy is
// anything but NoFocus.
struct FormRow {
    const char* name;
    ControlKind kind;
    // left and top are read through the toolkit's position properties and are relative to the
    // parent widget; width and height are compared with the widget's own size.
    int left, top, width, height;
    bool shown;
    bool takes_focus;
    // A null caption skips the caption check, as for the picture box and group box whose kinds
    // have no caption property; an empty string instead requires the caption to be empty.
    const char* caption;
};

// As the window opens, before its creation event changes anything.
const FormRow kForm[] = {
    {"问题标签", ControlKind::Label, 17, 14, 779, 77, true, false, "问题"},
    {"单选框1", ControlKind::RadioButton, 24, 104, 320, 30, false, true, "单选框"},
    {"图片框1", ControlKind::PictureBox, 365, 104, 420, 180, true, false, nullptr},
    {"选择框1", ControlKind::CheckBox, 25, 142, 320, 30, false, true, "选择框"},
    {"查看题解", ControlKind::SuperButton, 264, 252, 72, 32, true, true, "查看题解"},
    {"答题状况", ControlKind::Label, 23, 255, 105, 24, true, false, "恭喜您，答对了"},
    {"正确答案", ControlKind::Label, 138, 256, 62, 24, true, false, "正确答案："},
    {"对错", ControlKind::Label, 205, 256, 59, 24, true, false, "对"},
    {"标签时间", ControlKind::Label, 731, 303, 56, 24, true, false, ""},
    {"标签1", ControlKind::Label, 683, 304, 40, 24, true, false, "剩余："},
    {"按钮正确", ControlKind::PushButton, 296, 336, 80, 32, false, true, "正确"},
    {"按钮ABCD", ControlKind::PushButton, 392, 336, 35, 32, false, true, "A"},
    {"上一题", ControlKind::PushButton, 16, 338, 80, 32, true, true, "上一题"},
    {"下一题", ControlKind::PushButton, 106, 338, 80, 32, true, true, "下一题"},
    {"交卷", ControlKind::PushButton, 710, 340, 80, 32, true, true, "交卷"},
    {"重新出卷", ControlKind::PushButton, 710, 340, 80, 32, true, true, "重新出卷"},
    {"标签2", ControlKind::Label, 472, 344, 48, 24, true, false, "跳转到第"},
    {"编辑框1", ControlKind::EditBox, 528, 344, 40, 24, true, true, ""},
    {"本次得分", ControlKind::Label, 560, 344, 115, 24, true, false, "本次得分"},
    {"标签3", ControlKind::Label, 575, 344, 16, 24, true, false, "题"},
    {"自动下一题", ControlKind::CheckBox, 600, 344, 96, 24, true, true, "答题后下一题"},
    {"分组框1", ControlKind::GroupBox, 16, 374, 788, 133, true, false, nullptr},
    {"超级按钮1", ControlKind::SuperButton, 736, 13, 28, 24, false, true, "100"},
};

// gtest finds this overload by argument-dependent lookup and prints a failing parameter as its
// control name rather than as the struct's raw bytes.
void PrintTo(const FormRow& row, std::ostream* out) {
    *out << row.name;
}

// Returns the property that carries a kind's visible text: check boxes and radio buttons share
// one, and an edit box's text stands in for a caption. Kinds without text give -1, but every such
// row has a null caption, so -1 is never read.
int CaptionProperty(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return prop::kLabelCaption;
        case ControlKind::PushButton:
            return prop::kButtonCaption;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            return prop::kCheckCaption;
        case ControlKind::SuperButton:
            return prop::kSuperCaption;
        case ControlKind::EditBox:
            return prop::kEditText;
        default:
            return -1;
    }
}

// Checks the concrete widget class by dynamic_cast. A group box only has to be some QFrame, so any
// QFrame subclass passes for it; kinds not listed give false.
bool WidgetIsOfKind(const QWidget* widget, ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return dynamic_cast<const tk::LabelWidget*>(widget) != nullptr;
        case ControlKind::PushButton:
            return dynamic_cast<const QPushButton*>(widget) != nullptr;
        case ControlKind::CheckBox:
            return dynamic_cast<const QCheckBox*>(widget) != nullptr;
        case ControlKind::RadioButton:
            return dynamic_cast<const QRadioButton*>(widget) != nullptr;
        case ControlKind::SuperButton:
            return dynamic_cast<const tk::SuperButton*>(widget) != nullptr;
        case ControlKind::PictureBox:
            return dynamic_cast<const tk::PictureBox*>(widget) != nullptr;
        case ControlKind::EditBox:
            return dynamic_cast<const QLineEdit*>(widget) != nullptr;
        case ControlKind::GroupBox:
            return dynamic_cast<const QFrame*>(widget) != nullptr;
        default:
            return false;
    }
}

// Each test loads a fresh exam window into the shared toolkit and unloads it afterwards, so
// control changes made by one test do not carry into the next.
class ExamForm : public ::testing::Test {
  protected:
    void SetUp() override { window_ = tk_.LoadWindow(ExamWindowForm(), nullptr); }
    void TearDown() override { tk_.UnloadWindow(window_); }
    // Looks a control up by name within this window, so the names in kForm must match those in the
    // window spec.
    tk::ControlRef Ref(const char* name) const { return tk_.Find(window_, name); }

    tk::Toolkit& tk_ = test::SharedToolkit();
    tk::ControlRef window_;
};

class ExamFormControl : public ExamForm, public ::testing::WithParamInterface<FormRow> {};

TEST_P(ExamFormControl, OpensWithItsKindPlaceSizeCaptionVisibilityAndFocus) {
    const FormRow& row = GetParam();
    const tk::ControlRef ref = Ref(row.name);
    const QWidget* widget = tk_.WidgetOf(ref);
    // Asserted rather than expected, because every later check dereferences the widget.
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(WidgetIsOfKind(widget, row.kind));
    // Position goes through the toolkit getters while size comes from the widget itself, so both
    // views of the geometry are checked.
    EXPECT_EQ(tk_.GetInt(ref, prop::kLeft), row.left);
    EXPECT_EQ(tk_.GetInt(ref, prop::kTop), row.top);
    EXPECT_EQ(widget->size(), QSize(row.width, row.height));
    EXPECT_EQ(tk_.GetInt(ref, prop::kVisible), row.shown ? 1 : 0);
    // Labels, the picture box and the group box must refuse focus; focus by tab and focus by click
    // are not told apart.
    EXPECT_EQ(widget->focusPolicy() != Qt::NoFocus, row.takes_focus);
    EXPECT_TRUE(widget->isEnabled());
    EXPECT_EQ(tk_.GetText(ref, prop::kTag), "");
    if (row.caption != nullptr) {
        EXPECT_EQ(tk_.GetText(ref, CaptionProperty(row.kind)), row.caption);
    }
    // Only 超级按钮1 sits inside 分组框1, so its left 736 and top 13 are measured from the group box;
    // every other control is a direct child of the window's widget.
    const QWidget* expected_parent =
        std::string(row.name) == "超级按钮1" ? tk_.WidgetOf(Ref("分组框1")) : tk_.WidgetOf(window_);
    EXPECT_EQ(widget->parentWidget(), expected_parent);
}

// Each of the 23 rows becomes its own case, named row0 to row22 in table order.
INSTANTIATE_TEST_SUITE_P(Window, ExamFormControl, ::testing::ValuesIn(kForm), [](const auto& row) {
    // gtest names must be ASCII: the row's place in the table.
    return "row" + std::to_string(row.index);
});

TEST_F(ExamForm, WindowOpensAsTheExamWindow) {
    EXPECT_EQ(tk_.GetText(window_, prop::kWindowCaption), "考试");
    EXPECT_EQ(tk_.GetInt(window_, prop::kWidth), 816);
    EXPECT_EQ(tk_.GetInt(window_, prop::kHeight), 538);
    EXPECT_FALSE(tk_.WidgetOf(window_)->windowIcon().isNull());
}

// 自动下一题 opens ticked while both option controls open cleared. 时钟1 has no widget at all, yet Find
// still resolves it and its period reads 0.
TEST_F(ExamForm, ChecksPictureAndTimerStartEmpty) {
    EXPECT_EQ(tk_.GetInt(Ref("自动下一题"), prop::kCheckState), 1);
    EXPECT_EQ(tk_.GetInt(Ref("单选框1"), prop::kCheckState), 0);
    EXPECT_EQ(tk_.GetInt(Ref("选择框1"), prop::kCheckState), 0);
    EXPECT_EQ(tk_.GetText(Ref("图片框1"), prop::kPicture), "");
    EXPECT_EQ(tk_.WidgetOf(Ref("时钟1")), nullptr);
    EXPECT_EQ(tk_.GetInt(Ref("时钟1"), prop::kTimerPeriod), 0);
}

// Worked example: 分组框1 at 16,374 with size 788 x 133 ends exactly at 804,507, the edge of the
// client area, which QRect::contains still accepts. 超级按钮1 ends at 764,37, inside the group box's
// 788 x 133.
TEST_F(ExamForm, EveryControlLiesInsideTheClientAreaOfItsParent) {
    // The window's widget is its client area: 804 x 507 inside the 816 x 538 frame.
    for (const FormRow& row : kForm) {
        SCOPED_TRACE(row.name);
        const QWidget* widget = tk_.WidgetOf(Ref(row.name));
        EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()));
    }
}

// Reads the spec directly without loading a window. insert's second member is false for a repeated
// name, so each duplicate fails and is printed, and the final comparison catches controls missing
// from or added to the spec. 时钟1 is expected beside the table rows because it is in the spec
// without a widget.
TEST(ExamFormData, NamesEveryControlOnceAndNothingElse) {
    const tk::WindowSpec form = ExamWindowForm();
    std::set<std::string> names;
    for (const tk::ControlSpec& control : form.controls) {
        EXPECT_TRUE(names.insert(control.name).second) << control.name;
    }
    std::set<std::string> expected{"时钟1"};
    for (const FormRow& row : kForm)
        expected.insert(row.name);
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace mx
