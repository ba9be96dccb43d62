// Usage-map rows of the Jet4 writer for page spreads too large to write as real files in a
// test: the switch from inline bitmaps to bitmap pages, and one bitmap page per 32736 pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "db/jet4_pages.h"

namespace mx::test {
namespace {

using namespace db::jet4;

bool Bit(const std::string& bytes, std::size_t at, std::uint32_t bit) {
    return (static_cast<unsigned char>(bytes[at + bit / 8]) >> (bit % 8) & 1u) != 0;
}

TEST(Jet4WriterUsageMap, InlineBitmapCoversFiveHundredTwelvePagesFromTheFirst) {
    PageFile file;
    file.AddPage(0);
    const std::string row = UsageMapRow(file, {10, 11, 300, 521});
    ASSERT_EQ(row.size(), 69u);
    EXPECT_EQ(row[0], '\0');
    EXPECT_EQ(GetU32(row, 1), 10u);
    for (std::uint32_t bit = 0; bit < 512; ++bit) {
        EXPECT_EQ(Bit(row, 5, bit), bit == 0 || bit == 1 || bit == 290 || bit == 511) << bit;
    }
    EXPECT_EQ(file.Count(), 1u);  // no bitmap pages needed
}

TEST(Jet4WriterUsageMap, WiderSpreadsUseBitmapPages) {
    PageFile file;
    file.AddPage(0);
    const std::vector<std::uint32_t> pages = {10, 522, 32735, 32736, 70000};
    const std::string row = UsageMapRow(file, pages);
    ASSERT_EQ(row.size(), 69u);
    EXPECT_EQ(row[0], '\x01');
    // Bitmap page i covers pages i * 32736 onwards; pages 0..2 are needed, 3.. stay 0.
    const std::uint32_t first = GetU32(row, 1);
    const std::uint32_t second = GetU32(row, 5);
    const std::uint32_t third = GetU32(row, 9);
    EXPECT_EQ(GetU32(row, 13), 0u);
    EXPECT_EQ(file.Count(), 4u);
    for (const std::uint32_t page : {first, second, third}) {
        ASSERT_GT(page, 0u);
        ASSERT_LT(page, file.Count());
        EXPECT_EQ(file.Page(page).substr(0, 4), std::string("\x05\x01\0\0", 4));
    }
    std::vector<std::uint32_t> marked;
    const std::uint32_t bitmap_pages[] = {first, second, third};
    for (std::uint32_t index = 0; index < 3; ++index) {
        for (std::uint32_t bit = 0; bit < kMapPageBits; ++bit) {
            if (Bit(file.Page(bitmap_pages[index]), 4, bit)) {
                marked.push_back(index * kMapPageBits + bit);
            }
        }
    }
    EXPECT_EQ(marked, pages);
}

TEST(Jet4WriterUsageMap, EmptyTableHasAnEmptyInlineMap) {
    PageFile file;
    const std::string row = UsageMapRow(file, {});
    EXPECT_EQ(row, std::string(69, '\0'));
}

}  // namespace
}  // namespace mx::test
