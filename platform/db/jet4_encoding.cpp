/*
 * Encodes numbers little-endian into byte buffers, converts UTF-8 text to the two-byte form Jet4
 * stores, and applies RC4 in place. The Put and Get helpers work inside the buffer's existing
 * size, so callers must size it first, while the Append helpers grow it at the end.
 */
#include "db/jet4_encoding.h"

#include <array>
#include <bit>
#include <utility>

#include "core/little_endian.h"
#include "core/utf8_sequence.h"

namespace mx::db::jet4 {

void PutU8(std::string& buf, std::size_t at, std::uint8_t value) {
    buf[at] = static_cast<char>(value);
}

void PutU16(std::string& buf, std::size_t at, std::uint16_t value) {
    StoreLe(buf.data() + at, value, 2);
}

void PutU32(std::string& buf, std::size_t at, std::uint32_t value) {
    StoreLe(buf.data() + at, value, 4);
}

void PutF64(std::string& buf, std::size_t at, double value) {
    StoreLe(buf.data() + at, std::bit_cast<std::uint64_t>(value), 8);
}

void AppendU16(std::string& buf, std::uint16_t value) {
    AppendLe(buf, value, 2);
}

void AppendU32(std::string& buf, std::uint32_t value) {
    AppendLe(buf, value, 4);
}

std::uint16_t GetU16(const std::string& buf, std::size_t at) {
    return LoadLe16(buf.data() + at);
}

std::uint32_t GetU32(const std::string& buf, std::size_t at) {
    return LoadLe32(buf.data() + at);
}

bool Utf8ToUcs2Le(std::string_view utf8, std::string& out) {
    out.clear();
    // Two output bytes per input byte is always enough: a four-byte UTF-8 sequence becomes a
    // four-byte surrogate pair, and shorter ones never yield more than two bytes.
    out.reserve(utf8.size() * 2);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const Utf8Sequence sequence = ReadUtf8Sequence(
            reinterpret_cast<const unsigned char*>(utf8.data()) + i, utf8.size() - i);
        // A zero length means the bytes at `i` start no sequence the reader accepts; `out` keeps
        // what was converted before it.
        if (sequence.length == 0) {
            return false;
        }
        std::uint32_t code = sequence.value;
        i += sequence.length;
        // Example: U+1F600 less 0x10000 is 0xF600, giving a high unit of 0xD800 + 0x3D = 0xD83D
        // and a low unit of 0xDC00 + 0x200 = 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            AppendU16(out, static_cast<std::uint16_t>(0xD800 + (code >> 10)));
            AppendU16(out, static_cast<std::uint16_t>(0xDC00 + (code & 0x3FFu)));
        } else {
            AppendU16(out, static_cast<std::uint16_t>(code));
        }
    }
    return true;
}

void Rc4(std::string_view key, char* data, std::size_t size) {
    std::array<unsigned char, 256> state{};
    for (std::size_t i = 0; i < state.size(); ++i) {
        state[i] = static_cast<unsigned char>(i);
    }
    std::size_t j = 0;
    // The key is repeated over all 256 steps, so a key of any length shuffles the whole state.
    for (std::size_t i = 0; i < state.size(); ++i) {
        j = (j + state[i] + static_cast<unsigned char>(key[i % key.size()])) % 256;
        std::swap(state[i], state[j]);
    }
    std::size_t x = 0;
    std::size_t y = 0;
    // The keystream depends only on the key, so the same key over the same bytes masks them again
    // in the same way.
    for (std::size_t n = 0; n < size; ++n) {
        x = (x + 1) % 256;
        y = (y + state[x]) % 256;
        std::swap(state[x], state[y]);
        const auto mask = state[(state[x] + state[y]) % 256u];
        data[n] = static_cast<char>(static_cast<unsigned char>(data[n]) ^ mask);
    }
}

}  // namespace mx::db::jet4
