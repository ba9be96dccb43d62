/*
 * Push buttons, check boxes and radio buttons that paint themselves in two steps: the style draws
 * the bevel or indicator with the caption cleared from the style option, then DrawCaption draws
 * the caption wrapped into the remaining area. Check boxes and radio buttons share one painting
 * routine, which can align the indicator with the first line of a top-aligned caption. Both take a
 * click anywhere in the widget. Radio buttons are not auto-exclusive; a callback set by the
 * toolkit runs on each click and unchecks the window's other radio buttons.
 */
#include "toolkit/wrapping_buttons.h"

#include <QFontInfo>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <utility>

#include "toolkit/accessible_controls.h"
#include "toolkit/text_layout.h"

namespace mx::tk {

namespace {

// Draws a check box or radio button: the style's indicator with no text, then the caption
// wrapped into the contents area. The indicator follows the first line when the text
// starts at the top.
void PaintIndicatorButton(QAbstractButton* button, QStyleOptionButton option,
                          QStyle::ControlElement element, QStyle::SubElement contents_element,
                          QStyle::SubElement indicator_element, bool from_top) {
    QStylePainter painter(button);
    const QString caption = option.text;
    // The caption is kept and cleared from the option, so the style's sub-element rectangles are
    // computed for a button with no text and nothing the style draws shows the caption twice.
    option.text.clear();
    QStyle* style = button->style();
    const QRect contents = style->subElementRect(contents_element, &option, button);
    QRect indicator = style->subElementRect(indicator_element, &option, button);
    if (from_top) {
        // With a top-aligned caption the indicator is centred on a first line one font pixel size
        // high; for example em 16 and indicator 13 give top 1. The max keeps it at 0 when the
        // indicator is taller than the line.
        const int em = QFontInfo(button->font()).pixelSize();
        indicator.moveTop(std::max(0, (em - indicator.height()) / 2));
    }

    QStyleOptionButton indicator_option = option;
    indicator_option.rect = indicator;
    // Focus is marked around the caption further down, so the indicator itself is drawn without
    // it.
    indicator_option.state &= ~QStyle::State_HasFocus;
    const QStyle::PrimitiveElement primitive = element == QStyle::CE_CheckBox
                                                   ? QStyle::PE_IndicatorCheckBox
                                                   : QStyle::PE_IndicatorRadioButton;
    painter.drawPrimitive(primitive, indicator_option);

    // The caption area runs from the contents' left edge to the widget's right edge over the full
    // height, so wrapping uses all the width the widget has.
    const QRect text_rect(contents.left(), 0, button->width() - contents.left(), button->height());
    painter.setPen(button->palette().color(QPalette::WindowText));
    const QRect used =
        DrawCaption(painter, text_rect, caption,
                    {Qt::AlignLeft, from_top ? Qt::AlignTop : Qt::AlignVCenter, true});
    // DrawCaption returns the rectangle the text took; the focus frame is widened by one pixel on
    // each side and clipped to the widget, and an empty caption gets no frame.
    if (button->hasFocus() && !used.isEmpty()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(button);
        focus.rect = used.adjusted(-1, 0, 1, 0).intersected(button->rect());
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace

WrapPushButton::WrapPushButton(QWidget* parent) : QPushButton(parent) {
    InstallAccessibleControls();
    // Neither default nor auto-default, so the button never becomes a default button.
    setAutoDefault(false);
    setDefault(false);
}

void WrapPushButton::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    // The bevel and the focus mark come from the style; only the caption is ours.
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect text_rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // While pressed or checked the caption moves by the style's button shift, as the style would
    // move its own label.
    if (isDown() || isChecked()) {
        text_rect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                            style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    // The disabled colour group greys the caption when the button is disabled.
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    DrawCaption(painter, text_rect, caption, {Qt::AlignHCenter, Qt::AlignVCenter, true});
}

WrapCheckBox::WrapCheckBox(QWidget* parent) : QCheckBox(parent) {
    InstallAccessibleControls();
}

void WrapCheckBox::SetTextFromTop(bool from_top) {
    from_top_ = from_top;
    update();
}

void WrapCheckBox::paintEvent(QPaintEvent* /*event*/) {
    QStyleOptionButton option;
    initStyleOption(&option);
    PaintIndicatorButton(this, option, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents,
                         QStyle::SE_CheckBoxIndicator, from_top_);
}

// The whole widget counts as the button, so a click on any line of a wrapped caption toggles it.
bool WrapCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

WrapRadioButton::WrapRadioButton(QWidget* parent) : QRadioButton(parent) {
    InstallAccessibleControls();
    // Qt groups radio buttons per parent; the window's rule spans all its radio buttons
    // and is applied by the toolkit instead.
    setAutoExclusive(false);
}

void WrapRadioButton::SetTextFromTop(bool from_top) {
    from_top_ = from_top;
    update();
}

void WrapRadioButton::SetOnClickChecked(std::function<void(WrapRadioButton*)> action) {
    on_click_checked_ = std::move(action);
}

void WrapRadioButton::paintEvent(QPaintEvent* /*event*/) {
    QStyleOptionButton option;
    initStyleOption(&option);
    PaintIndicatorButton(this, option, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents,
                         QStyle::SE_RadioButtonIndicator, from_top_);
}

bool WrapRadioButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

// Called by Qt on each click in place of toggling; the button is checked before the window's
// callback unchecks the others.
void WrapRadioButton::nextCheckState() {
    // A click never unchecks a radio button.
    setChecked(true);
    if (on_click_checked_)
        on_click_checked_(this);
}

}  // namespace mx::tk
