#include "toolkit/fonts.h"

namespace mx::tk {

QFont MakeFont(const FontSpec& def) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(def.pixel_height > 0 ? def.pixel_height : kDefaultPixelHeight);
    font.setWeight(def.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QColor ColourFromBgr(std::int32_t bgr) {
    const auto value = static_cast<std::uint32_t>(bgr);
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

std::int32_t BgrFromColour(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rgb.red()) |
                                     (static_cast<std::uint32_t>(rgb.green()) << 8) |
                                     (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

QColor ColourOr(std::int32_t bgr, const QColor& fallback) {
    return bgr == kDefaultColour ? fallback : ColourFromBgr(bgr);
}

}  // namespace mx::tk
