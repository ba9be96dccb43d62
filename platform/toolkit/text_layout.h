#pragma once
// Caption text as the form's controls draw it. Lines are spaced by the font's em height
// plus a small gap rather than by the font's own line height: the CJK faces reserve almost
// half an em of leading, and a two-line option caption must fit a 30-pixel control.
#include <QRect>
#include <QString>

class QPainter;

namespace mx::tk {

struct TextPlacement {
    Qt::Alignment horizontal = Qt::AlignLeft;  // AlignLeft or AlignHCenter
    Qt::Alignment vertical = Qt::AlignTop;     // AlignTop or AlignVCenter
    bool wrap = false;                         // break at word boundaries, else one line
};

// Distance between the tops of two lines for a font of this em height in pixels.
int LineStep(int em_pixels);

// Draws `text` in the painter's font and pen inside `area`, cut off at its edges (never
// elided); a one-line caption wider than `area` is first condensed to fit, down to 70 % of
// its width. Returns the rectangle the lines take, clipped to `area`.
QRect DrawCaption(QPainter& painter, const QRect& area, const QString& text,
                  const TextPlacement& placement);

}  // namespace mx::tk
