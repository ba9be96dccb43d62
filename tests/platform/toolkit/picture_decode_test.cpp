/*
 * Checks DecodePicture and the JpegIsComplete and BmpIsComplete helpers against pictures built in
 * memory, either by Qt or by the sample encoders. Good samples go through a parameterised suite
 * that checks the format, the single frame, the size and the corner colours. Bad samples go
 * through a second suite that checks the failure code and that the Picture passed in is left
 * untouched. Separate tests cover 1-bit PCX, GIF frame delays and loop counts, and the pixel limit
 * against Qt's allocation limit. Each case holds a function, so its bytes are rebuilt for every
 * test that uses it.
 */
#include "toolkit/picture_decode.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <functional>
#include <string>
#include <vector>

#include "picture_samples_test.h"

namespace mx::tk {
namespace {

using test::GifBytes;
using test::GifFrame;
using test::kBlue;
using test::kGreen;
using test::kRed;
using test::kYellow;
using test::PcxBytes;
using test::QtBytes;
using test::QuarteredImage;
using test::SolidImage;

// Red goes top left, green top right, blue bottom left and yellow bottom right. The decode checks
// rely on red and yellow sitting at opposite corners.
QImage Quartered(int width, int height) {
    return QuarteredImage(width, height, kRed, kGreen, kBlue, kYellow);
}

// Qt writes icons but not cursors, so the cursor sample is an icon with the header's type word
// patched. Byte 2 is the low byte of that little-endian word, after the two reserved bytes. The
// high byte is zero for both 1 and 2.
QByteArray CursorBytes() {
    QByteArray bytes = QtBytes(Quartered(16, 16), "ico");
    bytes[2] = '\x02';  // the resource type: 1 icon, 2 cursor
    return bytes;
}

// The progressive flag can only be set on a QImageWriter, so QtBytes cannot produce this sample.
// The writer encodes into the byte array through a QBuffer.
QByteArray ProgressiveJpeg() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(Quartered(64, 48));
    return bytes;
}

// Two 2 x 2 frames, red then blue; `loops` as for GifBytes.
QByteArray TwoFrameGif(int delay_cs, std::optional<int> loops) {
    // Each frame's indices are all 0 or all 1, which picks red or blue. GifBytes pads the rest of
    // the 4-colour table with black. Both frames share the same delay.
    return GifBytes(2, 2, {kRed, kBlue},
                    {GifFrame{{0, 0, 0, 0}, delay_cs}, GifFrame{{1, 1, 1, 1}, delay_cs}}, loops);
}

// One well-formed sample: its name becomes the test suffix, a builder gives its bytes, and the
// remaining fields give what the decoded Picture must report.
struct GoodCase {
    std::string name;
    std::function<QByteArray()> bytes;
    PictureFormat format;
    QSize size;
    bool exact_colours;  // false for JPEG, whose colours are near only
};

class DecodeGood : public testing::TestWithParam<GoodCase> {};

// Decoding must succeed, and its message is printed if it does not.
TEST_P(DecodeGood, GivesOneFrameOfThePicture) {
    const GoodCase& c = GetParam();
    Picture picture;
    PictureFailure failure;
    ASSERT_TRUE(DecodePicture(c.bytes(), &picture, &failure)) << failure.message.toStdString();
    EXPECT_EQ(picture.format, c.format);
    ASSERT_EQ(picture.frames.size(), 1u);
    const QImage& image = picture.frames[0].image;
    ASSERT_EQ(image.size(), c.size);
    // The corners tell orientation: red top left, yellow bottom right.
    const QColor top_left = image.pixelColor(0, 0);
    // For the 30 x 20 BMP the split falls at 15 and 10, so pixel (29, 19) lies in the yellow
    // quarter.
    const QColor bottom_right = image.pixelColor(c.size.width() - 1, c.size.height() - 1);
    if (c.exact_colours) {
        EXPECT_EQ(top_left.rgb(), kRed);
        EXPECT_EQ(bottom_right.rgb(), kYellow);
    } else {
        // JPEG only comes near the colours, so thresholds stand in for equality. Red is high red
        // with low green; yellow is high green with low blue.
        EXPECT_GT(top_left.red(), 200);
        EXPECT_LT(top_left.green(), 60);
        EXPECT_GT(bottom_right.green(), 200);
        EXPECT_LT(bottom_right.blue(), 60);
    }
}

// Gives palette indices in QuarteredImage's layout: 0 top left, 1 top right, 2 bottom left, 3
// bottom right, split at width / 2 and height / 2. For 5 x 4, row 0 is 0,0,1,1,1 and row 3 is
// 2,2,3,3,3.
std::vector<std::uint8_t> QuarterIndices(int width, int height) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            indices.push_back(
                static_cast<std::uint8_t>((y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)));
        }
    }
    return indices;
}

// The last lambda names each test from GoodCase::name, for example
// Picture/DecodeGood.GivesOneFrameOfThePicture/Bmp.
INSTANTIATE_TEST_SUITE_P(
    Picture, DecodeGood,
    testing::Values(GoodCase{"Bmp", [] { return QtBytes(Quartered(30, 20), "bmp"); },
                             PictureFormat::kBmp, QSize(30, 20), true},
                    GoodCase{"Jpeg", [] { return QtBytes(Quartered(64, 48), "jpeg"); },
                             PictureFormat::kJpeg, QSize(64, 48), false},
                    GoodCase{"ProgressiveJpeg", ProgressiveJpeg, PictureFormat::kJpeg,
                             QSize(64, 48), false},
                    GoodCase{"Icon", [] { return QtBytes(Quartered(32, 32), "ico"); },
                             PictureFormat::kIcon, QSize(32, 32), true},
                    GoodCase{"Cursor", CursorBytes, PictureFormat::kCursor, QSize(16, 16), true},
                    GoodCase{"SingleFrameGif",
                             [] {
                                 // The palette order matches the index layout, so index 0 is red
                                 // in the top-left corner and index 3 is yellow in the
                                 // bottom-right one.
                                 return GifBytes(4, 2, {kRed, kGreen, kBlue, kYellow},
                                                 {GifFrame{QuarterIndices(4, 2), 0}}, std::nullopt);
                             },
                             PictureFormat::kGif, QSize(4, 2), true},
                    GoodCase{"Pcx8Bit",
                             [] {
                                 // The PcxSpec defaults give 8 bits, one plane and run-length
                                 // lines, followed by the trailing 256-colour palette.
                                 return PcxBytes({.width = 5, .height = 4}, QuarterIndices(5, 4),
                                                 {kRed, kGreen, kBlue, kYellow});
                             },
                             PictureFormat::kPcx, QSize(5, 4), true}),
    [](const auto& row) { return row.param.name; });

// Nine 1-bit pixels need (9 + 7) / 8 = 2 bytes per line, so the last pixel sits in the second
// byte. Index 0 must come out black and index 1 white. The failure pointer is passed as nullptr
// here.
TEST(DecodePcx, OneBitIsBlackOnWhite) {
    Picture picture;
    ASSERT_TRUE(
        DecodePicture(PcxBytes({.width = 9, .height = 1, .bits = 1}, {0, 1, 1, 1, 1, 1, 1, 1, 0}),
                      &picture, nullptr));
    const QImage& image = picture.frames.at(0).image;
    ASSERT_EQ(image.size(), QSize(9, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(8, 0), qRgb(0, 0, 0));
}

// A delay of 3 hundredths becomes 30 ms. A loop block of 0, meaning without end, must be reported
// as a loop_count of -1. Pixel (1, 1) lies inside both 2 x 2 frames.
TEST(DecodeGif, AnimationKeepsEveryFrameWithItsDelay) {
    Picture picture;
    ASSERT_TRUE(DecodePicture(TwoFrameGif(3, 0), &picture, nullptr));
    ASSERT_EQ(picture.frames.size(), 2u);
    EXPECT_EQ(picture.frames[0].image.pixel(1, 1), kRed);
    EXPECT_EQ(picture.frames[1].image.pixel(1, 1), kBlue);
    EXPECT_EQ(picture.frames[0].delay_ms, 30);
    EXPECT_EQ(picture.frames[1].delay_ms, 30);
    EXPECT_EQ(picture.loop_count, -1);
}

// A delay of 1 hundredth, which is 10 ms, must come back as kPictureDefaultDelayMs instead.
TEST(DecodeGif, ShortDelaysBecomeTheDefault) {
    Picture picture;
    ASSERT_TRUE(DecodePicture(TwoFrameGif(1, 0), &picture, nullptr));
    EXPECT_EQ(picture.frames.at(0).delay_ms, kPictureDefaultDelayMs);
}

// With no loop block, loop_count is 0. With a block of 2, it is 2. The same Picture is decoded
// into twice, so the second decode must replace the first value.
TEST(DecodeGif, WithoutLoopBlockPlaysOnce) {
    Picture picture;
    ASSERT_TRUE(DecodePicture(TwoFrameGif(3, std::nullopt), &picture, nullptr));
    EXPECT_EQ(picture.loop_count, 0);
    ASSERT_TRUE(DecodePicture(TwoFrameGif(3, 2), &picture, nullptr));
    EXPECT_EQ(picture.loop_count, 2);
}

// One malformed sample and the failure code expected for it.
struct BadCase {
    std::string name;
    std::function<QByteArray()> bytes;
    PictureError code;  // kNone: any failure will do
};

class DecodeBad : public testing::TestWithParam<BadCase> {};

// The Picture is given loop_count 7 and no frames beforehand, so any write by a failing
// DecodePicture would show.
TEST_P(DecodeBad, FailsAndLeavesPictureAlone) {
    const BadCase& c = GetParam();
    Picture picture;
    picture.loop_count = 7;
    PictureFailure failure;
    EXPECT_FALSE(DecodePicture(c.bytes(), &picture, &failure));
    if (c.code != PictureError::kNone) {
        EXPECT_EQ(failure.code, c.code) << failure.message.toStdString();
    }
    EXPECT_EQ(picture.loop_count, 7);
    EXPECT_TRUE(picture.frames.empty());
}

// Keeps the leading fraction `kept` of the bytes, rounded down. For example, 0.6 of 1000 bytes
// keeps 600.
QByteArray Cut(const QByteArray& bytes, double kept) {
    return bytes.left(static_cast<qsizetype>(static_cast<double>(bytes.size()) * kept));
}

// Each test is named from BadCase::name. The GIF, BMP and JPEG cuts fall at different points:
// mid-data, just the last byte, or with only the header left.
INSTANTIATE_TEST_SUITE_P(
    Picture, DecodeBad,
    testing::Values(
        BadCase{"ZeroBytes", [] { return QByteArray(); }, PictureError::kUnknownFormat},
        // Qt reads these, but they are not formats the box shows.
        BadCase{"Png", [] { return QtBytes(Quartered(8, 8), "png"); },
                PictureError::kUnknownFormat},
        BadCase{"Xpm", [] { return QtBytes(Quartered(8, 8), "xpm"); },
                PictureError::kUnknownFormat},
        BadCase{"Text", [] { return QByteArray("hello"); }, PictureError::kUnknownFormat},
        // A BMP signature decides the reader, so a JPEG behind it is not looked for.
        BadCase{"JpegBehindBmpSignature",
                [] { return QtBytes(Quartered(8, 8), "jpeg").replace(0, 2, "BM"); },
                PictureError::kNone},
        BadCase{"BmpBehindJpegSignature",
                [] { return QtBytes(Quartered(8, 8), "bmp").replace(0, 2, "\xFF\xD8"); },
                PictureError::kNone},
        BadCase{"BmpCut", [] { return Cut(QtBytes(Quartered(40, 30), "bmp"), 0.6); },
                PictureError::kTruncated},
        BadCase{"BmpLastByteCut", [] { return QtBytes(Quartered(40, 30), "bmp").chopped(1); },
                PictureError::kTruncated},
        BadCase{"JpegCut", [] { return Cut(QtBytes(Quartered(200, 150), "jpeg"), 0.6); },
                PictureError::kTruncated},
        BadCase{"JpegHeaderOnly", [] { return Cut(QtBytes(Quartered(200, 150), "jpeg"), 0.05); },
                PictureError::kTruncated},
        BadCase{"IconCut", [] { return Cut(QtBytes(Quartered(32, 32), "ico"), 0.6); },
                PictureError::kUnreadable},
        // Qt would read the first frame alone; cut between frames or just the trailer
        // missing, the data is still a cut-off file.
        BadCase{"GifCutInSecondFrame", [] { return TwoFrameGif(3, 0).chopped(12); },
                PictureError::kTruncated},
        BadCase{"GifTrailerMissing", [] { return TwoFrameGif(3, 0).chopped(1); },
                PictureError::kTruncated},
        BadCase{"GifBadFrameData",
                [] {
                    // From the end of this GIF come the trailer, the zero block terminator, and
                    // before them the second frame's three packed code bytes. That places size - 5
                    // on the first of those code bytes.
                    QByteArray bytes = TwoFrameGif(3, 0);
                    bytes[bytes.size() - 5] = '\xFF';  // an LZW code beyond the dictionary
                    return bytes;
                },
                PictureError::kUnreadable},
        BadCase{"GifSignatureOnly", [] { return QByteArray("GIF89a"); }, PictureError::kTruncated},
        BadCase{"PcxBadHeader",
                [] {
                    // The header gives encoding 0, while PcxBytes still writes the scan lines
                    // run-length coded.
                    return PcxBytes({.width = 4, .height = 2, .encoding = 0},
                                    std::vector<std::uint8_t>(8, 1));
                },
                PictureError::kUnreadable},
        BadCase{"PcxShortData",
                [] {
                    // At 4 x 2 and 1 bit, each line is 2 bytes: 0xF0 then 0x00. 0xF0 is at least
                    // 0xC0, so it is coded as 0xC1 0xF0, giving 3 bytes per line and 6 in all.
                    // Chopping one leaves the last line short.
                    return PcxBytes({.width = 4, .height = 2, .bits = 1},
                                    std::vector<std::uint8_t>(8, 1))
                        .chopped(1);
                },
                PictureError::kTruncated}),
    [](const auto& row) { return row.param.name; });

// The decoders' own limits come first: Qt's reader would refuse a picture only past its
// allocation limit, which the largest picture allowed stays inside.
TEST(PictureLimits, TheLargestPictureFitsQtsAllocationLimit) {
    // The largest allowed picture needs four bytes per pixel. Qt's allocation limit is in
    // megabytes, hence the shift by 20. A limit of 0 disables Qt's check, so the comparison is
    // skipped.
    const qint64 largest_bytes = kPictureMaxPixels * 4;  // 32-bit pixels
    const int limit_mb = QImageReader::allocationLimit();
    if (limit_mb > 0) {
        EXPECT_LE(largest_bytes, qint64{limit_mb} << 20);
    }
}

// Both the baseline and the progressive sample must count as complete, even with bytes after the
// end. Losing 1 to 4 bytes off the end, or half the file, must make them incomplete. SCOPED_TRACE
// tags each failure with its cut.
TEST(JpegIsComplete, NeedsTheEndMarkerAfterTheLastScan) {
    for (const QByteArray& whole : {QtBytes(Quartered(64, 48), "jpeg"), ProgressiveJpeg()}) {
        EXPECT_TRUE(JpegIsComplete(whole));
        EXPECT_TRUE(JpegIsComplete(whole + QByteArray("trailing bytes after the end")));
        for (qsizetype cut = 1; cut <= 4; ++cut) {
            SCOPED_TRACE(cut);
            EXPECT_FALSE(JpegIsComplete(whole.chopped(cut)));
        }
        EXPECT_FALSE(JpegIsComplete(whole.left(whole.size() / 2)));
    }
}

// Depths of 32, 8 and 1 bits at the odd width 13 each need padded rows. Losing a single byte must
// already count as incomplete.
TEST(BmpIsComplete, CountsTheRowsOfEachDepth) {
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_Indexed8, QImage::Format_Mono}) {
        SCOPED_TRACE(static_cast<int>(format));
        const QByteArray whole = QtBytes(Quartered(13, 7).convertToFormat(format), "bmp");
        EXPECT_TRUE(BmpIsComplete(whole));
        EXPECT_FALSE(BmpIsComplete(whole.chopped(1)));
    }
}

// These header values describe far more pixel rows than the few bytes present, so BmpIsComplete
// must report the data short. It must still do so when the pixel-data offset also points past the
// end.
TEST(BmpIsComplete, HugeHeaderSizesAreShortNotOverflowing) {
    QByteArray bytes = QtBytes(Quartered(4, 4), "bmp");
    bytes.replace(18, 8, QByteArray("\xFF\xFF\xFF\x7F\x01\x00\x00\x80", 8));  // 2^31-1 x -2^31
    bytes.replace(28, 2, QByteArray("\xFF\xFF", 2));                          // 65535 bits
    EXPECT_FALSE(BmpIsComplete(bytes));
    bytes.replace(10, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));  // pixels past the end
    EXPECT_FALSE(BmpIsComplete(bytes));
}

}  // namespace
}  // namespace mx::tk
