/*
 * Fills, frames and inverts rectangles on a device context. A call resolves its handle, shifts the
 * rectangle by the context's origin into canvas coordinates, cuts it to the clip and passes the
 * rest to the context's canvas. That canvas may be the screen, a bitmap or one limited to visible
 * pieces. Bad arguments set the last error, while a rectangle clipped away entirely still counts
 * as success.
 */
#include "platform/gdi32/GdiObjects.h"
#include "platform/kernel32/kernel32.h"

using namespace zx::gdi32;

namespace {

// With origin (100, 50), the rectangle {0, 0, 10, 10} becomes {100, 50, 110, 60}; a clip ending at
// x = 105 leaves {100, 50, 105, 60}.
bool Fill(DeviceContext& dc, const RECT& rect, COLORREF colour)
{
    auto area = zx::display::Intersect(dc.toCanvas(rect), dc.state.clip);
    if (!area.empty())
        dc.canvas->fillRect(area, colour);
    return true;
}

} // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle)
{
    auto dc = LookupDC(handle);
    auto brush = ResolveBrush(brushHandle);
    if (!dc || !brush || !rect) {
        // A bad handle takes precedence over a null rectangle in the reported error.
        SetLastError(dc && brush ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!brush->hollow)
        Fill(*dc, *rect, brush->colour);
    return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brushHandle)
{
    auto dc = LookupDC(handle);
    auto brush = ResolveBrush(brushHandle);
    if (!dc || !brush || !rect) {
        SetLastError(dc && brush ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    if (brush->hollow)
        return 1;
    const RECT& r = *rect;
    // The strips lie inside the rectangle and share corner pixels, which is harmless with one
    // solid colour.
    Fill(*dc, {r.left, r.top, r.right, r.top + 1}, brush->colour);
    Fill(*dc, {r.left, r.bottom - 1, r.right, r.bottom}, brush->colour);
    Fill(*dc, {r.left, r.top, r.left + 1, r.bottom}, brush->colour);
    Fill(*dc, {r.right - 1, r.top, r.right, r.bottom}, brush->colour);
    return 1;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect)
{
    auto dc = LookupDC(handle);
    if (!dc || !rect) {
        SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto area = zx::display::Intersect(dc->toCanvas(*rect), dc->state.clip);
    if (!area.empty())
        dc->canvas->invertFocusRect(area, area);
    return TRUE;
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop)
{
    auto dc = LookupDC(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    COLORREF colour;
    if (rop == PATCOPY)
        colour = dc->state.brush ? dc->state.brush->colour : RGB(255, 255, 255);
    else if (rop == BLACKNESS)
        colour = RGB(0, 0, 0);
    else if (rop == WHITENESS)
        colour = RGB(255, 255, 255);
    else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Fill(*dc, {x, y, x + width, y + height}, colour);
    return TRUE;
}
