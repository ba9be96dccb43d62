#pragma once
// Little-endian integers in byte buffers: the Jet4 pages, the headers of BMP and PCX
// pictures and the messages to the database worker all store their integers so.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace mx {

// The `size`-byte (at most 8) little-endian integer that starts at `bytes`.
template <typename Byte>
constexpr std::uint64_t LoadLe(const Byte* bytes, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return value;
}

template <typename Byte>
constexpr std::uint16_t LoadLe16(const Byte* bytes) {
    return static_cast<std::uint16_t>(LoadLe(bytes, 2));
}

template <typename Byte>
constexpr std::uint32_t LoadLe32(const Byte* bytes) {
    return static_cast<std::uint32_t>(LoadLe(bytes, 4));
}

// The little-endian value of type T (an integer, float or double) that starts at `bytes`.
template <typename T, typename Byte>
T LoadLeAs(const Byte* bytes) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
    using Bits = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    return std::bit_cast<T>(static_cast<Bits>(LoadLe(bytes, sizeof(T))));
}

// The low `size` bytes of `value`, lowest first, over `bytes`.
template <typename Byte>
constexpr void StoreLe(Byte* bytes, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<Byte>((value >> (8 * i)) & 0xFFu);
}

// The same at the end of a byte container (std::string, std::vector<std::uint8_t>).
template <typename Bytes>
void AppendLe(Bytes& bytes, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<typename Bytes::value_type>((value >> (8 * i)) & 0xFFu));
}

}  // namespace mx
