#pragma once
// Small pictures built in code for the picture tests: Qt writes BMP, JPEG, PNG and
// icons; GIF and PCX are written here by tiny encoders, since Qt writes neither.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace mx::tk::test {

// Pure colours the samples are painted in, easy to find again in a grabbed image.
inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kGreen = qRgb(0, 255, 0);
inline constexpr QRgb kBlue = qRgb(0, 0, 255);
inline constexpr QRgb kYellow = qRgb(255, 255, 0);

// An opaque picture, one colour per quarter (top-left, top-right, bottom-left,
// bottom-right), so that tests can see placement, scaling and orientation.
QImage QuarteredImage(int width, int height, QColor top_left, QColor top_right, QColor bottom_left,
                      QColor bottom_right);
QImage SolidImage(int width, int height, QColor colour);

// The image written by Qt in `format` ("bmp", "jpeg", "png", "ico", ...).
QByteArray QtBytes(const QImage& image, const char* format);

struct GifFrame {
    std::vector<std::uint8_t> indices;  // width * height, each below 4
    int delay_cs = 0;                   // hundredths of a second
};
// A GIF89a with a 4-colour global table; `loops` adds the NETSCAPE2.0 loop block
// (0 = without end).
QByteArray GifBytes(int width, int height, const std::vector<QRgb>& palette,
                    const std::vector<GifFrame>& frames, std::optional<int> loops);

struct PcxSpec {
    int width = 0;
    int height = 0;
    int bits = 8;  // 8 or 1; other values only for header faults
    int planes = 1;
    int encoding = 1;
    int bytes_per_line = 0;  // 0: the smallest even count
    int xmin = 0;
    int ymin = 0;
    bool palette = true;  // the 0x0C palette after the data of 8-bit pictures
};
// A PCX with run-length scan lines. `indices` holds width * height palette indices
// (0 or 1 for 1-bit pictures); `palette` up to 256 colours for 8-bit ones.
QByteArray PcxBytes(const PcxSpec& def, const std::vector<std::uint8_t>& indices,
                    const std::vector<QRgb>& palette = {});

}  // namespace mx::tk::test
