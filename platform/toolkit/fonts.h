#pragma once
// Fonts and colours as the form states them, turned into Qt values.
#include <QColor>
#include <QFont>
#include <cstdint>

#include "toolkit/form_def.h"

namespace mx::tk {

// Named explicitly: with several CJK faces installed, fontconfig's choice depends on the
// locale, and in C.UTF-8 it picks the Japanese glyph shapes.
inline constexpr char kFontFamily[] = "Noto Sans CJK SC";
// The faces tried in turn, all drawing Simplified Chinese forms: those of the packages that
// provide a CJK font for the program (fonts-noto-cjk, fonts-wqy-zenhei, fonts-wqy-microhei,
// fonts-arphic-uming), so that the user's locale never picks a Japanese or Korean face.
inline constexpr const char* kFontFamilies[] = {kFontFamily, "WenQuanYi Zen Hei",
                                                "WenQuanYi Micro Hei", "AR PL UMing CN"};
// The "default" user-interface font: 9 pt at 96 dpi, normal weight.
constexpr int kDefaultPixelHeight = 12;

// Pixel height is the em height; never italic, underlined or struck out.
QFont MakeFont(const FontSpec& def);

// Makes every font draw its own glyph forms whatever the user's locale, which would
// otherwise turn the bank's Simplified Chinese into Japanese or Traditional forms. Call
// once, as soon as the application object exists and before any text is laid out.
void KeepFontsOwnGlyphForms();

// Colours are 0x00BBGGRR: red in the low byte.
QColor ColourFromBgr(std::int32_t bgr);
std::int32_t BgrFromColour(const QColor& colour);

// The colour, or `fallback` for kDefaultColour.
QColor ColourOr(std::int32_t bgr, const QColor& fallback);

}  // namespace mx::tk
