#include "toolkit/text_layout.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace mx::tk {

namespace {

// CJK faces place the ideographic em box from 0.12 em below the baseline to 0.88 em
// above it.
constexpr double kEmAboveBaseline = 0.88;

int EmPixels(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// A one-line caption whose ink passes the right edge (the countdown's "-35:-45" in its 56
// pixels, from ten minutes past the deadline on) is drawn condensed just enough to fit
// rather than cut off, down to this share of its width; what is wider still is cut off.
constexpr int kLeastStretch = 70;

QFont FittingFont(const QFont& font, const QString& text, int width) {
    const double right = QFontMetricsF(font).tightBoundingRect(text).right();
    if (right <= width)
        return font;
    QFont condensed = font;
    condensed.setStretch(
        std::max(kLeastStretch, static_cast<int>(std::floor(100.0 * width / right))));
    return condensed;
}

int BaselineOffset(int em) {
    return static_cast<int>(std::lround(kEmAboveBaseline * em));
}

// The left edge of a line of this width.
double LineLeft(const QRect& area, double width, const TextPlacement& placement) {
    double left = area.left();
    if (placement.horizontal == Qt::AlignHCenter)
        left += std::floor((area.width() - width) / 2.0);
    return left;
}

// The top of the first of `count` lines.
int BlockTop(const QRect& area, int em, int count, const TextPlacement& placement) {
    const int block = em + (count - 1) * LineStep(em);
    int top = area.top();
    if (placement.vertical == Qt::AlignVCenter)
        top += (area.height() - block) / 2;
    return top;
}

}  // namespace

int LineStep(int em_pixels) {
    return em_pixels + std::max(2, em_pixels / 6);
}

QRect DrawCaption(QPainter& painter, const QRect& area, const QString& text,
                  const TextPlacement& placement) {
    if (text.isEmpty() || area.isEmpty())
        return {};
    // Explicit line ends break lines only where lines may break at all.
    QString shaped = text;
    shaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shaped.replace(QChar('\n'), placement.wrap ? QChar(QChar::LineSeparator) : QChar(' '));
    const QFont font =
        placement.wrap ? painter.font() : FittingFont(painter.font(), shaped, area.width());
    const int em = EmPixels(font);

    QTextLayout layout(shaped, font, painter.device());
    // Keeps the glyphs shaped for line breaking; otherwise endLayout() drops them and
    // draw() shapes the whole caption again.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(placement.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    std::vector<QTextLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        lines.push_back(line);
    }
    layout.endLayout();

    const int count = static_cast<int>(lines.size());
    const int step = LineStep(em);
    const int top = BlockTop(area, em, count, placement);
    const int baseline_offset = BaselineOffset(em);

    QRect used;
    for (int i = 0; i < count; ++i) {
        QTextLine& line = lines[static_cast<std::size_t>(i)];
        const double width = line.naturalTextWidth();
        const double left = LineLeft(area, width, placement);
        const int baseline = top + i * step + baseline_offset;
        line.setPosition(QPointF(left, baseline - line.ascent()));
        used |= QRect(static_cast<int>(std::floor(left)), top + i * step,
                      static_cast<int>(std::ceil(width)), em);
    }
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    layout.draw(&painter, QPointF(0, 0));
    painter.restore();
    return used.intersected(area);
}

}  // namespace mx::tk
