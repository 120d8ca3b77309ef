#pragma once
// Filling and text drawing shared by the list view's rows and the header's
// items, so the two draw a cell the same way.
#include <string_view>

#include "platform/comctl32/comctl32.h"

namespace zx::comctl32 {

void Fill(HDC dc, const RECT& rect, COLORREF colour);
// DT_LEFT, DT_RIGHT or DT_CENTER for a column's or item's format.
UINT Justify(int fmt);
// One line, vertically centred, ending in an ellipsis where it does not fit
// between the margins.
void DrawCellText(HDC dc, std::string_view text, RECT rect, int margin, UINT justify);
// One line of the window's font, in pixels.
int LineHeightOf(HWND hwnd);

} // namespace zx::comctl32
