#include "toolkit/fonts.h"

#include <QStringList>
#include <QTextLayout>
#include <clocale>
#include <string>

namespace mx::tk {

QFont MakeFont(const FontSpec& def) {
    QFont font;
    QStringList families;
    for (const char* family : kFontFamilies)
        families.append(QString::fromLatin1(family));
    font.setFamilies(families);
    font.setPixelSize(def.pixel_height > 0 ? def.pixel_height : kDefaultPixelHeight);
    font.setWeight(def.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void KeepFontsOwnGlyphForms() {
    // Qt shapes text with HarfBuzz's default language, which HarfBuzz reads from LC_CTYPE
    // once, when text is first shaped. Under ja_JP or zh_TW that language makes the CJK
    // fonts put in Japanese or Traditional forms (the OpenType feature "locl": centred ：
    // and ，, other strokes). Shaping one character while LC_CTYPE is "C" settles it on no
    // language, so each font draws its own forms: the fonts named draw Simplified ones.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    std::setlocale(LC_CTYPE, "C");
    QTextLayout layout(QString::fromUtf8("字"), MakeFont(FontSpec{}));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::setlocale(LC_CTYPE, saved.c_str());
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
