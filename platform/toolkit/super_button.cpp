/*
 * Paints the toolkit's colourable button entirely by itself. Each paint picks a colour pair from
 * the button state through CurrentPair, resolves it against the palette in Resolved, fills the
 * whole rectangle with its back colour, draws a raised or flat edge by look, then the caption
 * through DrawCaption, shifted one pixel while pressed, and for the raised look a dotted focus
 * rectangle. The setters only store a pair or flag and ask for a repaint. Hover enter and leave
 * events also repaint, since both the chosen pair and the flat edge depend on whether the pointer
 * is over the button.
 */
#include "toolkit/super_button.h"

#include <qdrawutil.h>

#include <QEvent>
#include <QPainter>

#include "toolkit/accessible_controls.h"
#include "toolkit/text_layout.h"

namespace mx::tk {

namespace {

// The raised button edge in qDrawWinButton's pixels (light and midlight lines top and
// left, shadow and dark lines bottom and right), drawn as filled one-pixel rectangles;
// the sheet holds a hundred of these and filling is far cheaper than stroking polylines.
void DrawRaisedWinEdge(QPainter& painter, const QRect& r, const QPalette& palette) {
    const int x = r.x();
    const int y = r.y();
    const int w = r.width();
    const int h = r.height();
    // Below two pixels in either direction nothing is drawn, since the outer lines alone need one
    // pixel on each side.
    if (w < 2 || h < 2)
        return;
    const QColor light = palette.color(QPalette::Light);
    painter.fillRect(x, y, 1, h - 1, light);
    // For a 10 by 10 rectangle at the origin, light covers column 0 rows 0 to 8 and row 0 columns
    // 0 to 8, while shadow covers all of row 9 and column 9, overlapping the light's last pixels.
    painter.fillRect(x, y, w - 1, 1, light);
    const QColor shadow = palette.color(QPalette::Shadow);
    painter.fillRect(x, y + h - 1, w, 1, shadow);
    painter.fillRect(x + w - 1, y, 1, h, shadow);
    // The inner face and dark lines need a rectangle wider and taller than four pixels; smaller
    // buttons get the outer lines only.
    if (w > 4 && h > 4) {
        const QColor face = palette.color(QPalette::Button);
        painter.fillRect(x + 1, y + 1, 1, h - 3, face);
        painter.fillRect(x + 1, y + 1, w - 3, 1, face);
        const QColor dark = palette.color(QPalette::Dark);
        painter.fillRect(x + 1, y + h - 2, w - 2, 1, dark);
        painter.fillRect(x + w - 2, y + 1, 1, h - 2, dark);
    }
}

}  // namespace

SuperButton::SuperButton(SuperLook look, QWidget* parent) : QAbstractButton(parent), look_(look) {
    InstallAccessibleControls();
    // paintEvent fills the whole rectangle first, so Qt need not clear the background before each
    // paint.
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
    // Pressing uses the hover pair in both looks; only the flat look also uses it for the pointer
    // alone.
    if (isDown() || (look_ == SuperLook::Flat && underMouse()))
        return PairInUse::Hover;
    if (hasFocus())
        return PairInUse::Focus;
    return PairInUse::Normal;
}

QSize SuperButton::sizeHint() const {
    // A fixed preferred size, whatever the caption.
    return {28, 24};
}

bool SuperButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
            // Hover events arrive only when WA_Hover is on, that is for the flat look.
            update();
            break;
        default:
            break;
    }
    // The event is always passed on, so QAbstractButton still handles presses, clicks and focus.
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
    // An invalid back colour, the ColourPair default, means the palette's button face.
    if (!pair.back.isValid())
        pair.back = face;
    return pair;
}

void SuperButton::DrawRaisedEdge(QPainter& painter) const {
    const QRect r = rect();
    // Pressed: a single dark outline replaces the 3D edge.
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
        // Focused: a black outline, with the 3D edge drawn one pixel inside it.
        DrawRaisedWinEdge(painter, r.adjusted(1, 1, -1, -1), palette());
        return;
    }
    DrawRaisedWinEdge(painter, r, palette());
}

void SuperButton::DrawFlatEdge(QPainter& painter) const {
    if (isDown()) {
        // Pressed draws a sunken one-pixel shade, hovering a raised one; otherwise the flat look
        // shows no edge at all.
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
    // The caption is centred both ways and wraps at word boundaries.
    DrawCaption(painter, text_rect, text(), {Qt::AlignHCenter, Qt::AlignVCenter, true});

    // The dotted focus rectangle, inset three pixels, is drawn only for the raised look and not
    // while pressed.
    if (look_ == SuperLook::Raised && hasFocus() && !isDown()) {
        QPen dotted(pair.text, 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

}  // namespace mx::tk
