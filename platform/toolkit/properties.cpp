// Numbered properties. A number a control's kind does not have is a type mismatch
// (fatal error 5), so a wrong number shows at once instead of doing nothing.
#include <QAbstractButton>
#include <QLineEdit>
#include <algorithm>
#include <limits>

#include "core/number_text.h"
#include "core/text_rules.h"
#include "toolkit/control_factory.h"
#include "toolkit/fonts.h"
#include "toolkit/label_widget.h"
#include "toolkit/picture_box.h"
#include "toolkit/super_button.h"
#include "toolkit/toolkit_impl.h"

namespace mx::tk {

namespace {

// Returns the integer alternative as it stands; a text value is converted through TextInteger, so
// a number passed as text is accepted wherever a number is expected.
std::int64_t AsInt(const PropValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    return TextInteger(std::get<std::string>(value));
}

// Narrows to int by clamping rather than by cast, so 5000000000 becomes 2147483647 instead of a
// wrapped value that could move a control off in the wrong direction.
int AsPixels(const PropValue& value) {
    const std::int64_t wide = AsInt(value);
    return static_cast<int>(std::clamp<std::int64_t>(wide, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Keeps only the low 24 bits, so any integer, negative ones included, ends in the range 0 to
// 0xFFFFFF; for example 0x1234567 becomes 0x234567.
std::int32_t AsColour(const PropValue& value) {
    return static_cast<std::int32_t>(AsInt(value) & 0xFFFFFF);
}

// Mirror of AsInt: a text value is returned as it stands and an integer is turned into text
// through NumberText.
std::string AsText(const PropValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return NumberText(std::get<std::int64_t>(value));
}

// Converts through QString::fromStdString, which reads the bytes as UTF-8.
QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Place, size, tag and visibility: every visual control has them.
bool SetCommon(ControlEntry& entry, int number, const PropValue& value) {
    // Returns true once a number is handled, so the caller goes to the kind-specific setters only
    // on false.
    QWidget* widget = entry.widget;
    // The tag is answered before the widget test because it lives in the entry: a timer, which has
    // no widget, still has a tag.
    if (number == prop::kTag) {
        entry.tag = AsText(value);
        return true;
    }
    // With no widget the position numbers fall through to the kind setter; for a timer they are
    // then refused and end as a type mismatch.
    if (widget == nullptr)
        return false;
    switch (number) {
        // Each coordinate is set alone by reusing the widget's current other coordinate, so
        // setting Left keeps Top, and Width keeps Height.
        case prop::kLeft:
            widget->move(AsPixels(value), widget->y());
            return true;
        case prop::kTop:
            widget->move(widget->x(), AsPixels(value));
            return true;
        case prop::kWidth:
            widget->resize(AsPixels(value), widget->height());
            return true;
        case prop::kHeight:
            widget->resize(widget->width(), AsPixels(value));
            return true;
        case prop::kVisible:
            // The flag is recorded in the spec as well as applied to the widget.
            entry.def.visible = AsInt(value) != 0;
            widget->setVisible(entry.def.visible);
            return true;
        default:
            return false;
    }
}

// The read side of SetCommon with the same order: the tag first, then nothing when there is no
// widget, then the widget's own geometry.
bool GetCommon(const ControlEntry& entry, int number, PropValue& out) {
    const QWidget* widget = entry.widget;
    if (number == prop::kTag) {
        out = entry.tag;
        return true;
    }
    if (widget == nullptr)
        return false;
    switch (number) {
        case prop::kLeft:
            out = std::int64_t{widget->x()};
            return true;
        case prop::kTop:
            out = std::int64_t{widget->y()};
            return true;
        case prop::kWidth:
            out = std::int64_t{widget->width()};
            return true;
        case prop::kHeight:
            out = std::int64_t{widget->height()};
            return true;
        case prop::kVisible:
            // isHidden reports only an explicit hide, so a control reads 1 even while its window
            // is not yet shown.
            out = std::int64_t{widget->isHidden() ? 0 : 1};
            return true;
        default:
            return false;
    }
}

bool SetLabel(ControlEntry& entry, int number, const PropValue& value) {
    // The cast relies on the caller: SetLabel is reached only from the Label case of
    // SetKindProperty.
    auto* label = static_cast<LabelWidget*>(entry.widget);
    if (number == prop::kLabelCaption) {
        entry.def.caption = AsText(value);
        label->SetCaption(Qs(entry.def.caption));
        return true;
    }
    if (number == prop::kLabelTextColour) {
        // The spec is updated before ApplyColours because ApplyColours is given the whole spec,
        // not the new value.
        entry.def.text_colour = AsColour(value);
        ApplyColours(label, entry.def);
        return true;
    }
    return false;
}

bool SetSuperButton(ControlEntry& entry, int number, int sub_index, const PropValue& value) {
    // Setters that break out of the switch share the final ApplySuperButton call, which reapplies
    // the whole spec; the caption returns early and sets the text directly.
    auto* button = static_cast<SuperButton*>(entry.widget);
    switch (number) {
        case prop::kSuperFont:
            // Of the font's sub-indices only bold is settable; any other sub-index is refused and
            // becomes a type mismatch.
            if (sub_index != prop::kFontBold)
                return false;
            entry.def.font.bold = AsInt(value) != 0;
            break;
        case prop::kSuperCaption:
            entry.def.caption = AsText(value);
            button->setText(Qs(entry.def.caption));
            return true;
        case prop::kSuperSystemColours:
            entry.def.system_colours = AsInt(value) != 0;
            break;
        case prop::kSuperTextColour:
            entry.def.text_colour = AsColour(value);
            break;
        case prop::kSuperBackColour:
            entry.def.back_colour = AsColour(value);
            break;
        default:
            return false;
    }
    ApplySuperButton(button, entry.def);
    return true;
}

bool SetKindProperty(Toolkit::Impl& impl, ControlEntry& entry, int number, int sub_index,
                     const PropValue& value) {
    // SuperButton is tested before the sub-index check because it is the only kind whose
    // properties take a sub-index.
    if (entry.def.kind == ControlKind::SuperButton) {
        return SetSuperButton(entry, number, sub_index, value);
    }
    if (sub_index != prop::kNoSubIndex)
        return false;
    switch (entry.def.kind) {
        case ControlKind::Label:
            return SetLabel(entry, number, value);
        case ControlKind::PushButton:
            if (number != prop::kButtonCaption)
                return false;
            entry.def.caption = AsText(value);
            static_cast<QAbstractButton*>(entry.widget)->setText(Qs(entry.def.caption));
            return true;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            auto* button = static_cast<QAbstractButton*>(entry.widget);
            if (number == prop::kCheckCaption) {
                entry.def.caption = AsText(value);
                button->setText(Qs(entry.def.caption));
                return true;
            }
            if (number != prop::kCheckState)
                return false;
            // setChecked raises no click: only this control changes.
            button->setChecked(AsInt(value) == 1);
            return true;
        }
        case ControlKind::PictureBox: {
            if (number != prop::kPicture)
                return false;
            auto* box = static_cast<PictureBox*>(entry.widget);
            // The picture being replaced goes first, bytes and frames, so that two large
            // pictures are never held at once; swapping with an empty text gives its
            // memory back, where assigning a short text would keep the long buffer.
            box->SetImageBytes(QByteArray());
            std::string().swap(entry.picture);
            // The text is stored as raw bytes; an integer value becomes its decimal text first.
            entry.picture = AsText(value);
            // The box decodes at once and keeps only the frames: the bytes are held here,
            // once, for as long as they are the property's value.
            box->SetImageBytes(QByteArray::fromRawData(
                entry.picture.data(), static_cast<qsizetype>(entry.picture.size())));
            return true;
        }
        case ControlKind::EditBox:
            if (number != prop::kEditText)
                return false;
            // Raises the text-changed event when the text differs, like a user edit.
            static_cast<QLineEdit*>(entry.widget)->setText(Qs(AsText(value)));
            return true;
        case ControlKind::Timer:
            if (number != prop::kTimerPeriod)
                return false;
            // SetTimerPeriod ignores a period equal to the current one, so setting the same period
            // again does not restart the count.
            impl.SetTimerPeriod(entry, AsInt(value));
            return true;
        case ControlKind::Window:
        // These kinds have no properties here: Window is served by SetWindowProperty and
        // SuperButton returned above.
        case ControlKind::SuperButton:
        case ControlKind::GroupBox:
            break;
    }
    return false;
}

bool GetKindProperty(const ControlEntry& entry, int number, PropValue& out) {
    // Answers from the stored spec where the setter keeps one; check state and edit text are read
    // from the widget, since the user changes them.
    const ControlSpec& def = entry.def;
    switch (def.kind) {
        case ControlKind::Label:
            if (number == prop::kLabelCaption)
                out = def.caption;
            else if (number == prop::kLabelTextColour)
                out = std::int64_t{def.text_colour == kDefaultColour ? 0 : def.text_colour};
            else
                return false;
            return true;
        case ControlKind::PushButton:
            if (number != prop::kButtonCaption)
                return false;
            out = def.caption;
            return true;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            if (number == prop::kCheckCaption)
                out = def.caption;
            else if (number == prop::kCheckState)
                out = std::int64_t{
                    static_cast<const QAbstractButton*>(entry.widget)->isChecked() ? 1 : 0};
            else
                return false;
            return true;
        case ControlKind::SuperButton:
            switch (number) {
                case prop::kSuperFont:
                    // Any sub-index is ignored on reading: the font property reads as the bold
                    // flag.
                    out = std::int64_t{def.font.bold ? 1 : 0};
                    return true;
                case prop::kSuperCaption:
                    out = def.caption;
                    return true;
                case prop::kSuperSystemColours:
                    out = std::int64_t{def.system_colours ? 1 : 0};
                    return true;
                case prop::kSuperTextColour:
                    out = std::int64_t{def.text_colour == kDefaultColour ? 0 : def.text_colour};
                    return true;
                case prop::kSuperBackColour:
                    out = std::int64_t{
                        def.back_colour == kDefaultColour
                            ? BgrFromColour(entry.widget->palette().color(QPalette::Button))
                            : def.back_colour};
                    return true;
                default:
                    return false;
            }
        case ControlKind::PictureBox:
            if (number != prop::kPicture)
                return false;
            out = entry.picture;
            return true;
        case ControlKind::EditBox:
            if (number != prop::kEditText)
                return false;
            out = static_cast<const QLineEdit*>(entry.widget)->text().toStdString();
            return true;
        case ControlKind::Timer:
            if (number != prop::kTimerPeriod)
                return false;
            // The last period stored by SetTimerPeriod, zero or negative included.
            out = entry.period;
            return true;
        case ControlKind::Window:
        case ControlKind::GroupBox:
            break;
    }
    return false;
}

}  // namespace

void SetControlProperty(Toolkit::Impl& impl, ControlEntry& entry, int number, int sub_index,
                        const PropValue& value) {
    // Common numbers are tried only without a sub-index, so a sub-indexed property never reaches
    // position, size, tag or visibility.
    if (sub_index == prop::kNoSubIndex && SetCommon(entry, number, value))
        return;
    // Anything neither the common nor the kind setter accepts becomes a type mismatch.
    if (!SetKindProperty(impl, entry, number, sub_index, value))
        RaiseFatal(kTypeMismatch);
}

PropValue GetControlProperty(const ControlEntry& entry, int number) {
    // Reading takes no sub-index; common numbers win over kind numbers, as when setting.
    PropValue out;
    if (GetCommon(entry, number, out) || GetKindProperty(entry, number, out))
        return out;
    RaiseFatal(kTypeMismatch);
}

void SetWindowProperty(WindowEntry& window, int number, const PropValue& value) {
    // Window geometry is given in outer size: the frame sizes are taken off on setting and added
    // back on reading.
    QWidget* top = window.widget.get();
    switch (number) {
        case prop::kLeft:
            top->move(AsPixels(value), top->y());
            return;
        case prop::kTop:
            top->move(top->x(), AsPixels(value));
            return;
        case prop::kWidth:
            // Clamped at zero, so a width below kFrameWidth sets a zero-wide client area and then
            // reads back as kFrameWidth.
            top->setFixedWidth(std::max(0, AsPixels(value) - kFrameWidth));
            return;
        case prop::kHeight:
            // The value is the outer height; the frame is not part of the widget.
            top->setFixedHeight(std::max(0, AsPixels(value) - kFrameHeight));
            return;
        case prop::kTag:
            window.tag = AsText(value);
            return;
        case prop::kVisible:
            // The flag is always stored, but reaches the widget only once the window is created
            // and while it is not closed; LoadWindow shows the window later from this flag.
            window.shown = AsInt(value) != 0;
            if (window.created && !window.closed)
                top->setVisible(window.shown);
            return;
        case prop::kWindowCaption:
            top->setWindowTitle(Qs(AsText(value)));
            return;
        default:
            RaiseFatal(kTypeMismatch);
    }
}

// Mirrors SetWindowProperty; any other number is a type mismatch here too.
PropValue GetWindowProperty(const WindowEntry& window, int number) {
    const QWidget* top = window.widget.get();
    switch (number) {
        case prop::kLeft:
            return std::int64_t{top->x()};
        case prop::kTop:
            return std::int64_t{top->y()};
        case prop::kWidth:
            return std::int64_t{top->width() + kFrameWidth};
        case prop::kHeight:
            return std::int64_t{top->height() + kFrameHeight};
        case prop::kTag:
            return window.tag;
        case prop::kVisible:
            // The stored flag, not the widget's state, so a window read before creation reports
            // what it will be shown as.
            return std::int64_t{window.shown ? 1 : 0};
        case prop::kWindowCaption:
            return top->windowTitle().toStdString();
        default:
            RaiseFatal(kTypeMismatch);
    }
}

}  // namespace mx::tk
