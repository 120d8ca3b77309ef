/*
 * Looks up how many cells a character takes by binary search in two constant tables, and
 * separately rewrites text one decoded character at a time so that no control is left in it.
 */
#include "platform/display/Characters.h"

#include <algorithm>
#include <iterator>

#include "platform/kernel32/Utf8.h"

namespace zx::display {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// The usual terminals' tables in outline: the blocks of combining marks and
// zero-width format characters, and those of wide characters.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x202A, 0x202E},
    {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
};

// Both tables must stay sorted by first and free of overlaps, because InRanges tests a single
// range only.
constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x2E80, 0x303E},
    {0x3041, 0x33FF}, {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <std::size_t N>
bool InRanges(const Range (&ranges)[N], char32_t ch)
{
    // Finds the first range that starts after ch, so only the one before it can hold ch. For
    // 0x0490 in kZeroWidth that is 0x0483 to 0x0489, which ends too early: false.
    const Range* it = std::upper_bound(std::begin(ranges), std::end(ranges), ch,
                                       [](char32_t value, const Range& range) { return value < range.first; });
    return it != std::begin(ranges) && ch <= std::prev(it)->last;
}

} // namespace

int CellsFromTables(char32_t ch)
{
    if (ch < 0x0300)
        return 1;
    if (InRanges(kZeroWidth, ch))
        return 0;
    return InRanges(kWide, ch) ? 2 : 1;
}

std::string PrintableUtf8(std::string_view text)
{
    std::string out;
    // Only a starting size: an ill-formed byte comes out as the three bytes of U+FFFD, so the
    // result can grow past it.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const kernel32::Utf8Character c = kernel32::DecodeUtf8(text, i);
        kernel32::AppendUtf8(out, IsControl(c.value) ? U' ' : c.value);
        i += c.length;
    }
    return out;
}

} // namespace zx::display
