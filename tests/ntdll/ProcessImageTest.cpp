/*
 * Follows the loader structures that ProcessImage builds from a list of module files, using
 * nothing but reads by address. The path runs from the environment block to the image base and the
 * loader data, then along a linked list to the base and names of each module. A second test probes
 * the edges of what is mapped.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/kernel32/ProcessImage.h"

namespace {

using zx::kernel32::ModuleFile;
using zx::kernel32::ProcessImage;
using Result = ProcessImage::ReadResult;

// Joins the bytes lowest first. The top byte is widened to DWORD before its shift, since as an int
// it could run into the sign bit.
DWORD Read32(const ProcessImage& image, DWORD address)
{
    std::array<BYTE, 4> bytes{};
    EXPECT_EQ(image.read(address, bytes), Result::Ok) << std::hex << address;
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | DWORD(bytes[3]) << 24;
}

// The field holds the length in bytes at 0, the maximum at 2 and the text's address at 4. The
// maximum includes the two-byte terminator, so a four-letter name has 8 and 10; the terminator is
// read, checked and then removed.
std::u16string ReadName(const ProcessImage& image, DWORD field)
{
    std::array<BYTE, 8> counted{};
    EXPECT_EQ(image.read(field, counted), Result::Ok);
    WORD length = counted[0] | counted[1] << 8;
    WORD maximum = counted[2] | counted[3] << 8;
    EXPECT_EQ(maximum, length + 2);
    std::vector<BYTE> text(maximum);
    EXPECT_EQ(image.read(counted[4] | counted[5] << 8 | counted[6] << 16 | DWORD(counted[7]) << 24, text), Result::Ok);
    std::u16string name;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        name.push_back(char16_t(text[i] | text[i + 1] << 8));
    EXPECT_EQ(name.back(), u'\0');
    name.pop_back();
    return name;
}

TEST(ProcessImage, TheMemoryOrderListHoldsEveryModuleInOrderAndClosesAtItsHead)
{
    const ModuleFile files[] = {{"/usr/bin/caf\xc3\xa9", 0x8000}, {"/lib/libc.so.6", 0x215000}, {"/lib/ld.so", 0x1000}};
    ProcessImage image(files);

    DWORD environment = ProcessImage::kEnvironmentBlock;
    EXPECT_EQ(Read32(image, environment + 8), ProcessImage::kImageBase);
    DWORD head = Read32(image, environment + 12) + 20;

    std::vector<DWORD> bases;
    std::vector<std::u16string> baseNames;
    DWORD previous = head;
    // Links point at offset 8 of an entry, hence the subtraction. The bound of 10 ends the loop
    // should the list fail to return to its head.
    for (DWORD link = Read32(image, head); link != head && bases.size() < 10; link = Read32(image, link)) {
        DWORD entry = link - 8;
        EXPECT_EQ(Read32(image, link + 4), previous) << "back link";
        previous = link;
        bases.push_back(Read32(image, entry + 24));
        baseNames.push_back(ReadName(image, entry + 44));
    }
    EXPECT_EQ(Read32(image, head + 4), previous);
    // The second module is 0x215000 long, yet the third base is only 0x10000 above it: bases are
    // not spaced by size.
    EXPECT_EQ(bases, (std::vector<DWORD>{ProcessImage::kImageBase, 0x10000000, 0x10010000}));
    EXPECT_EQ(baseNames, (std::vector<std::u16string>{u"caf\u00e9", u"libc.so.6", u"ld.so"}));
    EXPECT_EQ(ReadName(image, Read32(image, head) - 8 + 36), u"/usr/bin/caf\u00e9") << "the full name";
}

TEST(ProcessImage, ReadsAllOfARangeOrNothing)
{
    const ModuleFile files[] = {{"/bin/app", 0}};
    ProcessImage image(files);
    DWORD environment = ProcessImage::kEnvironmentBlock;
    std::array<BYTE, 8> out{};

    EXPECT_EQ(image.read(environment + 24, out), Result::Ok) << "the block's last 8 bytes";
    // Four bytes lie inside the block and four past it. The next range also overlaps the block by
    // four bytes, but it starts outside and so counts as not mapped.
    EXPECT_EQ(image.read(environment + 28, out), Result::Partial);
    EXPECT_EQ(image.read(environment - 4, out), Result::NotMapped);
    EXPECT_EQ(image.read(0, out), Result::NotMapped);
    // Cut to 32 bits, this address would fall on the environment block, so the upper half must not
    // be dropped.
    EXPECT_EQ(image.read(0x1'0000'0000ull + environment, out), Result::NotMapped) << "above 32 bits";
    EXPECT_EQ(image.read(ProcessImage::kImageBase, out), Result::NotMapped) << "module bases are handles only";
}

} // namespace
