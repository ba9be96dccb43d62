/*
 * Tests DecodePcx on PCX files built by PcxBytes, some then edited byte by byte at header offsets.
 * Good files must decode to the expected width, height and one palette index per pixel, at one bit
 * or eight. Palette tests check the 256-entry trailing palette of 8-bit files and the fixed black
 * and white of 1-bit files. Bad files must fail with the matching PcxError code and a non-empty
 * message, leaving the caller's image untouched.
 */
#include "toolkit/pcx_decoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "picture_samples_test.h"

namespace mx::tk {
namespace {

using test::PcxBytes;
using test::PcxSpec;

// Views the array's bytes without copying, so the QByteArray must outlive each call that reads the
// span.
std::span<const std::uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// Writes a 16-bit header field low byte first: PutU16(b, 66, 5000) stores 0x88 then 0x13.
void PutU16(QByteArray& bytes, int at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

struct GoodCase {
    std::string name;
    QByteArray bytes;
    int width;
    int height;
    std::vector<std::uint8_t> indices;
};

std::vector<GoodCase> GoodCases() {
    // Indices from 0xC0 up must be written as runs of one, the encoder's trap.
    const std::vector<std::uint8_t> eight_bit = {0, 1, 2, 0xC0, 0xFF, 7};
    // Ten pixels need two bytes per line, so bits cross a byte boundary.
    const std::vector<std::uint8_t> one_bit = {1, 0, 1, 1, 0, 0, 0, 1, 1, 0,
                                               0, 1, 0, 0, 1, 1, 1, 0, 0, 1};
    std::vector<GoodCase> cases;
    cases.push_back(
        {"EightBitOddWidth", PcxBytes({.width = 3, .height = 2}, eight_bit), 3, 2, eight_bit});
    cases.push_back({"OneBitTenWide", PcxBytes({.width = 10, .height = 2, .bits = 1}, one_bit), 10,
                     2, one_bit});
    // xmin 40 and ymin 300 move the window; the size comes from the difference of the bounds, so
    // the image is still 3 x 2.
    cases.push_back({"WindowNotAtOrigin",
                     PcxBytes({.width = 3, .height = 2, .xmin = 40, .ymin = 300}, eight_bit), 3, 2,
                     eight_bit});
    // Nine bytes per line for three pixels: the six extra bytes of each line must be read past and
    // dropped.
    cases.push_back({"PaddedLinesIgnored",
                     PcxBytes({.width = 3, .height = 2, .bytes_per_line = 9}, eight_bit), 3, 2,
                     eight_bit});
    // One run of four covering both 2-pixel lines, as some writers produce.
    QByteArray crossing = PcxBytes({.width = 2, .height = 2}, {9, 9, 9, 9});
    // The four data bytes after the 128-byte header give way to 0xC4 0x09, a count byte with the
    // two top bits set followed by its value, here four 9s that the decoder must carry over into
    // the second line.
    crossing.remove(128, 4);
    crossing.insert(128, QByteArray("\xC4\x09", 2));
    cases.push_back({"RunAcrossLines", crossing, 2, 2, {9, 9, 9, 9}});
    // A run of zero repeats writes nothing.
    QByteArray empty_run = PcxBytes({.width = 2, .height = 1}, {5, 6});
    // 0xC0 is a run count of zero, so 0x33 must not appear among the indices.
    empty_run.insert(128, QByteArray("\xC0\x33", 2));
    cases.push_back({"EmptyRunSkipped", empty_run, 2, 1, {5, 6}});
    return cases;
}

class PcxGood : public testing::TestWithParam<GoodCase> {};

TEST_P(PcxGood, DecodesIndices) {
    const GoodCase& c = GetParam();
    PcxImage image;
    PcxFailure failure;
    ASSERT_TRUE(DecodePcx(Bytes(c.bytes), &image, &failure)) << failure.message;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.indices, c.indices);
}

INSTANTIATE_TEST_SUITE_P(Pcx, PcxGood, testing::ValuesIn(GoodCases()),
                         [](const auto& row) { return row.param.name; });

TEST(PcxPalette, EightBitTakesTheTrailingPalette) {
    const std::vector<QRgb> palette = {qRgb(1, 2, 3), qRgb(250, 128, 0), qRgb(0, 0, 255)};
    PcxImage image;
    ASSERT_TRUE(
        DecodePcx(Bytes(PcxBytes({.width = 1, .height = 1}, {0}, palette)), &image, nullptr));
    // The palette has 256 entries; those past the three given read as opaque black.
    ASSERT_EQ(image.palette.size(), 256u);
    EXPECT_EQ(image.palette[0], 0xFF010203u);
    EXPECT_EQ(image.palette[1], 0xFFFA8000u);
    EXPECT_EQ(image.palette[2], 0xFF0000FFu);
    EXPECT_EQ(image.palette[255], 0xFF000000u);
}

TEST(PcxPalette, OneBitIsBlackAndWhiteWhateverTheHeaderPalette) {
    QByteArray bytes = PcxBytes({.width = 2, .height = 1, .bits = 1}, {0, 1});
    // The header's 16-colour palette starts at offset 16; its first two colours are overwritten,
    // and the decoder must still give black for 0 and white for 1.
    bytes.replace(16, 6, QByteArray("\x10\x20\x30\x40\x50\x60", 6));
    PcxImage image;
    ASSERT_TRUE(DecodePcx(Bytes(bytes), &image, nullptr));
    EXPECT_EQ(image.palette, (std::vector<std::uint32_t>{0xFF000000u, 0xFFFFFFFFu}));
}

struct BadCase {
    std::string name;
    std::function<QByteArray()> bytes;
    PcxError code;
};

// A valid 4 x 3 eight-bit file of index 3, which most bad cases edit.
QByteArray Small8() {
    return PcxBytes({.width = 4, .height = 3}, std::vector<std::uint8_t>(12, 3));
}

std::vector<BadCase> BadCases() {
    return {
        {"Empty", [] { return QByteArray(); }, PcxError::kTooShort},
        {"HeaderCut", [] { return Small8().left(127); }, PcxError::kTooShort},
        {"NotPcx", [] { return Small8().replace(0, 1, "\x0B"); }, PcxError::kNotPcx},
        {"Uncompressed",
         [] {
             return PcxBytes({.width = 4, .height = 3, .encoding = 0},
                             std::vector<std::uint8_t>(12, 3));
         },
         PcxError::kBadEncoding},
        {"FourBits", [] { return Small8().replace(3, 1, "\x04"); }, PcxError::kUnsupportedDepth},
        {"TrueColourThreePlanes", [] { return Small8().replace(65, 1, "\x03"); },
         PcxError::kUnsupportedDepth},
        {"SixteenColourFourPlanes",
         [] {
             return PcxBytes({.width = 8, .height = 1, .bits = 1, .planes = 4},
                             std::vector<std::uint8_t>(8, 1));
         },
         PcxError::kUnsupportedDepth},
        {"XmaxBelowXmin",
         [] {
             QByteArray b = Small8();
             // xmin 10 and xmax 9 give a width of 9 - 10 + 1 = 0.
             PutU16(b, 4, 10);
             PutU16(b, 8, 9);
             return b;
         },
         PcxError::kBadSize},
        {"LineTooShortForWidth",
         [] {
             QByteArray b = Small8();
             // Three bytes per line cannot hold four 8-bit pixels.
             PutU16(b, 66, 3);
             return b;
         },
         PcxError::kBadSize},
        {"WiderThanTheLimit",
         [] {
             QByteArray b = Small8();
             PutU16(b, 8, kPcxMaxSide);  // xmax 16384 gives 16385 pixels
             // kPcxMaxSide + 2 bytes per line holds the kPcxMaxSide + 1 pixels, so only the side
             // limit can fail.
             PutU16(b, 66, kPcxMaxSide + 2);
             return b;
         },
         PcxError::kTooLarge},
        {"MorePixelsThanTheLimit",
         [] {
             QByteArray b = Small8();
             // 5000 x 5000 = 25,000,000 pixels must exceed the pixel limit, while the 4000 x 4000
             // of LargeHeaderTinyData must not.
             PutU16(b, 8, 4999);
             PutU16(b, 10, 4999);
             PutU16(b, 66, 5000);
             return b;
         },
         PcxError::kTooLarge},
        {"NoPaletteMarker",
         [] {
             return PcxBytes({.width = 4, .height = 3, .palette = false},
                             std::vector<std::uint8_t>(12, 3));
         },
         PcxError::kNoPalette},
        {"LastLineMissing",
         [] {
             // Three lines of 0xC4 0x03; the palette stays in place at the end.
             QByteArray b = Small8();
             // Removing bytes 132 and 133 leaves two lines of data before the trailing palette, so
             // the third line comes up short.
             return b.remove(128 + 4, 2);
         },
         PcxError::kShortData},
        {"RunWithoutItsValue",
         [] {
             QByteArray b =
                 PcxBytes({.width = 16, .height = 1, .bits = 1}, std::vector<std::uint8_t>(16, 1));
             // A 1-bit file has no trailing palette, so chopping one byte cuts the last data byte.
             b.chop(1);  // the line was the run 0xC2 0xFF; its value byte is gone
             return b;
         },
         PcxError::kShortData},
        {"LargeHeaderTinyData",
         [] {
             QByteArray b = Small8();
             // 4000 x 4000 passes the size checks, but Small8's few data bytes run out, so the
             // failure must be short data rather than size.
             PutU16(b, 8, 3999);
             PutU16(b, 10, 3999);
             PutU16(b, 66, 4000);
             return b;
         },
         PcxError::kShortData},
    };
}

class PcxBad : public testing::TestWithParam<BadCase> {};

TEST_P(PcxBad, FailsWithCodeAndLeavesImageAlone) {
    const BadCase& c = GetParam();
    PcxImage image;
    // A mark that a failed decode must leave as it found it.
    image.width = 77;
    PcxFailure failure;
    const QByteArray bytes = c.bytes();
    EXPECT_FALSE(DecodePcx(Bytes(bytes), &image, &failure));
    // PcxErrorName prints the name of a wrong code along with its message.
    EXPECT_EQ(failure.code, c.code) << PcxErrorName(failure.code) << ": " << failure.message;
    EXPECT_FALSE(failure.message.empty());
    EXPECT_EQ(image.width, 77);
}

INSTANTIATE_TEST_SUITE_P(Pcx, PcxBad, testing::ValuesIn(BadCases()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace mx::tk
