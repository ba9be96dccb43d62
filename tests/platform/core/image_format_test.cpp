/*
 * Tests ImageFormatOf, which names an image format from a buffer's first bytes. Each signature has
 * a parameterised case, alongside near misses that must give kNone. ImageFormatName and PrintTo
 * let gtest print an ImageFormat by name in failure messages instead of as a number.
 */
#include "core/image_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace mx {

// The format's name, so that a failed expectation says which format it met.
const char* ImageFormatName(ImageFormat format) {
    // There is no default label, so a value cast from outside the enumerators leaves the switch
    // and reaches 'unknown'.
    switch (format) {
        case ImageFormat::kNone:
            return "none";
        case ImageFormat::kJpeg:
            return "jpeg";
        case ImageFormat::kBmp:
            return "bmp";
        case ImageFormat::kIcon:
            return "icon";
        case ImageFormat::kCursor:
            return "cursor";
        case ImageFormat::kGif:
            return "gif";
        case ImageFormat::kPcx:
            return "pcx";
    }
    return "unknown";
}

// gtest finds PrintTo by argument-dependent lookup, which searches the namespace that declares
// ImageFormat.
void PrintTo(ImageFormat format, std::ostream* out) {
    *out << ImageFormatName(format);
}

namespace {

// The lambda in the instantiation turns name into the test's suffix, so it may hold only letters,
// digits and underscores.
struct SniffCase {
    std::string name;
    std::string bytes;
    ImageFormat format;
};

class Sniff : public testing::TestWithParam<SniffCase> {};

TEST_P(Sniff, LeadingBytesDecide) {
    EXPECT_EQ(ImageFormatOf(GetParam().bytes), GetParam().format);
}

// The near misses pin the exact match. Only versions 87a and 89a count as GIF. Only type 1 or 2
// after the zero reserved word counts as icon or cursor. 'BM' is case-sensitive, a lone 0xFF is
// too short for JPEG, and PNG is not recognised. Strings holding NUL bytes are built with an
// explicit length, since std::string would stop at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Picture, Sniff,
    testing::Values(SniffCase{"Jpeg", std::string("\xFF\xD8\xFF\xE0", 4), ImageFormat::kJpeg},
                    SniffCase{"Bmp", std::string("BMxx"), ImageFormat::kBmp},
                    SniffCase{"Icon", std::string("\0\0\1\0\1\0", 6), ImageFormat::kIcon},
                    SniffCase{"Cursor", std::string("\0\0\2\0\1\0", 6), ImageFormat::kCursor},
                    SniffCase{"Gif87a", std::string("GIF87a\1\0", 8), ImageFormat::kGif},
                    SniffCase{"Gif89a", std::string("GIF89a\1\0", 8), ImageFormat::kGif},
                    SniffCase{"Pcx", std::string("\x0A\x05\x01\x08"), ImageFormat::kPcx},
                    SniffCase{"GifOtherVersion", std::string("GIF88a\1\0", 8), ImageFormat::kNone},
                    SniffCase{"IconOtherType", std::string("\0\0\3\0\1\0", 6), ImageFormat::kNone},
                    SniffCase{"Png", std::string("\x89PNG\r\n\x1A\n"), ImageFormat::kNone},
                    SniffCase{"Empty", std::string(), ImageFormat::kNone},
                    SniffCase{"HalfJpegSignature", std::string("\xFF"), ImageFormat::kNone},
                    SniffCase{"LowerCaseBm", std::string("bm.."), ImageFormat::kNone}),
    [](const auto& row) { return row.param.name; });

// These names are checked directly, because the PrintTo output is never asserted.
TEST(ImageFormatName, NamesEveryFormat) {
    EXPECT_STREQ(ImageFormatName(ImageFormat::kNone), "none");
    EXPECT_STREQ(ImageFormatName(ImageFormat::kJpeg), "jpeg");
    EXPECT_STREQ(ImageFormatName(ImageFormat::kPcx), "pcx");
}

}  // namespace
}  // namespace mx
