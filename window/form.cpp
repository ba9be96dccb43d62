/*
 * Builds the declarative spec of the exam window 考试. Small helpers wrap PlacedControl and set
 * font, focus, visibility and colours on the returned copy, and ExamWindowForm lists every control
 * in one vector. Several entries are hidden templates: the option radio and check, the two
 * quick-answer buttons and the sheet button. Start-up copies these into arrays, so only the copies
 * are ever shown. The order of the vector is the Tab order, and the sheet frame comes before the
 * sheet template that names it as parent.
 */
#include "window/form.h"

#include <cstdint>
#include <utility>

#include "window/colours.h"

namespace mx {

namespace {

using tk::ControlKind;
using tk::ControlSpec;
using tk::FontSpec;
using tk::PlacedControl;

// The button face is the toolkit's default colour rather than a fixed value, so labels and sheet
// buttons use whatever default the toolkit paints with.
constexpr std::int32_t kButtonFace = tk::kDefaultColour;

// Fonts are given as {height, bold}: Px(14) yields {14, false} and PxBold(14) yields {14, true},
// while kDefaultFont is the value-initialised spec.
constexpr FontSpec kDefaultFont{};
constexpr FontSpec Px(int height) {
    return {height, false};
}
constexpr FontSpec PxBold(int height) {
    return {height, true};
}

// One-line labels: black on button face unless told, left and centred vertically.
ControlSpec Label(std::string name, int left, int top, int width, int height, std::string caption,
                  FontSpec font, std::int32_t text = kBlack, std::int32_t back = kButtonFace) {
    ControlSpec def = PlacedControl(std::move(name), ControlKind::Label, left, top, width, height,
                                    std::move(caption));
    def.font = font;
    def.text_colour = text;
    def.back_colour = back;
    return def;
}

// Takes the spec by value and returns it changed, so helpers nest as
// Hidden(Focusable(PlacedControl(...))) without touching shared state.
ControlSpec Focusable(ControlSpec def, FontSpec font) {
    def.takes_focus = true;
    def.font = font;
    return def;
}

ControlSpec Hidden(ControlSpec def) {
    def.visible = false;
    return def;
}

ControlSpec PushButton(std::string name, int left, int top, int width, int height,
                       std::string caption, FontSpec font) {
    return Focusable(PlacedControl(std::move(name), ControlKind::PushButton, left, top, width,
                                   height, std::move(caption)),
                     font);
}

// Every option template is 320 by 30 with a size-14 font and its text laid out from the top.
// Start-up copies it four times and moves each copy, so the left and top given here place only the
// hidden original.
ControlSpec OptionTemplate(std::string name, ControlKind kind, int left, int top,
                           std::string caption) {
    ControlSpec def = Hidden(Focusable(
        PlacedControl(std::move(name), kind, left, top, 320, 30, std::move(caption)), Px(14)));
    def.text_colour = kBlack;
    def.text_from_top = true;
    return def;
}

// Hover and focus use the same black on light grey as the normal state, so the flat button does
// not change look when pointed at or focused.
ControlSpec ExplanationButton() {
    ControlSpec def =
        Focusable(PlacedControl("查看题解", ControlKind::SuperButton, 264, 252, 72, 32, "查看题解"),
                  PxBold(14));
    def.look = tk::SuperLook::Flat;
    def.text_colour = def.hover_text = def.focus_text = kBlack;
    def.back_colour = def.hover_back = def.focus_back = kLightGrey;
    return def;
}

// Only the focus colours differ (white on blue), so among the copies only the focused sheet button
// stands out. Its place is inside 分组框1, which must already exist when the form is loaded.
ControlSpec SheetButtonTemplate() {
    ControlSpec def = Hidden(Focusable(
        PlacedControl("超级按钮1", ControlKind::SuperButton, 736, 13, 28, 24, "100"), Px(12)));
    def.parent = "分组框1";
    def.look = tk::SuperLook::Raised;
    def.text_colour = def.hover_text = kBlack;
    def.back_colour = def.hover_back = kButtonFace;
    def.focus_text = kWhite;
    def.focus_back = kBlue;
    return def;
}

// Wrapping lets a long question title run over several lines of the 77-high label instead of being
// cut off.
ControlSpec QuestionLabel() {
    ControlSpec def = Label("问题标签", 17, 14, 779, 77, "问题", PxBold(19));
    def.wraps = true;
    return def;
}

ControlSpec JumpBox() {
    ControlSpec def =
        Focusable(PlacedControl("编辑框1", ControlKind::EditBox, 528, 344, 40, 24, ""), Px(16));
    def.text_colour = kBlack;
    def.back_colour = kWhite;
    return def;
}

ControlSpec AutoNextBox() {
    ControlSpec def = Focusable(
        PlacedControl("自动下一题", ControlKind::CheckBox, 600, 344, 96, 24, "答题后下一题"),
        kDefaultFont);
    def.checked = true;
    def.text_colour = kBlack;
    return def;
}

ControlSpec SheetFrame() {
    ControlSpec def = PlacedControl("分组框1", ControlKind::GroupBox, 16, 374, 788, 133, "");
    def.font = kDefaultFont;
    return def;
}

// The timer has no size and is never shown; its Tick event is what start-up binds the countdown
// to.
ControlSpec Clock() {
    ControlSpec def = PlacedControl("时钟1", ControlKind::Timer, 0, 0, 0, 0, "");
    def.visible = false;
    return def;
}

}  // namespace

// 交卷 and 重新出卷 share the place 710,340, and 本次得分 overlaps 编辑框1, 标签3 and 自动下一题. ApplyModeLayout
// shows the first of each pair while answering and the others in review.
tk::WindowSpec ExamWindowForm() {
    tk::WindowSpec window;
    window.name = "考试";
    window.caption = "考试";
    window.outer_width = kExamWindowWidth;
    window.outer_height = kExamWindowHeight;
    window.icon_resource = ":/mockexam/icon.png";
    // Top to bottom, then left to right: also the Tab order. The group box comes before
    // the sheet template that lies inside it.
    window.controls = {
        QuestionLabel(),
        OptionTemplate("单选框1", ControlKind::RadioButton, 24, 104, "单选框"),
        PlacedControl("图片框1", ControlKind::PictureBox, 365, 104, 420, 180, ""),
        OptionTemplate("选择框1", ControlKind::CheckBox, 25, 142, "选择框"),
        ExplanationButton(),
        Label("答题状况", 23, 255, 105, 24, "恭喜您，答对了", PxBold(14), kRed),
        Label("正确答案", 138, 256, 62, 24, "正确答案：", Px(14)),
        Label("对错", 205, 256, 59, 24, "对", PxBold(19), kRed),
        Label("标签时间", 731, 303, 56, 24, "", PxBold(19), kRed),
        Label("标签1", 683, 304, 40, 24, "剩余：", PxBold(16)),
        Hidden(PushButton("按钮正确", 296, 336, 80, 32, "正确", kDefaultFont)),
        Hidden(PushButton("按钮ABCD", 392, 336, 35, 32, "A", kDefaultFont)),
        PushButton("上一题", 16, 338, 80, 32, "上一题", kDefaultFont),
        PushButton("下一题", 106, 338, 80, 32, "下一题", kDefaultFont),
        PushButton("交卷", 710, 340, 80, 32, "交卷", PxBold(14)),
        PushButton("重新出卷", 710, 340, 80, 32, "重新出卷", PxBold(14)),
        Label("标签2", 472, 344, 48, 24, "跳转到第", kDefaultFont),
        JumpBox(),
        Label("本次得分", 560, 344, 115, 24, "本次得分", kDefaultFont, kWhite, kRed),
        Label("标签3", 575, 344, 16, 24, "题", kDefaultFont),
        AutoNextBox(),
        SheetFrame(),
        SheetButtonTemplate(),
        Clock(),
    };
    return window;
}

}  // namespace mx
