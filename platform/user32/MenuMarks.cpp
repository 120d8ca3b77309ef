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

// A piece of a frame of lines: arms from the middle of the image to the
// sides it joins.
struct Arms {
    bool left, right, up, down;
};

Mark MakeLineMark(Arms arms, const char* glyph)
{
    Mark mark;
    mark.pixels.fill(kMask);
    constexpr int midX = kWidth / 2, midY = kHeight / 2;
    for (int x = arms.left ? 0 : midX; x <= (arms.right ? kWidth - 1 : midX); ++x)
        if (arms.left || arms.right)
            mark.pixels[static_cast<std::size_t>(midY * kWidth + x)] = kInk;
    for (int y = arms.up ? 0 : midY; y <= (arms.down ? kHeight - 1 : midY); ++y)
        if (arms.up || arms.down)
            mark.pixels[static_cast<std::size_t>(y * kWidth + midX)] = kInk;
    mark.glyph[0] = glyph;
    return mark;
}

Mark& MarkOf(MenuMark which)
{
    static const char* const check[kHeight] = {
        "........", "........", "........", "........", "......#.", ".....##.", "#...###.", "##.###..",
        "#####...", ".###....", "..#.....", "........", "........", "........", "........", "........",
    };
    // In the order of MenuMark.
    static Mark marks[] = {
        MakeMark(check, "\xE2\x9C\x93"),
        MakeLineMark({true, true, false, false}, "\xE2\x94\x80"), // horizontal
        MakeLineMark({false, false, true, true}, "\xE2\x94\x82"), // vertical
        MakeLineMark({false, true, false, true}, "\xE2\x94\x8C"), // top left
        MakeLineMark({true, false, false, true}, "\xE2\x94\x90"), // top right
        MakeLineMark({false, true, true, false}, "\xE2\x94\x94"), // bottom left
        MakeLineMark({true, false, true, false}, "\xE2\x94\x98"), // bottom right
        MakeLineMark({false, true, true, true}, "\xE2\x94\x9C"),  // left tee
        MakeLineMark({true, false, true, true}, "\xE2\x94\xA4"),  // right tee
    };
    Mark& mark = marks[static_cast<std::size_t>(which)];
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
