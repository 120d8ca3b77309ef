// A popup's frame and the lines of its separators. On a pixel screen a
// raised edge and etched lines; where edges are finer than the screen
// shows, line glyphs a cell thick, the separators running from side to side
// of the frame so that they meet it.
#include "platform/user32/NonClient.h"

namespace zx::user32 {
namespace {

// The line glyphs across [left, right) at y, one a step of `step` pixels.
void DrawGlyphLine(HDC dc, int left, int right, int y, int step)
{
    for (int x = left; x < right; x += step)
        DrawMenuMark(dc, MenuMark::Horizontal, x, y);
}

void DrawGlyphFrame(HDC dc, const PopupLayout& layout, const std::vector<MenuItem>& items)
{
    const SIZE f = layout.frame;
    const int right = layout.size.cx - f.cx, bottom = layout.size.cy - f.cy;
    DrawMenuMark(dc, MenuMark::TopLeft, 0, 0);
    DrawGlyphLine(dc, f.cx, right, 0, f.cx);
    DrawMenuMark(dc, MenuMark::TopRight, right, 0);
    for (int y = f.cy; y < bottom; y += f.cy) {
        DrawMenuMark(dc, MenuMark::Vertical, 0, y);
        DrawMenuMark(dc, MenuMark::Vertical, right, y);
    }
    DrawMenuMark(dc, MenuMark::BottomLeft, 0, bottom);
    DrawGlyphLine(dc, f.cx, right, bottom, f.cx);
    DrawMenuMark(dc, MenuMark::BottomRight, right, bottom);
    for (std::size_t i = 0; i < items.size() && i < layout.rows.size(); ++i) {
        if (!(items[i].flags & MF_SEPARATOR))
            continue;
        const RECT& row = layout.rows[i];
        DrawMenuMark(dc, MenuMark::LeftTee, 0, row.top);
        DrawGlyphLine(dc, f.cx, right, row.top, f.cx);
        DrawMenuMark(dc, MenuMark::RightTee, right, row.top);
    }
}

void DrawEdgeFrame(HDC dc, const PopupLayout& layout, const std::vector<MenuItem>& items)
{
    RECT outside{0, 0, layout.size.cx, layout.size.cy};
    DrawEdge(dc, &outside, EDGE_RAISED, BF_RECT);
    for (std::size_t i = 0; i < items.size() && i < layout.rows.size(); ++i) {
        if (!(items[i].flags & MF_SEPARATOR))
            continue;
        const RECT& row = layout.rows[i];
        const int middle = (row.top + row.bottom) / 2 - 1;
        RECT line{row.left, middle, row.right, middle + 2};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    }
}

} // namespace

void DrawPopupFrame(HDC dc, const PopupLayout& layout, const std::vector<MenuItem>& items)
{
    if (layout.frameOfGlyphs)
        DrawGlyphFrame(dc, layout, items);
    else
        DrawEdgeFrame(dc, layout, items);
}

} // namespace zx::user32
