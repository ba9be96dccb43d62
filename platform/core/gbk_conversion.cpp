// Conversions between the program's UTF-8 texts and the GBK bytes its rules count.
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "core/gbk_conversion.h"
#include "core/utf8_sequence.h"

namespace mx {

namespace {

enum class OnError { kFail, kReplace };

// What to step over after a sequence the converter refused: the whole character when
// GBK lacks it, else a broken sequence's lead byte with its continuation bytes, so that
// one broken character gives one replacement.
std::size_t SkipUtf8(const char* bytes, std::size_t available) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    const std::size_t length = ReadUtf8Sequence(data, available).length;
    if (length != 0)
        return length;
    std::size_t skipped = 1;
    if (data[0] >= 0xC2 && data[0] <= 0xF4) {
        while (skipped < available && skipped < 4 && (data[skipped] & 0xC0) == 0x80)
            ++skipped;
    }
    return skipped;
}

// One byte only, so that an ASCII byte after a broken lead byte survives.
std::size_t SkipOneByte(const char*, std::size_t) {
    return 1;
}

// An iconv descriptor. Descriptors carry state and must not be shared between threads, so
// each thread keeps its own for each direction (see Convert), reset before every use:
// opening one costs far more than a short text's conversion.
class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (IsOpen())
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const {
        return handle_ != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
    }

    std::optional<std::string> Run(std::string_view input, OnError on_error,
                                   std::string_view replacement,
                                   std::size_t (*skip)(const char*, std::size_t)) {
        if (!IsOpen())
            return std::nullopt;
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // the initial shift state
        constexpr auto kFailed = static_cast<std::size_t>(-1);
        // iconv's interface is not const-correct; it never writes through the input pointer.
        char* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        std::string output;
        std::array<char, 512> chunk{};
        while (in_left > 0) {
            char* out = chunk.data();
            std::size_t out_left = chunk.size();
            const std::size_t result = iconv(handle_, &in, &in_left, &out, &out_left);
            const int error = errno;
            output.append(chunk.data(), out);
            if (result != kFailed || error == E2BIG)
                continue;
            if (error != EILSEQ && error != EINVAL)
                return std::nullopt;
            if (on_error == OnError::kFail)
                return std::nullopt;
            output.append(replacement);
            const std::size_t skipped = skip(in, in_left);
            in += skipped;
            in_left -= skipped;
        }
        return output;
    }

  private:
    iconv_t handle_;
};

// The directions this file converts in, each with its own descriptor per thread.
enum class Direction { kUtf8ToGbk, kGb18030ToUtf8 };

std::optional<std::string> Convert(Direction direction, std::string_view input, OnError on_error,
                                   std::string_view replacement,
                                   std::size_t (*skip)(const char*, std::size_t)) {
    // Every encoding here keeps ASCII as it is.
    if (std::all_of(input.begin(), input.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::string(input);
    }
    thread_local Converter to_gbk("GBK", "UTF-8");
    thread_local Converter from_gb18030("UTF-8", "GB18030");
    Converter& converter = direction == Direction::kUtf8ToGbk ? to_gbk : from_gb18030;
    return converter.Run(input, on_error, replacement, skip);
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    return Convert(Direction::kUtf8ToGbk, utf8, OnError::kReplace, "?", SkipUtf8).value_or("");
}

std::optional<std::string> Utf8ToGbkStrict(std::string_view utf8) {
    return Convert(Direction::kUtf8ToGbk, utf8, OnError::kFail, "", SkipUtf8);
}

std::optional<std::string> Gb18030ToUtf8Strict(std::string_view bytes) {
    return Convert(Direction::kGb18030ToUtf8, bytes, OnError::kFail, "", SkipOneByte);
}

bool IsValidUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = ReadUtf8Sequence(data + i, bytes.size() - i).length;
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

}  // namespace mx
