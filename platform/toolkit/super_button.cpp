#include "toolkit/super_button.h"

#include <qdrawutil.h>

#include <QEvent>
#include <QPainter>
#include "toolkit/text_layout.h"

namespace mx::tk {

SuperButton::SuperButton(SuperLook look, QWidget* parent) : QAbstractButton(parent), look_(look) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Only the flat look reacts to the pointer; the raised look repaints on press alone.
    setAttribute(Qt::WA_Hover, look_ == SuperLook::Flat);
}

void SuperButton::SetNormal(const ColourPair& pair) {
    normal_ = pair;
    update();
}

void SuperButton::SetHover(const ColourPair& pair) {
    hover_ = pair;
    update();
}

void SuperButton::SetFocusPair(const ColourPair& pair) {
    focus_ = pair;
    update();
}

void SuperButton::SetSystemColours(bool on) {
    system_colours_ = on;
    update();
}

SuperButton::PairInUse SuperButton::CurrentPair() const {
    if (isDown() || (look_ == SuperLook::Flat && underMouse()))
        return PairInUse::Hover;
    if (hasFocus())
        return PairInUse::Focus;
    return PairInUse::Normal;
}

QSize SuperButton::sizeHint() const {
    return {28, 24};
}

bool SuperButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
            update();
            break;
        default:
            break;
    }
    return QAbstractButton::event(event);
}

ColourPair SuperButton::Resolved(PairInUse which) const {
    const QColor face = palette().color(QPalette::Button);
    ColourPair pair;
    switch (which) {
        case PairInUse::Hover:
            pair = hover_;
            break;
        case PairInUse::Focus:
            pair = focus_;
            break;
        case PairInUse::Normal:
            pair =
                system_colours_ ? ColourPair{palette().color(QPalette::ButtonText), face} : normal_;
            break;
    }
    if (!pair.back.isValid())
        pair.back = face;
    return pair;
}

void SuperButton::DrawRaisedEdge(QPainter& painter) const {
    const QRect r = rect();
    if (isDown()) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    if (hasFocus()) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        qDrawWinButton(&painter, r.adjusted(1, 1, -1, -1), palette(), false, nullptr);
        return;
    }
    qDrawWinButton(&painter, r, palette(), false, nullptr);
}

void SuperButton::DrawFlatEdge(QPainter& painter) const {
    if (isDown()) {
        qDrawShadeRect(&painter, rect(), palette(), true, 1, 0, nullptr);
    } else if (underMouse()) {
        qDrawShadeRect(&painter, rect(), palette(), false, 1, 0, nullptr);
    }
}

void SuperButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const ColourPair pair = Resolved(CurrentPair());
    painter.fillRect(rect(), pair.back);
    if (look_ == SuperLook::Raised) {
        DrawRaisedEdge(painter);
    } else {
        DrawFlatEdge(painter);
    }

    QRect text_rect = rect();
    if (isDown())
        text_rect.translate(1, 1);
    painter.setPen(pair.text);
    painter.setFont(font());
    DrawCaption(painter, text_rect, text(), {Qt::AlignHCenter, Qt::AlignVCenter, true});

    if (look_ == SuperLook::Raised && hasFocus() && !isDown()) {
        QPen dotted(pair.text, 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

}  // namespace mx::tk
