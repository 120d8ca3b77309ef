/*
 * Puts the row painter's drawing calls onto a device context, so the painter needs to know only
 * RowCanvas.
 */
#pragma once
// The row painter's surface: a device context and the list's two image
// lists (either may be missing).
#include "listctrl/RowPainter.h"
#include "platform/comctl32/comctl32.h"

class DeviceContextCanvas final : public RowCanvas {
public:
    // With two null image lists the object still serves for measuring text.
    DeviceContextCanvas(HDC dc, HIMAGELIST stateImages, HIMAGELIST smallImages)
        : m_hDC(dc), m_hStateImages(stateImages), m_hSmallImages(smallImages)
    {
    }

    int Extent(LPCSTR text, int count) const override;
    // Returns the former colour, which lets a caller put it back.
    COLORREF SetTextColour(COLORREF colour) override { return SetTextColor(m_hDC, colour); }
    COLORREF SetBackColour(COLORREF colour) override { return SetBkColor(m_hDC, colour); }
    void FillSolid(const RECT& rect, COLORREF colour) override;
    void DrawText(LPCSTR text, const RECT& rect, UINT format) override;
    void DrawFocusRect(const RECT& rect) override { ::DrawFocusRect(m_hDC, &rect); }
    void DrawStateImage(int image, int x, int y) override;
    void DrawSmallImage(int image, int x, int y, COLORREF background, COLORREF foreground, UINT style) override;

private:
    // Borrowed handles: nothing here releases them, and they must outlive the object's use.
    HDC m_hDC;
    HIMAGELIST m_hStateImages;
    HIMAGELIST m_hSmallImages;
};
