/*
 * Draws and measures for the row painter with plain GDI and image-list calls on one device
 * context.
 */
#include "listctrl/DeviceContextCanvas.h"

int DeviceContextCanvas::Extent(LPCSTR text, int count) const
{
    // Stays 0 wide if the measuring call fails.
    SIZE size{0, 0};
    GetTextExtentPointA(m_hDC, text, count, &size);
    return size.cx;
}

void DeviceContextCanvas::FillSolid(const RECT& rect, COLORREF colour)
{
    // The brush lives only for this fill.
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(m_hDC, &rect, brush);
    DeleteObject(brush);
}

void DeviceContextCanvas::DrawText(LPCSTR text, const RECT& rect, UINT format)
{
    // DrawTextA takes a writable rectangle; the copy keeps the caller's unchanged.
    RECT area = rect;
    DrawTextA(m_hDC, text, -1, &area, format);
}

void DeviceContextCanvas::DrawStateImage(int image, int x, int y)
{
    if (m_hStateImages != nullptr)
        ImageList_Draw(m_hStateImages, image, m_hDC, x, y, ILD_TRANSPARENT);
}

void DeviceContextCanvas::DrawSmallImage(int image, int x, int y, COLORREF background, COLORREF foreground, UINT style)
{
    // Drawn at 16 by 16 pixels, whatever size the list's images have.
    if (m_hSmallImages != nullptr)
        ImageList_DrawEx(m_hSmallImages, image, m_hDC, x, y, 16, 16, background, foreground, style);
}
