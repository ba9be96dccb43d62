#include "toolkit/text_layout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include "shared_toolkit.h"
#include "toolkit/fonts.h"

namespace mx::tk::testing {
namespace {

QImage Draw(const QFont& font, const QString& text) {
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    DrawCaption(painter, QRect(0, 0, 60, 40), text, {Qt::AlignLeft, Qt::AlignVCenter, false});
    return image;
}

// Captions go through the shaper: the double dash of Chinese text becomes one long dash,
// and Latin letters are kerned. Without it both would be drawn glyph by glyph.
TEST(DrawCaption, ShapesTheFormsCaptions) {
    SharedToolkit();
    for (const QString& text : {QStringLiteral("甲——乙"), QStringLiteral("AVATAR")}) {
        SCOPED_TRACE(text.toStdString());
        const QFont form_font = MakeFont({19, true});
        QFont unshaped = form_font;
        unshaped.setStyleStrategy(QFont::PreferNoShaping);
        EXPECT_FALSE(Draw(form_font, text) == Draw(unshaped, text));
    }
}

}  // namespace
}  // namespace mx::tk::testing
