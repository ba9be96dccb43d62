#pragma once
// Byte-level helpers for building Jet4 pages: little-endian stores, UCS-2 text and the
// RC4 mask of the header page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mx::db::jet4 {

inline constexpr std::size_t kPageSize = 4096;

void PutU8(std::string& buf, std::size_t at, std::uint8_t value);
void PutU16(std::string& buf, std::size_t at, std::uint16_t value);
void PutU32(std::string& buf, std::size_t at, std::uint32_t value);
void PutF64(std::string& buf, std::size_t at, double value);
void AppendU16(std::string& buf, std::uint16_t value);
void AppendU32(std::string& buf, std::uint32_t value);
std::uint16_t GetU16(const std::string& buf, std::size_t at);
std::uint32_t GetU32(const std::string& buf, std::size_t at);

// UTF-8 to UCS-2LE; characters outside the BMP become surrogate pairs, as Access stores
// them. Returns false (leaving `out` unspecified) on malformed UTF-8 or encoded surrogates.
bool Utf8ToUcs2Le(std::string_view utf8, std::string& out);

// RC4 with a key of any length; encrypting and decrypting are the same operation.
void Rc4(std::string_view key, char* data, std::size_t size);

}  // namespace mx::db::jet4
