#include "db/worker/mdb_text.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <string>

namespace mx::db {

namespace {

// Writes the UTF-8 form of `c` at `out` and returns the position after it.
char* PutCodePoint(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Decodes UTF-16 units one at a time so that a pair split by the compression's mode
// switches still joins up. Writes into room the caller has made: at most three bytes per
// unit, and three more at the end.
class Utf16Decoder {
  public:
    explicit Utf16Decoder(char* out) : out_(out) {}
    void Unit(char16_t unit) {
        if (high_ != 0) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                out_ =
                    PutCodePoint(out_, 0x10000 + ((static_cast<char32_t>(high_) - 0xD800) << 10) +
                                           (static_cast<char32_t>(unit) - 0xDC00));
                high_ = 0;
                return;
            }
            out_ = PutCodePoint(out_, 0xFFFD);
            high_ = 0;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            out_ = PutCodePoint(out_, 0xFFFD);
        } else {
            out_ = PutCodePoint(out_, unit);
        }
    }
    // The position after the last byte written.
    char* Finish() {
        if (high_ != 0)
            out_ = PutCodePoint(out_, 0xFFFD);
        high_ = 0;
        return out_;
    }

  private:
    char* out_;
    char16_t high_ = 0;
};

char16_t UnitAt(const unsigned char* p) {
    return static_cast<char16_t>(p[0] | (p[1] << 8));
}

}  // namespace

void AppendUtf16Text(std::string& out, const unsigned char* bytes, std::size_t size) {
    // Decoded into a scratch buffer with room for the longest outcome (every byte a unit of
    // its own, three bytes each, and a lone surrogate at the end), then appended: the text
    // keeps only the room it needs. The buffer stays for the next field unless it is large.
    constexpr std::size_t kKeptScratch = 1u << 20;
    thread_local std::string kept;
    std::string large;
    const std::size_t room = 3 * size + 3;
    std::string& scratch = room <= kKeptScratch ? kept : large;
    if (scratch.size() < room)
        scratch.resize(room);
    Utf16Decoder decoder(scratch.data());
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        // Compressed: one byte per character (the high byte is 0) until a 0 byte
        // switches to two-byte characters, and so on.
        bool compressed = true;
        std::size_t i = 2;
        while (i < size) {
            if (bytes[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                decoder.Unit(bytes[i]);
                ++i;
            } else if (i + 1 < size) {
                decoder.Unit(UnitAt(bytes + i));
                i += 2;
            } else {
                break;
            }
        }
    } else {
        for (std::size_t i = 0; i + 1 < size; i += 2)
            decoder.Unit(UnitAt(bytes + i));
    }
    out.append(scratch.data(), static_cast<std::size_t>(decoder.Finish() - scratch.data()));
}

void AppendCodePageText(std::string& out, const unsigned char* bytes, std::size_t size,
                        int code_page) {
    std::size_t ascii = 0;
    while (ascii < size && bytes[ascii] < 0x80)
        ++ascii;
    out.append(reinterpret_cast<const char*>(bytes), ascii);
    if (ascii == size)
        return;

    // One converter per code page for the life of the process; the database layer runs
    // on the user-interface thread only.
    static std::map<int, iconv_t> converters;
    auto found = converters.find(code_page);
    if (found == converters.end()) {
        const std::string name = "CP" + std::to_string(code_page);
        iconv_t cd = iconv_open("UTF-8", name.c_str());
        if (cd == reinterpret_cast<iconv_t>(-1))
            cd = iconv_open("UTF-8", "CP1252");
        found = converters.emplace(code_page, cd).first;
    }
    iconv_t cd = found->second;
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (std::size_t i = ascii; i < size; ++i)
            out.push_back(bytes[i] < 0x80 ? static_cast<char>(bytes[i]) : '?');
        return;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes + ascii));
    std::size_t in_left = size - ascii;
    std::string buffer(in_left * 4 + 8, '\0');
    char* dest = buffer.data();
    std::size_t dest_left = buffer.size();
    while (in_left > 0) {
        if (iconv(cd, &in, &in_left, &dest, &dest_left) != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG || dest_left == 0)
            break;
        // An unmappable or incomplete byte: show '?' and go on after it.
        ++in;
        --in_left;
        *dest++ = '?';
        --dest_left;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.append(buffer.data(), buffer.size() - dest_left);
}

}  // namespace mx::db
