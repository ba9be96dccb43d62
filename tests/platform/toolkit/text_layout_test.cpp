#include "toolkit/text_layout.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextLayout>
#include <vector>

#include "shared_toolkit.h"
#include "toolkit/fonts.h"

namespace mx::tk::testing {
namespace {

using DrawFunction = QRect (*)(QPainter&, const QRect&, const QString&, const TextPlacement&);

struct Drawn {
    QImage image;
    QRect used;
};

Drawn Draw(DrawFunction draw, const FontSpec& font, const QRect& area, const QString& text,
           const TextPlacement& placement) {
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&image);
    painter.setFont(MakeFont(font));
    painter.setPen(Qt::black);
    const QRect used = draw(painter, area, text, placement);
    painter.end();
    return {image, used};
}

// Digit captions take a shorter way than the text layout; it must give the same pixels
// and the same used rectangle in every font of the form, at every place the sheet puts
// them (a held button's caption moves by one pixel), and where the digits do not fit.
TEST(DrawCaption, DigitsLookAsTheTextLayoutDrawsThem) {
    SharedToolkit();
    std::vector<QString> captions;
    for (int n = 0; n <= 120; ++n)
        captions.push_back(QString::number(n));
    captions.push_back(QStringLiteral("2024"));
    captions.push_back(QStringLiteral("0123456789"));
    const QRect areas[] = {{0, 0, 28, 24}, {1, 1, 28, 24}, {5, 3, 16, 20}, {0, 0, 56, 32}};
    const TextPlacement placements[] = {{Qt::AlignHCenter, Qt::AlignVCenter, true},
                                        {Qt::AlignLeft, Qt::AlignTop, false},
                                        {Qt::AlignLeft, Qt::AlignVCenter, true}};
    for (const int pixels : {12, 14, 16, 19}) {
        for (const bool bold : {false, true}) {
            const FontSpec font{pixels, bold};
            for (const QRect& area : areas) {
                for (const TextPlacement& placement : placements) {
                    for (const QString& caption : captions) {
                        SCOPED_TRACE(::testing::Message()
                                     << pixels << (bold ? " bold " : " ") << caption.toStdString()
                                     << " in " << area.width() << "x" << area.height() << "+"
                                     << area.x() << "+" << area.y());
                        const Drawn fast = Draw(DrawCaption, font, area, caption, placement);
                        const Drawn full =
                            Draw(DrawCaptionByLayout, font, area, caption, placement);
                        ASSERT_EQ(fast.used, full.used);
                        ASSERT_TRUE(fast.image == full.image);
                    }
                }
            }
        }
    }
}

// The glyphs, their places and the line's width, as the text layout gives them.
struct Laid {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double width = 0;
    bool operator==(const Laid&) const = default;
};

Laid LayOut(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    Laid laid;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        laid.glyphs += run.glyphIndexes();
        laid.positions += run.positions();
    }
    laid.width = line.naturalTextWidth();
    return laid;
}

const FontSpec kFormFonts[] = {{12, false}, {14, false}, {16, false}, {12, true},
                               {14, true},  {16, true},  {19, true}};

// Captions made only of the characters said to need no shaper are laid out without it.
// For each of them, alone, doubled and tripled, next to each other and next to Han
// ideographs, the shaper must give the very same glyphs and places.
TEST(DrawCaption, LeavesOutTheShaperOnlyWhereItChangesNothing) {
    SharedToolkit();
    std::vector<QChar> others;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (LaysOutUnshaped(static_cast<char16_t>(c)) && !(c >= 0x4E00 && c <= 0x9FFF))
            others.push_back(QChar(static_cast<char16_t>(c)));
    }
    ASSERT_GT(others.size(), 80u);
    const QString han =
        QStringLiteral("的一是了我不人在他有这个上们来到时大地为子中你说生国年着就");
    std::vector<QString> texts;
    for (const QChar c : others) {
        texts.push_back(QString(c));
        texts.push_back(QString(2, c));
        texts.push_back(QString(3, c));
        for (const QChar d : others)
            texts.push_back(QString(c) + d);
        for (const QChar h : han) {
            texts.push_back(QString(c) + h);
            texts.push_back(QString(h) + c);
        }
    }
    for (const QChar h : han) {
        for (const QChar k : han)
            texts.push_back(QString(h) + k);
    }
    for (const FontSpec& form_font : kFormFonts) {
        const QFont unshaped = MakeFont(form_font);
        ASSERT_TRUE(unshaped.styleStrategy() & QFont::PreferNoShaping);
        QFont shaped = unshaped;
        shaped.setStyleStrategy(QFont::PreferDefault);
        for (const QString& text : texts) {
            ASSERT_TRUE(LayOut(text, unshaped) == LayOut(text, shaped))
                << form_font.pixel_height << (form_font.bold ? " bold: " : ": ")
                << text.toStdString();
        }
    }
}

// A caption with a character the shaper changes keeps what the shaper makes of it: the
// double dash of Chinese text becomes one long dash, and Latin letters are kerned.
TEST(DrawCaption, ShapesCaptionsThatNeedIt) {
    SharedToolkit();
    const TextPlacement placement{Qt::AlignLeft, Qt::AlignVCenter, false};
    const QRect area(0, 0, 60, 40);
    for (const QString& text : {QStringLiteral("甲——乙"), QStringLiteral("AVATAR")}) {
        SCOPED_TRACE(text.toStdString());
        auto draw = [&](const QFont& font) {
            QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            DrawCaption(painter, area, text, placement);
            return image;
        };
        const QFont unshaped = MakeFont({19, true});
        QFont shaped = unshaped;
        shaped.setStyleStrategy(QFont::PreferDefault);
        EXPECT_TRUE(draw(unshaped) == draw(shaped));
        EXPECT_FALSE(LayOut(text, unshaped) == LayOut(text, shaped))
            << "the shaper no longer changes this caption: pick another";
    }
}

}  // namespace
}  // namespace mx::tk::testing
