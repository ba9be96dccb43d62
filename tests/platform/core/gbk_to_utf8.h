#pragma once
// GBK bytes read back as UTF-8, for the tests that state a rule's codes in GBK: iconv's
// reading, with U+FFFD for a byte it cannot read (one a byte, so that a broken lead byte
// leaves the byte after it to be read on its own).
#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace mx::test {

inline std::string GbkToUtf8(std::string_view gbk) {
    const iconv_t converter = iconv_open("UTF-8", "GBK");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return "";
    std::string utf8;
    char* in = const_cast<char*>(gbk.data());
    std::size_t in_left = gbk.size();
    char buffer[256];
    while (in_left > 0) {
        char* out = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t converted = iconv(converter, &in, &in_left, &out, &out_left);
        utf8.append(buffer, static_cast<std::size_t>(out - buffer));
        if (converted == static_cast<std::size_t>(-1) && errno != E2BIG) {
            utf8 += "\xEF\xBF\xBD";
            ++in;
            --in_left;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(converter);
    return utf8;
}

}  // namespace mx::test
