#include "db/jet4_encoding.h"

#include <array>
#include <bit>
#include <utility>

namespace mx::db::jet4 {

void PutU8(std::string& buf, std::size_t at, std::uint8_t value) {
    buf[at] = static_cast<char>(value);
}

void PutU16(std::string& buf, std::size_t at, std::uint16_t value) {
    buf[at] = static_cast<char>(value & 0xFFu);
    buf[at + 1] = static_cast<char>(value >> 8);
}

void PutU32(std::string& buf, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        buf[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    }
}

void PutF64(std::string& buf, std::size_t at, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < 8; ++i) {
        buf[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    }
}

void AppendU16(std::string& buf, std::uint16_t value) {
    buf.push_back(static_cast<char>(value & 0xFFu));
    buf.push_back(static_cast<char>(value >> 8));
}

void AppendU32(std::string& buf, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        buf.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

std::uint16_t GetU16(const std::string& buf, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(buf[at]) |
                                      (static_cast<unsigned char>(buf[at + 1]) << 8));
}

std::uint32_t GetU32(const std::string& buf, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(buf[at + i])) << (8 * i);
    }
    return value;
}

bool Utf8ToUcs2Le(std::string_view utf8, std::string& out) {
    out.clear();
    out.reserve(utf8.size() * 2);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::uint32_t code = 0;
        std::size_t extra = 0;
        std::uint32_t min = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1Fu;
            extra = 1;
            min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0Fu;
            extra = 2;
            min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07u;
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        if (utf8.size() - i <= extra) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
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
    for (std::size_t i = 0; i < state.size(); ++i) {
        j = (j + state[i] + static_cast<unsigned char>(key[i % key.size()])) % 256;
        std::swap(state[i], state[j]);
    }
    std::size_t x = 0;
    std::size_t y = 0;
    for (std::size_t n = 0; n < size; ++n) {
        x = (x + 1) % 256;
        y = (y + state[x]) % 256;
        std::swap(state[x], state[y]);
        const auto mask = state[(state[x] + state[y]) % 256u];
        data[n] = static_cast<char>(static_cast<unsigned char>(data[n]) ^ mask);
    }
}

}  // namespace mx::db::jet4
