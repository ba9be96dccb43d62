#include "toolkit/text_layout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>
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

}  // namespace
}  // namespace mx::tk::testing
