/*
 * Tests the guards that keep oversized pictures from being loaded. DeclaredImageSize reads width
 * and height from a JPEG, BMP, GIF, icon, cursor or PCX header in a stream. WithinPictureLimits
 * checks a size against the side and pixel caps, and CheckPictureFile puts a file-size check
 * before the header check. The helpers build minimal headers byte by byte, and CountingBuffer
 * shows how little of a stream a check reads. The last fixture writes real, mostly sparse files
 * and checks that ReadPictureBytes returns nothing for a picture that fails either limit.
 */
#include "core/picture_limits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>

#include "core/picture_path.h"
#include "support/temp_dir.h"

namespace mx {
namespace {

namespace fs = std::filesystem;

// Le16 and Le32 write the little-endian fields of BMP, GIF, icon and PCX headers; Be16 and Be32
// write the big-endian fields of JPEG and PNG. Each keeps only the low 16 or 32 bits, so a
// negative width cast to uint32 keeps its two's complement bytes.
std::string Le16(std::uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}
std::string Le32(std::uint32_t value) {
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}
std::string Be16(std::uint32_t value) {
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}
std::string Be32(std::uint32_t value) {
    return Be16(value >> 16) + Be16(value & 0xFFFF);
}

// A JPEG segment: marker, length (counting itself), body.
std::string Segment(unsigned char marker, const std::string& body) {
    // The length field counts its own two bytes but not the marker, so a 6-byte FrameBody gives
    // length 8.
    return std::string("\xFF", 1) + static_cast<char>(marker) +
           Be16(static_cast<std::uint32_t>(body.size() + 2)) + body;
}
// Sample precision 8, then height before width, both big-endian, then a component count, with no
// per-component entries after it.
std::string FrameBody(std::uint32_t width, std::uint32_t height) {
    return std::string("\x08", 1) + Be16(height) + Be16(width) + std::string("\x03", 1);
}
const std::string kJpegStart("\xFF\xD8", 2);

// 54 bytes: 'BM', 12 zero bytes, an info header length of 40, signed width and height, then 28
// zero bytes. A negative height gives the bmp_top_down case.
std::string BmpHeader(std::int32_t width, std::int32_t height) {
    return "BM" + std::string(12, '\0') + Le32(40) + Le32(static_cast<std::uint32_t>(width)) +
           Le32(static_cast<std::uint32_t>(height)) + std::string(28, '\0');
}
// One directory entry: reserved 0, the kind, count 1, then the entry's width and height bytes, ten
// zero bytes and the data offset. That is 6 + 16 = 22 bytes, which is why the tests pass 22 as
// data_at.
std::string IconDirectory(char kind, unsigned char width, unsigned char height,
                          std::uint32_t data_at) {
    return std::string("\0\0", 2) + kind + std::string("\0\1\0", 3) + static_cast<char>(width) +
           static_cast<char>(height) + std::string(10, '\0') + Le32(data_at);
}
// PNG signature, the IHDR length 13 and type, then big-endian width and height; the chunk's other
// fields and CRC do not follow.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1A\n", 8) + Be32(13) + "IHDR" + Be32(width) + Be32(height);
}
// The tests treat the window as inclusive, so (10,20)-(109,69) gives 100 by 50. The 116 zero bytes
// pad the header to 128 bytes.
std::string PcxHeader(std::uint32_t xmin, std::uint32_t ymin, std::uint32_t xmax,
                      std::uint32_t ymax) {
    return std::string("\x0A\x05\x01\x08", 4) + Le16(xmin) + Le16(ymin) + Le16(xmax) + Le16(ymax) +
           std::string(116, '\0');
}

struct SizeCase {
    const char* name;
    std::string bytes;
    std::optional<ImageSize> size;
};

class DeclaredSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DeclaredSize, ReadFromTheHeader) {
    std::istringstream in(GetParam().bytes);
    const std::optional<ImageSize> size = DeclaredImageSize(in);
    // Presence is asserted first, so the optionals below are dereferenced only when both hold a
    // value.
    ASSERT_EQ(size.has_value(), GetParam().size.has_value());
    if (size) {
        EXPECT_EQ(size->width, GetParam().size->width);
        EXPECT_EQ(size->height, GetParam().size->height);
    }
}

// A 40000-byte APP1 of 0xFF bytes must be passed over whole, fill bytes before a marker are
// skipped, and a scan segment before any frame gives no size. BMP height is taken as its absolute
// value. An icon whose data at offset 22 is PNG takes its size from the PNG header, not from the
// directory's zero bytes. A PCX window with xmax below xmin gives no size.
INSTANTIATE_TEST_SUITE_P(
    Formats, DeclaredSize,
    ::testing::Values(
        SizeCase{"jpeg_baseline", kJpegStart + Segment(0xC0, FrameBody(640, 480)),
                 ImageSize{640, 480}},
        SizeCase{"jpeg_after_application_segments",
                 kJpegStart + Segment(0xE0, "JFIF" + std::string(10, 'x')) +
                     Segment(0xE1, std::string(40000, '\xFF')) +
                     Segment(0xDB, std::string(65, 'q')) + Segment(0xC4, std::string(30, 'h')) +
                     Segment(0xC2, FrameBody(30000, 20000)),
                 ImageSize{30000, 20000}},
        SizeCase{"jpeg_fill_bytes_before_a_marker",
                 kJpegStart + "\xFF\xFF" + Segment(0xC1, FrameBody(3, 4)), ImageSize{3, 4}},
        SizeCase{"jpeg_scan_before_frame",
                 kJpegStart + Segment(0xDA, "xx") + Segment(0xC0, FrameBody(9, 9)), std::nullopt},
        SizeCase{"jpeg_cut_in_frame_header",
                 kJpegStart + Segment(0xC0, FrameBody(640, 480)).substr(0, 6), std::nullopt},
        SizeCase{"bmp", BmpHeader(800, 600), ImageSize{800, 600}},
        SizeCase{"bmp_top_down", BmpHeader(800, -600), ImageSize{800, 600}},
        SizeCase{"bmp_core_header",
                 "BM" + std::string(12, '\0') + Le32(12) + Le16(70) + Le16(50) + Le16(1) + Le16(24),
                 ImageSize{70, 50}},
        SizeCase{"bmp_cut", BmpHeader(800, 600).substr(0, 20), std::nullopt},
        SizeCase{"gif", "GIF89a" + Le16(320) + Le16(200) + std::string(3, '\0'),
                 ImageSize{320, 200}},
        SizeCase{"gif_cut", "GIF87a" + Le16(320), std::nullopt},
        SizeCase{"icon_zero_means_256", IconDirectory('\1', 0, 0, 22) + std::string(40, '\0'),
                 ImageSize{256, 256}},
        SizeCase{"cursor", IconDirectory('\2', 32, 48, 22) + std::string(40, '\0'),
                 ImageSize{32, 48}},
        SizeCase{"icon_holding_a_png", IconDirectory('\1', 0, 0, 22) + PngHeader(40000, 30000),
                 ImageSize{40000, 30000}},
        SizeCase{"pcx", PcxHeader(10, 20, 109, 69), ImageSize{100, 50}},
        SizeCase{"pcx_window_upside_down", PcxHeader(10, 20, 5, 69), std::nullopt},
        SizeCase{"png_is_no_format_shown", PngHeader(10, 10), std::nullopt},
        SizeCase{"empty", "", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// Both caps apply. A side may reach kPictureMaxSide, and 4096 by 4096 (16777216 pixels) passes.
// 5000 by 4000 (20000000 pixels) is refused by its pixel count.
TEST(WithinPictureLimits, SidesAndPixels) {
    EXPECT_TRUE(WithinPictureLimits({kPictureMaxSide, 1024}));
    EXPECT_TRUE(WithinPictureLimits({4096, 4096}));
    EXPECT_FALSE(WithinPictureLimits({kPictureMaxSide + 1, 1}));
    EXPECT_FALSE(WithinPictureLimits({1, kPictureMaxSide + 1}));
    EXPECT_FALSE(WithinPictureLimits({5000, 4000}));  // each side fits, the pixels do not
    EXPECT_FALSE(WithinPictureLimits({65535, 65535}));
}

// Counts the bytes taken from it, so a test can tell how much of a file was read.
class CountingBuffer : public std::stringbuf {
  public:
    explicit CountingBuffer(const std::string& bytes) : std::stringbuf(bytes) {}
    std::streamsize taken = 0;

  protected:
    // Only a returned character is counted, so reaching end of file adds nothing.
    int_type uflow() override {
        const int_type c = std::stringbuf::uflow();
        if (c != traits_type::eof())
            ++taken;
        return c;
    }
    std::streamsize xsgetn(char* s, std::streamsize n) override {
        // Only the bytes actually copied are added, which can be fewer than n near the end.
        const std::streamsize got = std::stringbuf::xsgetn(s, n);
        taken += got;
        return got;
    }
};

// The caller supplies the file size, so a size past kPictureMaxFileBytes is refused before the
// stream is touched. The stream holds a small valid JPEG, so the refusal cannot come from its
// content.
TEST(CheckPictureFile, TooLargeAFileIsRefusedUnread) {
    CountingBuffer buffer(kJpegStart + Segment(0xC0, FrameBody(10, 10)));
    std::istream in(&buffer);
    const PictureFileCheck check = CheckPictureFile(in, kPictureMaxFileBytes + 1);
    EXPECT_EQ(check.refusal, PictureRefusal::kFileTooLarge);
    EXPECT_EQ(check.file_bytes, kPictureMaxFileBytes + 1);
    EXPECT_EQ(buffer.taken, 0);
}

TEST(CheckPictureFile, TooLargeAPictureIsRefusedByItsHeader) {
    // The header, then megabytes of pixel data that need never be read.
    const std::string header = BmpHeader(20000, 20000);
    // 4 << 20 is 4 MiB of zeros after the header. The check must stop within the header, which
    // taken < 100 confirms, and still report the declared 20000-pixel width.
    CountingBuffer buffer(header + std::string(4 << 20, '\0'));
    std::istream in(&buffer);
    const PictureFileCheck check = CheckPictureFile(in, header.size() + (4 << 20));
    EXPECT_EQ(check.refusal, PictureRefusal::kImageTooLarge);
    ASSERT_TRUE(check.declared.has_value());
    EXPECT_EQ(check.declared->width, 20000);
    EXPECT_LT(buffer.taken, 100);
}

TEST(CheckPictureFile, APictureWithinTheLimitsPasses) {
    std::istringstream in(BmpHeader(4096, 4096));
    // The file size equals kPictureMaxFileBytes, so that limit is inclusive.
    EXPECT_EQ(CheckPictureFile(in, kPictureMaxFileBytes).refusal, PictureRefusal::kNone);
}

class ReadPictureBytesLimits : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = test::MakeFreshFolder();
        ASSERT_FALSE(root_.empty());
        // ReadPictureBytes looks in the picture subfolder of the root it is given, so every file
        // goes there.
        fs::create_directories(root_ / "picture");
    }
    void TearDown() override { test::RemoveTempFolder(root_); }
    // `bytes`, then zeros up to `size` bytes (kept sparse by the file system).
    void Write(const std::string& name, const std::string& bytes, std::uintmax_t size) {
        // The temporary ofstream closes at the end of the statement, so the bytes are on disk
        // before resize_file extends the file with zeros.
        std::ofstream(root_ / "picture" / name, std::ios::binary) << bytes;
        fs::resize_file(root_ / "picture" / name, size);
    }
    fs::path root_;
};

// Files up to 100 MiB cost little disk because their zeros are sparse. A file of exactly
// kPictureMaxFileBytes is read in full, while one byte more gives an empty string. So does an 8000
// by 8000 BMP even though its file is only 1 MiB.
TEST_F(ReadPictureBytesLimits, PicturesTheProgramWillNotShowAreNotRead) {
    const std::string jpeg = kJpegStart + Segment(0xC0, FrameBody(100, 100));
    Write("huge.jpg", jpeg, std::uintmax_t{100} << 20);
    Write("just-over.jpg", jpeg, kPictureMaxFileBytes + 1);
    Write("at-limit.jpg", jpeg, kPictureMaxFileBytes);
    Write("many-pixels.bmp", BmpHeader(8000, 8000), 1 << 20);
    Write("fine.bmp", BmpHeader(800, 600), 4096);
    EXPECT_EQ(ReadPictureBytes(root_.string(), "huge.jpg"), "");
    EXPECT_EQ(ReadPictureBytes(root_.string(), "just-over.jpg"), "");
    EXPECT_EQ(ReadPictureBytes(root_.string(), "many-pixels.bmp"), "");
    EXPECT_EQ(ReadPictureBytes(root_.string(), "at-limit.jpg").size(), kPictureMaxFileBytes);
    const std::string fine = ReadPictureBytes(root_.string(), "fine.bmp");
    EXPECT_EQ(fine.size(), 4096u);
    EXPECT_EQ(fine.substr(0, 2), "BM");
}

// The path overload gives nullopt for a file that does not exist, and otherwise a check naming the
// refusal. wide.gif is only 64 bytes but declares a 20000-pixel width.
TEST_F(ReadPictureBytesLimits, CheckByPathNamesTheRefusal) {
    Write("huge.gif", "GIF89a" + Le16(100) + Le16(100), kPictureMaxFileBytes + 1);
    Write("wide.gif", "GIF89a" + Le16(20000) + Le16(10), 64);
    const auto huge = CheckPictureFile((root_ / "picture" / "huge.gif").string());
    ASSERT_TRUE(huge.has_value());
    EXPECT_EQ(huge->refusal, PictureRefusal::kFileTooLarge);
    const auto wide = CheckPictureFile((root_ / "picture" / "wide.gif").string());
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->refusal, PictureRefusal::kImageTooLarge);
    EXPECT_FALSE(CheckPictureFile((root_ / "picture" / "none.gif").string()).has_value());
}

}  // namespace
}  // namespace mx
