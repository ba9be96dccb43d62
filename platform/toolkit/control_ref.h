#pragma once
// Names the window or one of its controls: the pair (window id, control id).
#include <cstdint>

namespace mx::tk {

struct ControlRef {
    std::int32_t window = 0;
    std::int32_t control = 0;  // 0 names the window itself
    bool operator==(const ControlRef&) const = default;
    bool IsEmpty() const { return window == 0 && control == 0; }
};

enum class ControlKind {
    Window,
    Label,
    PushButton,
    CheckBox,
    RadioButton,
    SuperButton,
    PictureBox,
    EditBox,
    GroupBox,
    Timer,
};

enum class Event { Created, Click, TextChanged, Tick };

// Property numbers. Numbers mean different things for different kinds of control.
namespace prop {
constexpr int kLeft = 0;
constexpr int kTop = 1;
constexpr int kWidth = 2;
constexpr int kHeight = 3;  // window: outer height, frame and title bar included
constexpr int kTag = 4;
constexpr int kVisible = 5;
constexpr int kWindowCaption = 8;
constexpr int kLabelCaption = 8;
constexpr int kLabelTextColour = 16;
constexpr int kButtonCaption = 10;
constexpr int kCheckCaption = 11;  // check box, radio button
constexpr int kCheckState = 18;    // 1 checks, else unchecks; reads 1 or 0; raises no event
constexpr int kSuperFont = 21;     // sub-index kFontBold: non-zero = weight 700
constexpr int kSuperCaption = 22;
constexpr int kSuperSystemColours = 23;
constexpr int kSuperTextColour = 24;
constexpr int kSuperBackColour = 25;
constexpr int kPicture = 10;  // picture box: the image file's bytes; empty = none
constexpr int kEditText = 8;
constexpr int kTimerPeriod = 8;  // ms; 0 or less stops

constexpr int kNoSubIndex = -1;
constexpr int kFontBold = 1;
}  // namespace prop

}  // namespace mx::tk
