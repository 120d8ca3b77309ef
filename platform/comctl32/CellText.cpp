/*
 * Draws a cell's background and its single line of text, and supplies the alignment and line
 * height that go with it. DrawCellText narrows the margins before it lets DrawTextA shorten the
 * text.
 */
#include "platform/comctl32/CellText.h"

#include "platform/gdi32/TextWidth.h"
#include <algorithm>

namespace zx::comctl32 {
namespace {

constexpr UINT kCellText = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

} // namespace

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Left-aligned for any format that is neither right nor centre.
UINT Justify(int fmt)
{
    switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

void DrawCellText(HDC dc, std::string_view text, RECT rect, int margin, UINT justify)
{
    if (text.empty())
        return;
    // A text a few pixels too wide for its padding gives up padding before
    // it gives up characters: a five-digit pid stays readable.
    constexpr int kLeastMargin = 2;
    if (margin > kLeastMargin) {
        const int room = static_cast<int>(rect.right - rect.left) - zx::gdi32::TextWidth(dc, text);
        // In a cell 40 wide with margin 6, a text of 32 leaves room 8, less than 12, so the margin
        // becomes 4 and the text just fits. A text of 50 gives a negative room, margin 2 and an
        // ellipsis.
        if (room < 2 * margin)
            margin = std::max(kLeastMargin, room / 2);
    }
    rect.left += margin;
    rect.right -= margin;
    if (rect.right <= rect.left)
        return;
    // The length is passed because a string_view needn't be null-terminated.
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &rect, kCellText | justify);
}

int LineHeightOf(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    TEXTMETRICA metrics{};
    const bool known = dc != nullptr && GetTextMetricsA(dc, &metrics);
    if (dc != nullptr)
        ReleaseDC(hwnd, dc);
    return known ? static_cast<int>(metrics.tmHeight) : 16;
}

} // namespace zx::comctl32
