#pragma once
// The exam window's colours, as 0x00BBGGRR like every colour the toolkit takes.
#include <cstdint>

namespace mx {

inline constexpr std::int32_t kBlack = 0x000000;
inline constexpr std::int32_t kWhite = 0xFFFFFF;
inline constexpr std::int32_t kRed = 0x0000FF;
inline constexpr std::int32_t kGreen = 0x00FF00;
inline constexpr std::int32_t kBlue = 0xFF0000;
inline constexpr std::int32_t kPurple = 0x800080;
inline constexpr std::int32_t kLightGrey = 0xF0F0F0;

}  // namespace mx
