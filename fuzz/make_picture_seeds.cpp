// Writes the seed corpus of fuzz_picture: one small file of each kind the picture box
// shows, made by Qt's writers and the test encoders, so no binary seed is kept in git.
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <cstdio>
#include <vector>

#include "picture_samples_test.h"

namespace {

// True only when the file opened and every byte was written; a short write counts as failure.
bool Write(const QString& dir, const char* name, const QByteArray& bytes) {
    QFile file(dir + QLatin1Char('/') + QLatin1StringView(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_seeds <directory>\n");
        return 2;
    }
    using namespace mx::tk::test;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QImage image = QuarteredImage(24, 16, Qt::red, Qt::green, Qt::blue, Qt::yellow);
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        writer.write(image);
    }
    QByteArray cursor = QtBytes(image.scaled(16, 16), "ico");
    // Byte 2 of an ICO header is the low byte of the image type, 1 for an icon; setting it to 2
    // turns the same bytes into a cursor.
    cursor[2] = '\x02';
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> bits;
    // Each of the 24*16 = 384 pixels gets the index i % 4, cycling 0, 1, 2, 3, and a bit that
    // flips every three pixels: i = 0..2 give 0, 3..5 give 1.
    for (int i = 0; i < 24 * 16; ++i) {
        indices.push_back(static_cast<std::uint8_t>(i % 4));
        bits.push_back(static_cast<std::uint8_t>(i / 3 % 2));
    }
    const std::vector<std::uint8_t> reversed(indices.rbegin(), indices.rend());
    const std::vector<QRgb> palette = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

    // Every later write runs even after an earlier one failed, since Write comes before && ok; the
    // exit status is 1 if any file failed.
    bool ok = Write(dir, "rgb.bmp", QtBytes(image, "bmp"));
    ok =
        Write(dir, "indexed.bmp", QtBytes(image.convertToFormat(QImage::Format_Indexed8), "bmp")) &&
        ok;
    ok = Write(dir, "mono.bmp", QtBytes(image.convertToFormat(QImage::Format_Mono), "bmp")) && ok;
    ok = Write(dir, "baseline.jpg", QtBytes(image, "jpeg")) && ok;
    ok = Write(dir, "progressive.jpg", progressive) && ok;
    ok = Write(dir, "icon.ico", QtBytes(image.scaled(16, 16), "ico")) && ok;
    ok = Write(dir, "cursor.cur", cursor) && ok;
    ok = Write(dir, "animated.gif",
               GifBytes(24, 16, palette, {GifFrame{indices, 5}, GifFrame{reversed, 5}}, 0)) &&
         ok;
    ok = Write(dir, "256.pcx", PcxBytes({.width = 24, .height = 16}, indices, palette)) && ok;
    ok = Write(dir, "mono.pcx", PcxBytes({.width = 24, .height = 16, .bits = 1}, bits)) && ok;
    return ok ? 0 : 1;
}
