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

constexpr std::int32_t kButtonFace = tk::kDefaultColour;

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
    ControlSpec spec = PlacedControl(std::move(name), ControlKind::Label, left, top, width, height,
                                     std::move(caption));
    spec.font = font;
    spec.text_colour = text;
    spec.back_colour = back;
    return spec;
}

ControlSpec Focusable(ControlSpec spec, FontSpec font) {
    spec.takes_focus = true;
    spec.font = font;
    return spec;
}

ControlSpec Hidden(ControlSpec spec) {
    spec.visible = false;
    return spec;
}

ControlSpec PushButton(std::string name, int left, int top, int width, int height,
                       std::string caption, FontSpec font) {
    return Focusable(PlacedControl(std::move(name), ControlKind::PushButton, left, top, width,
                                   height, std::move(caption)),
                     font);
}

ControlSpec OptionTemplate(std::string name, ControlKind kind, int left, int top,
                           std::string caption) {
    ControlSpec spec = Hidden(Focusable(
        PlacedControl(std::move(name), kind, left, top, 320, 30, std::move(caption)), Px(14)));
    spec.text_colour = kBlack;
    spec.text_from_top = true;
    return spec;
}

ControlSpec ExplanationButton() {
    ControlSpec spec =
        Focusable(PlacedControl("查看题解", ControlKind::SuperButton, 264, 252, 72, 32, "查看题解"),
                  PxBold(14));
    spec.look = tk::SuperLook::Flat;
    spec.text_colour = spec.hover_text = spec.focus_text = kBlack;
    spec.back_colour = spec.hover_back = spec.focus_back = kLightGrey;
    return spec;
}

ControlSpec SheetButtonTemplate() {
    ControlSpec spec = Hidden(Focusable(
        PlacedControl("超级按钮1", ControlKind::SuperButton, 736, 13, 28, 24, "100"), Px(12)));
    spec.parent = "分组框1";
    spec.look = tk::SuperLook::Raised;
    spec.text_colour = spec.hover_text = kBlack;
    spec.back_colour = spec.hover_back = kButtonFace;
    spec.focus_text = kWhite;
    spec.focus_back = kBlue;
    return spec;
}

ControlSpec QuestionLabel() {
    ControlSpec spec = Label("问题标签", 17, 14, 779, 77, "问题", PxBold(19));
    spec.wraps = true;
    return spec;
}

ControlSpec JumpBox() {
    ControlSpec spec =
        Focusable(PlacedControl("编辑框1", ControlKind::EditBox, 528, 344, 40, 24, ""), Px(16));
    spec.text_colour = kBlack;
    spec.back_colour = kWhite;
    return spec;
}

ControlSpec AutoNextBox() {
    ControlSpec spec = Focusable(
        PlacedControl("自动下一题", ControlKind::CheckBox, 600, 344, 96, 24, "答题后下一题"),
        kDefaultFont);
    spec.checked = true;
    spec.text_colour = kBlack;
    return spec;
}

ControlSpec SheetFrame() {
    ControlSpec spec = PlacedControl("分组框1", ControlKind::GroupBox, 16, 374, 788, 133, "");
    spec.font = kDefaultFont;
    return spec;
}

ControlSpec Clock() {
    ControlSpec spec = PlacedControl("时钟1", ControlKind::Timer, 0, 0, 0, 0, "");
    spec.visible = false;
    return spec;
}

}  // namespace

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
