/*
 * Runs a frame's toolbar on top of the common toolbar control, which holds the buttons, images and
 * button states; the methods mostly turn calls into TB_ messages. LoadToolBar fills the control in
 * a fixed order: sizes, buttons, then images. The two layout methods change the control and then
 * report the resulting size, so asking for a size also applies it. OnUpdateCmdUI walks the buttons
 * with one CToolCmdUI, while the notification and mouse handlers use the bar's styles and its
 * docking frame to supply tips, prompts and dragging.
 */
#include "platform/afx/CToolBar.h"

#include <cstdio>
#include <vector>

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CToolCmdUI.h"
#include "platform/kernel32/Resources.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_NOTIFY_REFLECT(TBN_HOTITEMCHANGE, OnHotItemChange)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Tooltips are the control's own; whether they show is the bar style's.
    return CreateBar(TOOLBARCLASSNAMEA, dwStyle, pParentWnd, nID, TBSTYLE_TOOLTIPS | TBSTYLE_FLAT);
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    HBITMAP strip = ::LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(nIDResource)));
    if (strip == nullptr)
        return FALSE;
    // The control copies the images; the strip is ours to delete.
    TBADDBITMAP bitmap{nullptr, reinterpret_cast<UINT_PTR>(strip)};
    // TB_ADDBITMAP answers with the index of the first new image, or -1 on failure, so index 0 is
    // a success.
    const BOOL added = SendMessage(TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&bitmap)) >= 0;
    DeleteObject(strip);
    return added;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    // The remaining buttons move down after each deletion, so deleting index 0 until the count is
    // 0 empties the bar.
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    // A null array or a count of 0 is a valid request for an empty bar, which the loop above has
    // already produced.
    if (lpIDArray == nullptr || nIDCount <= 0)
        return TRUE;
    // The vector zeroes its entries, so the fields not set below go to the control as 0.
    std::vector<TBBUTTON> buttons(static_cast<size_t>(nIDCount));
    // Counts real buttons only: commands A, separator, B get images 0 and 1, so the strip needs no
    // picture for a separator.
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON& b = buttons[static_cast<size_t>(i)];
        b.idCommand = static_cast<int>(lpIDArray[i]);
        b.fsState = TBSTATE_ENABLED;
        if (lpIDArray[i] == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
        } else {
            b.fsStyle = TBSTYLE_BUTTON;
            b.iBitmap = image++;
        }
    }
    return SendMessage(TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())) != 0;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    // The control accepts an image size only before its first bitmap is added, so this has to come
    // before LoadBitmap.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(static_cast<WORD>(sizeImage.cx), static_cast<WORD>(sizeImage.cy)));
    // A zero or negative width or height leaves the button size to the control.
    if (sizeButton.cx > 0 && sizeButton.cy > 0)
        SendMessage(TB_SETBUTTONSIZE, 0,
                    MAKELPARAM(static_cast<WORD>(sizeButton.cx), static_cast<WORD>(sizeButton.cy)));
}

int CToolBar::GetCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }

int CToolBar::CommandToIndex(UINT nIDFind) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nIDFind)); }

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON b{};
    // An index the control rejects gives 0.
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b)))
        return 0;
    return (b.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    // When the control has no such item, the caller gets an empty rectangle instead of its old
    // contents.
    if (!SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)))
        ::SetRectEmpty(lpRect);
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz, int stretchLength)
{
    // The buttons lie along the bar, or one under the other at a side.
    const DWORD style = GetStyle();
    // Only the CCS_VERT bit can differ from the current style, so the comparison below detects
    // exactly a change of direction.
    const DWORD wanted = bHorz ? (style & ~CCS_VERT) : (style | CCS_VERT);
    if (wanted != style) {
        ModifyStyle(CCS_VERT, bHorz ? 0 : CCS_VERT);
        SendMessage(TB_SETROWS, 1, 0);
    }
    // The control has to settle its own size before it is measured.
    SendMessage(TB_AUTOSIZE);
    SIZE size{0, 0};
    SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    // Stretching replaces the length and keeps the thickness: a measured 200 x 26 with
    // stretchLength 640 becomes 640 x 26 when horizontal.
    if (bStretch) {
        if (bHorz)
            size.cx = stretchLength;
        else
            size.cy = stretchLength;
    }
    return CSize(size.cx, size.cy);
}

CSize CToolBar::CalcFloatingLayout(int nRows)
{
    // Lines are wrapped in a horizontal control, so a bar that was docked at a side loses its
    // vertical style first.
    if (GetStyle() & CCS_VERT)
        ModifyStyle(CCS_VERT, 0);
    RECT rect{};
    // The 1 in the high word lets the control use more rows than nRows when it cannot split the
    // buttons into exactly that many. It writes the resulting bounds to rect.
    SendMessage(TB_SETROWS, MAKEWPARAM(static_cast<WORD>(nRows), 1), reinterpret_cast<LPARAM>(&rect));
    return CSize(rect.right - rect.left, rect.bottom - rect.top);
}

int CToolBar::GetRows() const { return static_cast<int>(SendMessage(TB_GETROWS)); }

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    // Enable and SetCheck send their messages to this window; without it they would reach only the
    // base class.
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const UINT id = GetItemID(static_cast<int>(state.m_nIndex));
        if (id == ID_SEPARATOR)
            continue;
        // The ID must be set before DoUpdate, because CToolCmdUI addresses the button by command
        // ID and not by index.
        state.m_nID = id;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

BOOL CToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == TTN_NEEDTEXTA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        // Cleared first, so a bar without CBRS_TOOLTIPS or a command without a string yields an
        // empty tip.
        info->szText[0] = '\0';
        if (!(m_dwStyle & CBRS_TOOLTIPS))
            return TRUE;
        // The tooltip is the part of the command's string after the newline.
        CString text;
        if (text.LoadString(static_cast<UINT>(header->idFrom))) {
            // "Open a file\nOpen" gives the tip "Open"; a string without a newline gives no tip.
            const int newline = text.Find('\n');
            const CString tip = newline < 0 ? CString() : text.Mid(newline + 1);
            // A tip longer than szText is cut to fit and still ends in a null.
            std::snprintf(info->szText, sizeof info->szText, "%s", static_cast<LPCSTR>(tip));
        }
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
    return CControlBar::OnNotify(wParam, lParam, pResult);
}

void CToolBar::OnHotItemChange(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!(m_dwStyle & CBRS_FLYBY))
        return;
    // idNew is the command under the mouse. The frame is sent that ID to show its prompt, and 0,
    // no hot button, brings back the idle message.
    auto* hot = reinterpret_cast<NMTBHOTITEM*>(pNMHDR);
    if (CFrameWnd* frame = GetDockingFrame())
        frame->SendMessage(WM_SETMESSAGESTRING,
                           hot->idNew != 0 ? static_cast<WPARAM>(hot->idNew) : AFX_IDS_IDLEMESSAGE);
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // TB_HITTEST takes a POINT and answers with a negative value for separators and empty space,
    // so both count as places to grab. A bar without a docking frame or with a zero m_dwDockStyle
    // leaves the click to the base class.
    POINT at = point;
    CFrameWnd* frame = GetDockingFrame();
    // Off the buttons, the mouse takes hold of the bar itself.
    if (frame != nullptr && m_dwDockStyle != 0 && SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&at)) < 0) {
        frame->BeginBarDrag(this, point);
        return;
    }
    CControlBar::OnLButtonDown(nFlags, point);
}

void CToolBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    POINT at = point;
    CFrameWnd* frame = GetDockingFrame();
    // The same test as for dragging, so a double click on a button stays with the control.
    if (frame != nullptr && m_dwDockStyle != 0 && SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&at)) < 0) {
        frame->ToggleBarFloating(this);
        return;
    }
    CControlBar::OnLButtonDblClk(nFlags, point);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const zx::res::Toolbar* resource = zx::res::FindToolbar(static_cast<WORD>(nIDResource));
    if (resource == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return FALSE;
    }
    std::vector<UINT> ids(resource->items.begin(), resource->items.end());
    // The zero button size makes SetSizes pass on the image size alone. This call stays ahead of
    // LoadBitmap for the reason given in SetSizes.
    SetSizes(CSize(0, 0), CSize(resource->buttonWidth, resource->buttonHeight));
    if (!SetButtons(ids.data(), static_cast<int>(ids.size())))
        return FALSE;
    return LoadBitmap(nIDResource);
}
