#pragma once
// The drawing design shared by the full-row list classes: their fields and
// what they do with their list window. Each class derives from its
// framework list class first and from this second, so these fields follow
// what the framework class holds, and hands in its own text buffers.
#include <span>

#include "listctrl/RowPainter.h"
#include "platform/comctl32/comctl32.h"

class CFullRowDrawing {
public:
    BOOL GetFullRowSel() const { return m_bFullRowSel; }

    // Marks for repainting the rows whose look depends on the focus, and
    // repaints them at once.
    static void InvalidateFocusDependentRows(HWND list);

protected:
    explicit CFullRowDrawing(BOOL bFullRowSel);
    ~CFullRowDrawing() = default;

    BOOL SwitchFullRowSelect(HWND list, BOOL bFullRowSel);
    void DrawFullRow(HWND list, const DRAWITEMSTRUCT& request, RowTextBuffers buffers) const;
    // Before the control paints: makes a pending repaint reach the client
    // area's right edge, so bars beyond the last column are redrawn too.
    void WidenPendingRepaint(HWND list) const;
    // After the control handled a focus change with `other` (may be null).
    void RepaintAfterFocusChange(HWND list, HWND other) const;
    static LPCSTR FitText(HDC dc, LPCSTR text, int cxAvailable, int cxMargin, std::span<char> shortText);

    BOOL m_bFullRowSel;
    BOOL m_bClientWidthSel;
    int m_cxClient;
    int m_cxStateImageOffset;
    COLORREF m_clrTextBk;
    COLORREF m_clrBkgnd;
};
