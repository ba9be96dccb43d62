/*
 * Draws a caption over an opaque background: each setter stores its value and schedules a repaint,
 * and paintEvent fills the rectangle, then hands the text to DrawCaption with top or centred
 * alignment chosen by the wrap flag.
 */
#include "toolkit/label_widget.h"

#include <QAccessible>
#include <QPainter>

#include "toolkit/accessible_controls.h"
#include "toolkit/text_layout.h"

namespace mx::tk {

LabelWidget::LabelWidget(QWidget* parent) : QWidget(parent) {
    InstallAccessibleControls();
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void LabelWidget::SetCaption(const QString& caption) {
    // An equal caption returns early, so setting it again neither repaints nor notifies a screen
    // reader.
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
    if (accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void LabelWidget::SetTextColour(const QColor& colour) {
    text_colour_ = colour;
    update();
}

void LabelWidget::SetBackColour(const QColor& colour) {
    back_colour_ = colour;
    update();
}

void LabelWidget::SetWraps(bool wraps) {
    wraps_ = wraps;
    update();
}

void LabelWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(),
                     back_colour_.isValid() ? back_colour_ : palette().color(QPalette::Button));
    painter.setPen(text_colour_);
    painter.setFont(font());
    DrawCaption(painter, rect(), caption_,
                {Qt::AlignLeft, wraps_ ? Qt::AlignTop : Qt::AlignVCenter, wraps_});
}

}  // namespace mx::tk
