/*
 * Turns a ControlSpec into its Qt widget. CreateKind picks the widget class and sets what only
 * that kind has. CreateControlWidget then applies the parts common to every kind, ending with
 * visibility. ApplyColours and ApplySuperButton are also called later, after a property write, so
 * they set every colour from the spec again. Colours arrive as 0x00BBGGRR integers, with
 * kDefaultColour meaning the kind's own default.
 */
#include "toolkit/control_factory.h"

#include <QFrame>
#include <QLineEdit>
#include <limits>

#include "toolkit/fonts.h"
#include "toolkit/label_widget.h"
#include "toolkit/picture_box.h"
#include "toolkit/super_button.h"
#include "toolkit/wrapping_buttons.h"

namespace mx::tk {

namespace {

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

ColourPair PairOf(std::int32_t text, std::int32_t back) {
    // A default background becomes an invalid QColor, not a fallback colour. For example,
    // PairOf(kDefaultColour, 0x00FF0000) gives black text on blue.
    return {ColourOr(text, Qt::black), back == kDefaultColour ? QColor() : ColourFromBgr(back)};
}

// Setting a font, even an equal one, re-resolves it for the screen and notifies the widget
// and its children; most controls have theirs already from the application or the parent.
void ApplyFont(QWidget* widget, const FontSpec& def) {
    const QFont font = MakeFont(def);
    if (widget->font() != font)
        widget->setFont(font);
}

QWidget* CreateLabel(const ControlSpec& def, QWidget* parent) {
    auto* label = new LabelWidget(parent);
    label->SetCaption(Qs(def.caption));
    label->SetWraps(def.wraps);
    return label;
}

QWidget* CreateSuperButton(const ControlSpec& def, QWidget* parent) {
    auto* button = new SuperButton(def.look, parent);
    button->setText(Qs(def.caption));
    button->SetHover(PairOf(def.hover_text, def.hover_back));
    // The focus pair is set only when at least one of its two colours is given; otherwise no focus
    // pair is set here.
    if (def.focus_text != kDefaultColour || def.focus_back != kDefaultColour) {
        button->SetFocusPair(PairOf(def.focus_text, def.focus_back));
    }
    return button;
}

QWidget* CreateEditBox(const ControlSpec& def, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // QLineEdit caps text at 32767 characters by default; this lifts the cap so a long caption is
    // not cut.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFrame(true);
    edit->setText(Qs(def.caption));
    return edit;
}

QWidget* CreateGroupBox(QWidget* parent) {
    // An etched frame with no title; the sheet buttons are placed relative to its corner.
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QWidget* CreateKind(const ControlSpec& def, QWidget* parent) {
    switch (def.kind) {
        case ControlKind::Label:
            return CreateLabel(def, parent);
        case ControlKind::PushButton: {
            auto* button = new WrapPushButton(parent);
            button->setText(Qs(def.caption));
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new WrapCheckBox(parent);
            box->setText(Qs(def.caption));
            box->setChecked(def.checked);
            box->SetTextFromTop(def.text_from_top);
            return box;
        }
        case ControlKind::RadioButton: {
            auto* radio = new WrapRadioButton(parent);
            radio->setText(Qs(def.caption));
            radio->setChecked(def.checked);
            radio->SetTextFromTop(def.text_from_top);
            return radio;
        }
        case ControlKind::SuperButton:
            return CreateSuperButton(def, parent);
        case ControlKind::PictureBox:
            return new PictureBox(parent);
        case ControlKind::EditBox:
            return CreateEditBox(def, parent);
        case ControlKind::GroupBox:
            return CreateGroupBox(parent);
        case ControlKind::Window:
        // Neither the window nor the timer is a child widget, so both fall through to null.
        case ControlKind::Timer:
            break;
    }
    return nullptr;
}

}  // namespace

QWidget* CreateControlWidget(const ControlSpec& def, QWidget* parent) {
    QWidget* widget = CreateKind(def, parent);
    if (widget == nullptr)
        return nullptr;
    ApplyFont(widget, def.font);
    widget->setGeometry(def.left, def.top, def.width, def.height);
    // Only controls whose spec takes focus get Tab and click focus; the others are left out of the
    // focus chain.
    widget->setFocusPolicy(def.takes_focus ? Qt::StrongFocus : Qt::NoFocus);
    ApplyColours(widget, def);
    // For a super button this applies the font a second time; ApplyFont finds it equal and leaves
    // it alone.
    ApplySuperButton(widget, def);
    // Visibility is set last, so a visible widget first appears already sized, styled and
    // coloured.
    widget->setVisible(def.visible);
    return widget;
}

void ApplyColours(QWidget* widget, const ControlSpec& def) {
    // Labels take their colours through their own setters, not the palette; a default text colour
    // becomes black.
    if (auto* label = dynamic_cast<LabelWidget*>(widget)) {
        label->SetTextColour(ColourOr(def.text_colour, Qt::black));
        label->SetBackColour(def.back_colour == kDefaultColour ? QColor()
                                                               : ColourFromBgr(def.back_colour));
        return;
    }
    if (dynamic_cast<QCheckBox*>(widget) != nullptr ||
        dynamic_cast<QRadioButton*>(widget) != nullptr) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, ColourOr(def.text_colour, Qt::black));
        // The background is filled only when a colour is given. With kDefaultColour, the palette's
        // Window colour and the fill setting stay as they were.
        if (def.back_colour != kDefaultColour) {
            palette.setColor(QPalette::Window, ColourFromBgr(def.back_colour));
            widget->setAutoFillBackground(true);
        }
        widget->setPalette(palette);
        return;
    }
    if (dynamic_cast<QLineEdit*>(widget) != nullptr) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Text, ColourOr(def.text_colour, Qt::black));
        // Unlike the other kinds, an edit box's default background is white, set explicitly on
        // Base.
        palette.setColor(QPalette::Base, ColourOr(def.back_colour, Qt::white));
        widget->setPalette(palette);
    }
}

void ApplySuperButton(QWidget* widget, const ControlSpec& def) {
    auto* button = dynamic_cast<SuperButton*>(widget);
    if (button == nullptr)
        return;
    // The normal pair goes through PairOf, so a default back colour reaches the button as an
    // invalid QColor.
    button->SetNormal(PairOf(def.text_colour, def.back_colour));
    button->SetSystemColours(def.system_colours);
    ApplyFont(button, def.font);
}

}  // namespace mx::tk
