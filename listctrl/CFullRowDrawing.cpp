/*
 * Turns full-row drawing on and off for a list window and keeps its rows' highlight bars
 * repainted. Painting runs in two steps: WidenPendingRepaint stretches the update region, then the
 * control asks for its rows and DrawFullRow passes each request, the stored colours and widths and
 * the text buffers to PaintFullRow. Focus changes take another path, which invalidates only the
 * affected rows and paints them at once. Apart from the constructor and the on/off switch, the
 * fields are only read here.
 */
#include "listctrl/CFullRowDrawing.h"

#include "listctrl/DeviceContextCanvas.h"
#include "listctrl/FullRowStyle.h"
#include "listctrl/ListWindowAccess.h"
#include "listctrl/RowLayout.h"
#include "listctrl/SelectionRows.h"

namespace {

DWORD StyleOf(HWND list) { return static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE)); }

} // namespace

CFullRowDrawing::CFullRowDrawing(BOOL bFullRowSel)
    : m_bFullRowSel(bFullRowSel),
      m_bClientWidthSel(TRUE),
      m_cxClient(0),
      m_cxStateImageOffset(0),
      m_clrTextBk(GetSysColor(COLOR_WINDOW)),
      m_clrBkgnd(GetSysColor(COLOR_WINDOW))
{
}

BOOL CFullRowDrawing::SwitchFullRowSelect(HWND list, BOOL bFullRowSel)
{
    // Drawing is held back while the style changes, so the list never shows
    // a half-switched state. Only one window can be locked at a time: when
    // another one is, it stays locked.
    const BOOL locked = LockWindowUpdate(list);
    // Set even when the style already matches, since the focus and paint checks read this flag
    // rather than the owner-draw bit.
    m_bFullRowSel = bFullRowSel;
    const OwnerDrawSwitch change = SwitchOwnerDraw(StyleOf(list), bFullRowSel != FALSE);
    if (change.changed)
        SetWindowLongA(list, GWL_STYLE, static_cast<LONG>(change.style));
    if (change.repaintAll)
        InvalidateRect(list, nullptr, TRUE);
    if (locked)
        LockWindowUpdate(nullptr);
    return change.changed ? TRUE : FALSE;
}

void CFullRowDrawing::DrawFullRow(HWND list, const DRAWITEMSTRUCT& request, RowTextBuffers buffers) const
{
    ListWindowAccess source(list);
    DeviceContextCanvas canvas(request.hDC, source.GetImageList(LVSIL_STATE), source.GetImageList(LVSIL_SMALL));
    RowPaintSettings settings;
    // Focus in a child window of the list counts as no focus here.
    settings.listHasFocus = GetFocus() == list;
    settings.style = StyleOf(list);
    settings.clientWidthSel = m_bClientWidthSel != FALSE;
    settings.cxClient = m_cxClient;
    settings.cxStateImageOffset = m_cxStateImageOffset;
    settings.clrTextBk = m_clrTextBk;
    settings.clrBkgnd = m_clrBkgnd;
    settings.clrHighlight = GetSysColor(COLOR_HIGHLIGHT);
    settings.clrHighlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    PaintFullRow(static_cast<int>(request.itemID), request.rcItem, settings, source, canvas, buffers);
}

void CFullRowDrawing::WidenPendingRepaint(HWND list) const
{
    if (!m_bClientWidthSel || !IsReportView(StyleOf(list)) || !m_bFullRowSel)
        return;
    // LVM_GETITEMRECT takes the wanted part in the left field. It fails on an empty list, and the
    // pending region is then left to the control untouched.
    RECT row0{LVIR_BOUNDS, 0, 0, 0};
    if (!SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row0)) || row0.right >= m_cxClient)
        return;

    // The paint context takes over the pending update region; the widened
    // box goes back in as the region the control then paints.
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(list, &paint);
    if (dc == nullptr)
        return;
    RECT clip{0, 0, 0, 0};
    if (GetClipBox(dc, &clip) == ERROR)
        clip = paint.rcPaint;
    // This has to follow BeginPaint, which validates the region it takes over; added earlier, the
    // widened box would be lost.
    if (const std::optional<RECT> widened = WidenedRepaintRect(clip, row0.right, m_cxClient))
        InvalidateRect(list, &*widened, FALSE);
    EndPaint(list, &paint);
}

void CFullRowDrawing::RepaintAfterFocusChange(HWND list, HWND other) const
{
    const bool otherIsChild = other != nullptr && GetParent(other) == list;
    if (FocusChangeRepaints(otherIsChild, m_bFullRowSel != FALSE, StyleOf(list)))
        InvalidateFocusDependentRows(list);
}

void CFullRowDrawing::InvalidateFocusDependentRows(HWND list)
{
    ListWindowAccess rows(list);
    ForEachFocusDependentRow(
        rows.GetStyle(), [&](int from, UINT flags) { return rows.GetNextRow(from, flags); },
        [&](int row) {
            const RECT rect = RowRectFromLabel(rows.GetRowRect(row, LVIR_BOUNDS), rows.GetRowRect(row, LVIR_LABEL));
            InvalidateRect(list, &rect, FALSE);
        });
    // Forces the paint now instead of waiting for the message queue to run empty.
    UpdateWindow(list);
}

LPCSTR CFullRowDrawing::FitText(HDC dc, LPCSTR text, int cxAvailable, int cxMargin, std::span<char> shortText)
{
    // Measuring needs no image lists, hence the two nulls.
    return FitTextToExtent(text, cxAvailable, cxMargin, DeviceContextCanvas(dc, nullptr, nullptr), shortText);
}
