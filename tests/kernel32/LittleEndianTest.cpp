/*
 * Checks that integers are read and written low byte first at unaligned offsets, without
 * disturbing the bytes around them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/kernel32/LittleEndian.h"

namespace {

// A buffer whose fields start one byte in, so no read or write is aligned.
constexpr std::size_t kOddOffset = 1;

TEST(LittleEndian, ReadsLowByteFirstAtAnyOffset)
{
    // From offset 1 the 16-bit read takes 01 02 and gives 0x0201; the 64-bit read runs to the last
    // byte, 0x88, which becomes the top one.
    const std::array<std::uint8_t, 9> bytes{0xEE, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
    EXPECT_EQ(ReadLittleEndian<std::uint16_t>(bytes, kOddOffset), 0x0201u);
    EXPECT_EQ(ReadLittleEndian<std::uint32_t>(bytes, kOddOffset), 0x04030201u);
    EXPECT_EQ(ReadLittleEndian<std::uint64_t>(bytes, kOddOffset), 0x8807060504030201ull);
}

TEST(LittleEndian, WritesLowByteFirstAndTouchesOnlyItsField)
{
    std::array<std::uint8_t, 6> bytes{};
    bytes.fill(0xEE);
    // Bytes 1 to 4 become 01 02 03 FF, while the 0xEE at either end shows a write that strays.
    WriteLittleEndian<std::uint32_t>(bytes, kOddOffset, 0xFF030201u);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{0xEE, 0x01, 0x02, 0x03, 0xFF, 0xEE}));
}

TEST(LittleEndian, HighBitsSurviveARoundTrip)
{
    std::array<std::uint8_t, 8> bytes{};
    WriteLittleEndian<std::uint16_t>(bytes.data(), 0xFFFE);
    EXPECT_EQ(ReadLittleEndian<std::uint16_t>(bytes.data()), 0xFFFEu);
    WriteLittleEndian<std::uint64_t>(bytes.data(), 0xFEDCBA9876543210ull);
    EXPECT_EQ(ReadLittleEndian<std::uint64_t>(bytes.data()), 0xFEDCBA9876543210ull);
}

} // namespace
