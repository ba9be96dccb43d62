#include "toolkit/text_layout.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace mx::tk {

namespace {

// CJK faces place the ideographic em box from 0.12 em below the baseline to 0.88 em
// above it.
constexpr double kEmAboveBaseline = 0.88;

int EmPixels(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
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

bool AllDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The short way for digits on one line; nullopt when the text is not that.
std::optional<QRect> DrawDigits(QPainter& painter, const QRect& area, const QString& text,
                                const TextPlacement& placement) {
    if (!AllDigits(text))
        return std::nullopt;
    const QRawFont raw = QRawFont::fromFont(painter.font());
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0))
        return std::nullopt;  // a digit the face lacks: the layout finds another face
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    double width = 0;
    for (const QPointF& advance : advances) {
        positions.append(QPointF(width, 0));
        width += advance.x();
    }
    // As the layout measures a line: ink that reaches past the last advance counts.
    width += std::max(0.0, -QFontMetricsF(painter.font()).rightBearing(text.back()));
    if (width > area.width())
        return std::nullopt;  // it would wrap or be cut: the layout decides how

    const int em = EmPixels(painter.font());
    const int top = BlockTop(area, em, 1, placement);
    const double left = LineLeft(area, width, placement);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.drawGlyphRun(QPointF(left, top + BaselineOffset(em)), run);
    painter.restore();
    return QRect(static_cast<int>(std::floor(left)), top, static_cast<int>(std::ceil(width)), em)
        .intersected(area);
}

}  // namespace

// Characters the form's font lays out the same with the shaper as without: Han
// ideographs, digits, and the CJK and full-width punctuation. Others it changes: it joins
// "——" into one long dash and kerns Latin letters. A caption made only of these is laid
// out without the shaper, which would otherwise build its tables for each face at start-up;
// the tests hold this list to what the shaper does.
bool LaysOutUnshaped(char16_t c) {
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= u'0' && c <= u'9') || c == u' ')
        return true;
    if ((c >= 0x3000 && c <= 0x3017) || (c >= 0x3019 && c <= 0x301F))
        return true;  // CJK symbols and punctuation
    if ((c >= 0xFF01 && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF3E) || c == 0xFF40 ||
        (c >= 0xFF5B && c <= 0xFF65) || (c >= 0xFFE0 && c <= 0xFFE2) ||
        (c >= 0xFFE4 && c <= 0xFFE6))
        return true;  // full-width forms
    switch (c) {
        case 0x00B7:  // ·
        case 0x00D7:  // ×
        case 0x00F7:  // ÷
        case 0x2018:  // ‘
        case 0x2019:  // ’
        case 0x201C:  // “
        case 0x201D:  // ”
        case 0x2022:  // •
        case 0x2028:  // the line separator that stands for a line end
        case 0x203B:  // ※
            return true;
        default:
            return false;
    }
}

int LineStep(int em_pixels) {
    return em_pixels + std::max(2, em_pixels / 6);
}

QRect DrawCaption(QPainter& painter, const QRect& area, const QString& text,
                  const TextPlacement& placement) {
    if (text.isEmpty() || area.isEmpty())
        return {};
    if (const std::optional<QRect> used = DrawDigits(painter, area, text, placement))
        return *used;
    return DrawCaptionByLayout(painter, area, text, placement);
}

QRect DrawCaptionByLayout(QPainter& painter, const QRect& area, const QString& text,
                          const TextPlacement& placement) {
    if (text.isEmpty() || area.isEmpty())
        return {};
    QFont font = painter.font();
    // Explicit line ends break lines only where lines may break at all.
    QString shaped = text;
    shaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shaped.replace(QChar('\n'), placement.wrap ? QChar(QChar::LineSeparator) : QChar(' '));
    const int em = EmPixels(font);
    if (!std::all_of(shaped.begin(), shaped.end(),
                     [](QChar c) { return LaysOutUnshaped(c.unicode()); })) {
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping));
    }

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
