#include "core/picture_limits.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "core/image_format.h"
#include "core/little_endian.h"

namespace mx {

namespace {

// Up to `count` bytes from `offset` on; fewer where the file ends.
std::string ReadAt(std::istream& in, std::uint64_t offset, std::size_t count) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(in ? count : static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::uint32_t Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t Le16(std::string_view bytes, std::size_t at) {
    return LoadLe16(bytes.data() + at);
}

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    return LoadLe32(bytes.data() + at);
}

std::uint32_t Be16(std::string_view bytes, std::size_t at) {
    return (Byte(bytes, at) << 8) | Byte(bytes, at + 1);
}

std::uint32_t Be32(std::string_view bytes, std::size_t at) {
    return (Be16(bytes, at) << 16) | Be16(bytes, at + 2);
}

std::int64_t Magnitude(std::int32_t value) {
    return value < 0 ? -std::int64_t{value} : std::int64_t{value};
}

// Frame headers: C0..CF except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
// coding conditions).
bool IsFrameHeader(std::uint32_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageSize> JpegSize(std::istream& in) {
    // Segments are stepped over by their lengths, so only a few bytes of each are read.
    // Stray bytes between segments are skipped as the decoder skips them, but only so
    // many: a file of nothing else is not worth reading to its end here.
    constexpr int kMaxStrayBytes = 65536;
    constexpr int kMaxSegments = 4096;
    in.clear();
    in.seekg(2);
    int stray = 0;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        int c = in.get();
        while (c != 0xFF && c != EOF && stray++ < kMaxStrayBytes)
            c = in.get();
        while (c == 0xFF)
            c = in.get();
        if (c == EOF || stray > kMaxStrayBytes)
            return std::nullopt;
        const auto marker = static_cast<std::uint32_t>(c);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x00)
            continue;  // no length follows
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt;  // the image ends, or its data begins, before a frame header
        std::array<char, 7> head{};
        in.read(head.data(), head.size());
        if (!in)
            return std::nullopt;
        const std::string_view bytes(head.data(), head.size());
        const std::uint32_t length = Be16(bytes, 0);
        if (length < 2)
            return std::nullopt;
        if (IsFrameHeader(marker)) {
            // Length, precision, height, width.
            return ImageSize{Be16(bytes, 5), Be16(bytes, 3)};
        }
        in.seekg(static_cast<std::streamoff>(length) - static_cast<std::streamoff>(head.size()),
                 std::ios::cur);
    }
    return std::nullopt;
}

std::optional<ImageSize> BmpSize(std::istream& in) {
    const std::string bytes = ReadAt(in, 0, 26);
    if (bytes.size() < 18)
        return std::nullopt;
    if (Le32(bytes, 14) == 12) {  // a 12-byte core header (OS/2 style): 16-bit sizes
        if (bytes.size() < 22)
            return std::nullopt;
        return ImageSize{Le16(bytes, 18), Le16(bytes, 20)};
    }
    if (bytes.size() < 26)
        return std::nullopt;
    // A negative height stores the rows top down.
    return ImageSize{Magnitude(static_cast<std::int32_t>(Le32(bytes, 18))),
                     Magnitude(static_cast<std::int32_t>(Le32(bytes, 22)))};
}

std::optional<ImageSize> GifSize(std::istream& in) {
    const std::string bytes = ReadAt(in, 0, 10);
    if (bytes.size() < 10)
        return std::nullopt;
    return ImageSize{Le16(bytes, 6), Le16(bytes, 8)};
}

// The first entry is the one shown. A size byte of 0 means 256; an entry may hold a PNG,
// whose own header then tells the size.
std::optional<ImageSize> IconSize(std::istream& in) {
    const std::string directory = ReadAt(in, 0, 22);
    if (directory.size() < 22 || Le16(directory, 4) == 0)
        return std::nullopt;
    const std::string inner = ReadAt(in, Le32(directory, 18), 24);
    if (inner.size() == 24 && inner.starts_with("\x89PNG\r\n\x1A\n"))
        return ImageSize{Be32(inner, 16), Be32(inner, 20)};
    const auto side = [](std::uint32_t byte) { return byte == 0 ? 256 : std::int64_t{byte}; };
    return ImageSize{side(Byte(directory, 6)), side(Byte(directory, 7))};
}

std::optional<ImageSize> PcxSize(std::istream& in) {
    const std::string bytes = ReadAt(in, 0, 12);
    if (bytes.size() < 12)
        return std::nullopt;
    const std::int64_t xmin = Le16(bytes, 4);
    const std::int64_t ymin = Le16(bytes, 6);
    const std::int64_t xmax = Le16(bytes, 8);
    const std::int64_t ymax = Le16(bytes, 10);
    if (xmax < xmin || ymax < ymin)
        return std::nullopt;
    return ImageSize{xmax - xmin + 1, ymax - ymin + 1};
}

}  // namespace

bool WithinPictureLimits(ImageSize size) {
    return size.width <= kPictureMaxSide && size.height <= kPictureMaxSide &&
           size.width * size.height <= kPictureMaxPixels;
}

std::optional<ImageSize> DeclaredImageSize(std::istream& in) {
    switch (ImageFormatOf(ReadAt(in, 0, 8))) {
        case ImageFormat::kJpeg:
            return JpegSize(in);
        case ImageFormat::kBmp:
            return BmpSize(in);
        case ImageFormat::kGif:
            return GifSize(in);
        case ImageFormat::kIcon:
        case ImageFormat::kCursor:
            return IconSize(in);
        case ImageFormat::kPcx:
            return PcxSize(in);
        case ImageFormat::kNone:
            break;
    }
    return std::nullopt;
}

PictureFileCheck CheckPictureFile(std::istream& in, std::uint64_t file_bytes) {
    PictureFileCheck check;
    check.file_bytes = file_bytes;
    if (file_bytes > kPictureMaxFileBytes) {
        check.refusal = PictureRefusal::kFileTooLarge;
        return check;
    }
    check.declared = DeclaredImageSize(in);
    if (check.declared && !WithinPictureLimits(*check.declared))
        check.refusal = PictureRefusal::kImageTooLarge;
    return check;
}

std::optional<PictureFileCheck> CheckPictureFile(const std::string& path) {
    // The size the file system keeps (stat): a huge file costs nothing to refuse.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return CheckPictureFile(file, size);
}

}  // namespace mx
