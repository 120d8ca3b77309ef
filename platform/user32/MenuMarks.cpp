// The menu's marks as small images of their own; each carries the glyph a
// cell display shows in its place, drawn in the text colour.
#include <array>

#include "platform/kernel32/Resources.h"
#include "platform/user32/NonClient.h"

namespace zx::user32 {
namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 16;
constexpr DWORD kMask = 0xFF00FF;
constexpr DWORD kInk = 0x000000;

struct Mark {
    std::array<DWORD, kWidth * kHeight> pixels{};
    const char* glyph[1];
    zx::res::Bitmap record{};
    HBITMAP bitmap = nullptr;
};

// Rows of '#' (ink) and '.' (mask), top to bottom.
Mark MakeMark(const char* const (&rows)[kHeight], const char* glyph)
{
    Mark mark;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            mark.pixels[static_cast<std::size_t>(y * kWidth + x)] = rows[y][x] == '#' ? kInk : kMask;
    mark.glyph[0] = glyph;
    return mark;
}

Mark& MarkOf(MenuMark which)
{
    static const char* const check[kHeight] = {
        "........", "........", "........", "........", "......#.", ".....##.", "#...###.", "##.###..",
        "#####...", ".###....", "..#.....", "........", "........", "........", "........", "........",
    };
    static const char* const line[kHeight] = {
        "........", "........", "........", "........", "........", "........", "........", "########",
        "........", "........", "........", "........", "........", "........", "........", "........",
    };
    static Mark marks[] = {MakeMark(check, "\xE2\x9C\x93"), MakeMark(line, "\xE2\x94\x80")};
    Mark& mark = marks[which == MenuMark::Check ? 0 : 1];
    if (!mark.bitmap) {
        mark.record = zx::res::Bitmap{0, kWidth, kHeight, 16, mark.pixels, kWidth, mark.glyph};
        mark.bitmap = zx::gdi32::CreateResourceBitmap(&mark.record);
    }
    return mark;
}

} // namespace

void DrawMenuMark(HDC dc, MenuMark which, int x, int y)
{
    // The ink follows the text colour where pixels are drawn, as the glyph does.
    zx::gdi32::DrawBitmapPart(dc, x, y, MarkOf(which).bitmap, 0, 0, kWidth, kHeight, RGB(255, 0, 255), std::nullopt);
}

int MenuMarkWidth() { return kWidth; }
int MenuMarkHeight() { return kHeight; }

} // namespace zx::user32
