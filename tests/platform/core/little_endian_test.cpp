/*
 * Tests little-endian helpers at every width from one to eight bytes: AppendLe onto a string or
 * byte vector, StoreLe into a buffer, and LoadLe back. It then tests the fixed-width and typed
 * loads that reinterpret the bytes as signed integers and IEEE floats.
 */
#include "core/little_endian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mx {
namespace {

TEST(LittleEndian, ReadsAndWritesLowestByteFirst) {
    const struct {
        const char* name;
        std::uint64_t value;
        std::size_t size;
        std::string bytes;
    } cases[] = {
        {"one byte", 0xAB, 1, "\xAB"},
        {"two bytes", 0x1234, 2, "\x34\x12"},
        {"four bytes, top bit set", 0xFEDCBA98, 4, "\x98\xBA\xDC\xFE"},
        {"eight bytes", 0x0102030405060708, 8, "\x08\x07\x06\x05\x04\x03\x02\x01"},
        {"only the low bytes are stored", 0xFFFF1234, 2, "\x34\x12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string appended;
        AppendLe(appended, c.value, c.size);
        EXPECT_EQ(appended, c.bytes);
        std::vector<std::uint8_t> vector;
        AppendLe(vector, c.value, c.size);
        EXPECT_EQ(std::string(vector.begin(), vector.end()), c.bytes);
        std::string stored(c.size, '\0');
        StoreLe(stored.data(), c.value, c.size);
        EXPECT_EQ(stored, c.bytes);
        // LoadLe sees only size bytes, so the expected value keeps only their bits. For 0xFFFF1234
        // at size 2 the mask is 0xFFFF and the result is 0x1234. Width 8 takes its own branch
        // because shifting a 64-bit one by 64 is undefined.
        const std::uint64_t mask =
            c.size == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * c.size)) - 1;
        EXPECT_EQ(LoadLe(c.bytes.data(), c.size), c.value & mask);
    }
}

TEST(LittleEndian, ReadsTypedValues) {
    EXPECT_EQ(LoadLe16("\xFF\x7F"), 0x7FFF);
    EXPECT_EQ(LoadLe32("\x01\x00\x00\x80"), 0x80000001u);
    // The typed loads reinterpret bits. FE FF as int16 is 0xFFFE, which is -2 in two's complement.
    // 00 00 C0 3F as a float is 0x3FC00000, which is 1.5.
    EXPECT_EQ(LoadLeAs<std::int16_t>("\xFE\xFF"), -2);
    EXPECT_EQ(LoadLeAs<std::int32_t>("\x00\x00\x00\x80"), INT32_MIN);
    EXPECT_EQ(LoadLeAs<float>("\x00\x00\xC0\x3F"), 1.5f);
    EXPECT_EQ(LoadLeAs<double>("\x00\x00\x00\x00\x00\x00\xF0\xBF"), -1.0);
}

}  // namespace
}  // namespace mx
