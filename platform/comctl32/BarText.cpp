/*
 * Measures text and fills rectangles for the bars, borrowing the window's device context and
 * releasing it before returning.
 */
#include "platform/comctl32/BarText.h"

#include <cstring>

namespace zx::comctl32 {

SIZE CharacterCell(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    TEXTMETRICA metrics{};
    // Stands when there is no device context or no metrics.
    SIZE cell{8, 16};
    if (dc != nullptr && GetTextMetricsA(dc, &metrics))
        cell = {metrics.tmAveCharWidth, metrics.tmHeight};
    if (dc != nullptr)
        ReleaseDC(hwnd, dc);
    return cell;
}

int TextWidth(HWND hwnd, const char* text, int length)
{
    if (text == nullptr)
        return 0;
    // A negative length means that the text is null-terminated.
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    HDC dc = GetDC(hwnd);
    SIZE size{0, 0};
    if (dc != nullptr) {
        GetTextExtentPoint32A(dc, text, length, &size);
        ReleaseDC(hwnd, dc);
    }
    return size.cx;
}

void FillSys(HDC dc, const RECT& rect, int colour) { FillRect(dc, &rect, GetSysColorBrush(colour)); }

} // namespace zx::comctl32
