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
    return {ColourOr(text, Qt::black), back == kDefaultColour ? QColor() : ColourFromBgr(back)};
}

QWidget* CreateLabel(const ControlSpec& spec, QWidget* parent) {
    auto* label = new LabelWidget(parent);
    label->SetCaption(Qs(spec.caption));
    label->SetWraps(spec.wraps);
    return label;
}

QWidget* CreateSuperButton(const ControlSpec& spec, QWidget* parent) {
    auto* button = new SuperButton(spec.look, parent);
    button->setText(Qs(spec.caption));
    button->SetHover(PairOf(spec.hover_text, spec.hover_back));
    if (spec.focus_text != kDefaultColour || spec.focus_back != kDefaultColour) {
        button->SetFocusPair(PairOf(spec.focus_text, spec.focus_back));
    }
    return button;
}

QWidget* CreateEditBox(const ControlSpec& spec, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFrame(true);
    edit->setText(Qs(spec.caption));
    return edit;
}

QWidget* CreateGroupBox(QWidget* parent) {
    // An etched frame with no title; the sheet buttons are placed relative to its corner.
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QWidget* CreateKind(const ControlSpec& spec, QWidget* parent) {
    switch (spec.kind) {
        case ControlKind::Label:
            return CreateLabel(spec, parent);
        case ControlKind::PushButton: {
            auto* button = new WrapPushButton(parent);
            button->setText(Qs(spec.caption));
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new WrapCheckBox(parent);
            box->setText(Qs(spec.caption));
            box->setChecked(spec.checked);
            box->SetTextFromTop(spec.text_from_top);
            return box;
        }
        case ControlKind::RadioButton: {
            auto* radio = new WrapRadioButton(parent);
            radio->setText(Qs(spec.caption));
            radio->setChecked(spec.checked);
            radio->SetTextFromTop(spec.text_from_top);
            return radio;
        }
        case ControlKind::SuperButton:
            return CreateSuperButton(spec, parent);
        case ControlKind::PictureBox:
            return new PictureBox(parent);
        case ControlKind::EditBox:
            return CreateEditBox(spec, parent);
        case ControlKind::GroupBox:
            return CreateGroupBox(parent);
        case ControlKind::Window:
        case ControlKind::Timer:
            break;
    }
    return nullptr;
}

}  // namespace

QWidget* CreateControlWidget(const ControlSpec& spec, QWidget* parent) {
    QWidget* widget = CreateKind(spec, parent);
    if (widget == nullptr)
        return nullptr;
    widget->setFont(MakeFont(spec.font));
    widget->setGeometry(spec.left, spec.top, spec.width, spec.height);
    widget->setFocusPolicy(spec.takes_focus ? Qt::StrongFocus : Qt::NoFocus);
    ApplyColours(widget, spec);
    ApplySuperButton(widget, spec);
    widget->setVisible(spec.visible);
    return widget;
}

void ApplyColours(QWidget* widget, const ControlSpec& spec) {
    if (auto* label = dynamic_cast<LabelWidget*>(widget)) {
        label->SetTextColour(ColourOr(spec.text_colour, Qt::black));
        label->SetBackColour(spec.back_colour == kDefaultColour ? QColor()
                                                                : ColourFromBgr(spec.back_colour));
        return;
    }
    if (dynamic_cast<QCheckBox*>(widget) != nullptr ||
        dynamic_cast<QRadioButton*>(widget) != nullptr) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, ColourOr(spec.text_colour, Qt::black));
        if (spec.back_colour != kDefaultColour) {
            palette.setColor(QPalette::Window, ColourFromBgr(spec.back_colour));
            widget->setAutoFillBackground(true);
        }
        widget->setPalette(palette);
        return;
    }
    if (dynamic_cast<QLineEdit*>(widget) != nullptr) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Text, ColourOr(spec.text_colour, Qt::black));
        palette.setColor(QPalette::Base, ColourOr(spec.back_colour, Qt::white));
        widget->setPalette(palette);
    }
}

void ApplySuperButton(QWidget* widget, const ControlSpec& spec) {
    auto* button = dynamic_cast<SuperButton*>(widget);
    if (button == nullptr)
        return;
    button->SetNormal(PairOf(spec.text_colour, spec.back_colour));
    button->SetSystemColours(spec.system_colours);
    button->setFont(MakeFont(spec.font));
}

}  // namespace mx::tk
