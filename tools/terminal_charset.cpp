#include "terminal_charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>
#include <ext/stdio_sync_filebuf.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/utf8_sequence.h"

namespace mx::tools {
namespace {

// The character set of the user's locale; "" when that locale is not installed.
std::string UserCharset() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    std::string charset;
    if (std::setlocale(LC_CTYPE, "") != nullptr)
        charset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, saved.c_str());
    return charset;
}

struct Conversion {
    int descriptor;
    iconv_t from_utf8;
    std::string pending;  // the start of a UTF-8 sequence that the stream's buffer cut off
};

bool WriteAll(int descriptor, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.data() + at, bytes.size() - at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += static_cast<std::size_t>(written);
    }
    return true;
}

ssize_t WriteConverted(void* cookie, const char* data, std::size_t size) {
    Conversion& conversion = *static_cast<Conversion*>(cookie);
    conversion.pending.append(data, size);
    char* in = conversion.pending.data();
    std::size_t in_left = conversion.pending.size();
    std::string out;
    char buffer[4096];
    while (in_left > 0) {
        char* out_at = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t result = iconv(conversion.from_utf8, &in, &in_left, &out_at, &out_left);
        out.append(buffer, static_cast<std::size_t>(out_at - buffer));
        if (result != static_cast<std::size_t>(-1) || errno == EINVAL)
            break;  // all converted, or a sequence cut off: the next write completes it
        if (errno == E2BIG)
            continue;
        // A character the set lacks, or bytes that are no UTF-8 (a damaged bank's text).
        out += '?';
        const std::size_t skip = std::max<std::size_t>(
            ReadUtf8Sequence(reinterpret_cast<const unsigned char*>(in), in_left).length, 1);
        in += skip;
        in_left -= skip;
    }
    conversion.pending.erase(0, conversion.pending.size() - in_left);
    return WriteAll(conversion.descriptor, out) ? static_cast<ssize_t>(size) : -1;
}

// A stream over `descriptor` that converts; it lives as long as the process.
std::FILE* ConvertingStream(int descriptor, iconv_t from_utf8, int buffering) {
    auto* conversion = new Conversion{descriptor, from_utf8, {}};
    std::FILE* stream = fopencookie(
        conversion, "w", cookie_io_functions_t{nullptr, WriteConverted, nullptr, nullptr});
    if (stream != nullptr)
        std::setvbuf(stream, nullptr, buffering, BUFSIZ);
    return stream;
}

}  // namespace

void WriteInUserCharset() {
    const std::string charset = UserCharset();
    if (charset.empty() || charset == "UTF-8" || charset == "ANSI_X3.4-1968")
        return;
    const iconv_t for_out = iconv_open(charset.c_str(), "UTF-8");
    const iconv_t for_err = iconv_open(charset.c_str(), "UTF-8");
    if (for_out == reinterpret_cast<iconv_t>(-1) || for_err == reinterpret_cast<iconv_t>(-1))
        return;
    std::FILE* out =
        ConvertingStream(STDOUT_FILENO, for_out, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF);
    std::FILE* err = ConvertingStream(STDERR_FILENO, for_err, _IONBF);
    if (out == nullptr || err == nullptr)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    // The C library lets these be set; every writer of the tool reaches them by name.
    stdout = out;
    stderr = err;
    // CLI11 writes help through std::cout, which keeps the stream it was made with.
    static __gnu_cxx::stdio_sync_filebuf<char> out_buffer(stdout);
    static __gnu_cxx::stdio_sync_filebuf<char> err_buffer(stderr);
    std::cout.rdbuf(&out_buffer);
    std::cerr.rdbuf(&err_buffer);
}

}  // namespace mx::tools
