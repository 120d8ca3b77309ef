// A scroll bar's arrow buttons and its thumb. Where edges show they are
// raised buttons, the arrow a small triangle (grey and embossed while the
// bar has nothing to scroll); on a cell display an arrow is a cell with a
// triangle glyph and the thumb stays a solid block.
#include <array>

#include "platform/kernel32/Resources.h"
#include "platform/user32/FrameEdges.h"
#include "platform/user32/NonClient.h"

namespace zx::user32 {
namespace {

// An image only for the glyph a cell display shows: tall enough that the
// cell's centre falls inside it.
constexpr int kGlyphWidth = 16;
constexpr int kGlyphHeight = 16;

struct ArrowGlyph {
    std::array<DWORD, kGlyphWidth * kGlyphHeight> pixels{};
    const char* glyph[1];
    zx::res::Bitmap record{};
    HBITMAP bitmap = nullptr;
};

HBITMAP ArrowGlyphBitmap(ScrollArrow which)
{
    static ArrowGlyph glyphs[] = {
        {{}, {"\xE2\x96\xB2"}}, // up
        {{}, {"\xE2\x96\xBC"}}, // down
        {{}, {"\xE2\x97\x84"}}, // left
        {{}, {"\xE2\x96\xBA"}}, // right
    };
    ArrowGlyph& g = glyphs[static_cast<std::size_t>(which)];
    if (!g.bitmap) {
        g.record = zx::res::Bitmap{0, kGlyphWidth, kGlyphHeight, 0, g.pixels, kGlyphWidth, g.glyph};
        g.bitmap = zx::gdi32::CreateResourceBitmap(&g.record);
    }
    return g.bitmap;
}

void FillLine(HDC dc, const RECT& r, HBRUSH brush)
{
    if (!IsRectEmpty(&r))
        FillRect(dc, &r, brush);
}

// A triangle of four lines (7, 5, 3, 1 pixels) pointing the arrow's way,
// its middle at (cx, cy).
void DrawTriangle(HDC dc, ScrollArrow which, int cx, int cy, int colour)
{
    HBRUSH brush = GetSysColorBrush(colour);
    for (int i = 0; i < 4; ++i) {
        const int half = 3 - i;
        switch (which) {
        case ScrollArrow::Up: // widest at the bottom
            FillLine(dc, RECT{cx - half, cy + 1 - i, cx + half + 1, cy + 2 - i}, brush);
            break;
        case ScrollArrow::Down:
            FillLine(dc, RECT{cx - half, cy - 2 + i, cx + half + 1, cy - 1 + i}, brush);
            break;
        case ScrollArrow::Left: // widest on the right
            FillLine(dc, RECT{cx + 1 - i, cy - half, cx + 2 - i, cy + half + 1}, brush);
            break;
        case ScrollArrow::Right:
            FillLine(dc, RECT{cx - 2 + i, cy - half, cx - 1 + i, cy + half + 1}, brush);
            break;
        }
    }
}

void PaintCellArrow(HDC dc, const RECT& box, ScrollArrow which, bool pressed, bool disabled)
{
    FillRect(dc, &box, GetSysColorBrush(pressed ? COLOR_BTNSHADOW : COLOR_SCROLLBAR));
    const COLORREF text = SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    zx::gdi32::DrawBitmapPart(dc, box.left, box.top, ArrowGlyphBitmap(which), 0, 0, kGlyphWidth, kGlyphHeight,
                              std::nullopt, std::nullopt);
    SetTextColor(dc, text);
}

} // namespace

void PaintScrollArrow(HDC dc, const RECT& box, ScrollArrow which, bool pressed, bool disabled)
{
    if (IsRectEmpty(&box))
        return;
    if (!DisplayShowsEdges()) {
        PaintCellArrow(dc, box, which, pressed, disabled);
        return;
    }
    RECT face = box;
    if (pressed) {
        // Pushed flat: a line of the shadow round the face, the arrow a pixel down and right.
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&face, -1, -1);
        FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    } else {
        DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    }
    const int shift = pressed ? 1 : 0;
    const int cx = (box.left + box.right - 1) / 2 + shift;
    const int cy = (box.top + box.bottom - 1) / 2 + shift;
    if (disabled) {
        DrawTriangle(dc, which, cx + 1, cy + 1, COLOR_3DHILIGHT);
        DrawTriangle(dc, which, cx, cy, COLOR_GRAYTEXT);
    } else {
        DrawTriangle(dc, which, cx, cy, COLOR_BTNTEXT);
    }
}

void PaintScrollThumb(HDC dc, const RECT& thumb)
{
    if (IsRectEmpty(&thumb))
        return;
    if (!DisplayShowsEdges()) {
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNSHADOW));
        return;
    }
    RECT r = thumb;
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

} // namespace zx::user32
