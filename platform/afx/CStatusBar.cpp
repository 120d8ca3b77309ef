/*
 * Keeps a list of panes beside the native status bar control and pushes every change to it, edges
 * through SB_SETPARTS and texts through SB_SETTEXTA. SetIndicators builds the list from string
 * resources, and later calls change one pane by its index. Whatever alters a width also recomputes
 * the edges, since panes share one row. During a command update a CStatusCmdUI visits the
 * indicator panes, and what the handlers decide comes back as pane texts. The window has to exist
 * before SetIndicators is called.
 */
#include "platform/afx/CStatusBar.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/comctl32/StatusBarLayout.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// An indicator pane's update: enabled shows its text, disabled leaves it blank.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override
    {
        CCmdUI::Enable(bOn);
        const int index = static_cast<int>(m_nIndex);
        // Enabling keeps a text the handler set: the pane would flicker between two texts at each update.
        if (!bOn)
            m_pBar->SetPaneText(index, CString());
        else if (m_pBar->GetPaneText(index).IsEmpty())
            m_pBar->SetPaneText(index, m_pBar->GetIndicatorText(index));
    }
    // A text set here before Enable(TRUE) survives it, because Enable fills in the indicator only
    // when the pane is empty.
    void SetText(LPCSTR text) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), text); }
    CStatusBar* m_pBar = nullptr;
};

int TextWidthOf(HWND hwnd, const CString& text)
{
    HDC dc = ::GetDC(hwnd);
    SIZE size{0, 0};
    // Without a device context the size stays zero, so the caller gets a width of 0.
    if (dc != nullptr) {
        ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
        ::ReleaseDC(hwnd, dc);
    }
    return size.cx;
}

int TextHeightOf(HWND hwnd)
{
    HDC dc = ::GetDC(hwnd);
    SIZE size{0, 0};
    if (dc != nullptr) {
        ::GetTextExtentPoint32A(dc, "M", 1, &size);
        ::ReleaseDC(hwnd, dc);
    }
    return size.cy;
}

} // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar(STATUSCLASSNAMEA, dwStyle, pParentWnd, nID, 0);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (m_hWnd == nullptr || lpIDArray == nullptr || nIDCount <= 0)
        return FALSE;
    // Built aside and moved in at the end: a string that fails to load leaves the former panes
    // untouched.
    std::vector<Pane> panes;
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane{lpIDArray[i], 0, CString(), CString(), 0};
        if (pane.id != ID_SEPARATOR) {
            if (!pane.indicator.LoadString(pane.id))
                return FALSE;
            // As wide as its text, plus a character's room.
            pane.width = TextWidthOf(m_hWnd, pane.indicator + " ");
            // The pane starts out showing its indicator, until an update disables it.
            pane.text = pane.indicator;
        }
        panes.push_back(pane);
    }
    m_panes = std::move(panes);
    // The parts have to exist in the control before texts can be sent to them.
    UpdatePartEdges();
    for (int i = 0; i < GetCount(); ++i)
        SendMessage(SB_SETTEXTA, static_cast<WPARAM>(i),
                    reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_panes[static_cast<size_t>(i)].text)));
    return TRUE;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].id : 0;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    // With duplicate ids the lowest index wins.
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<size_t>(i)].id == nIDFind)
            return i;
    return -1;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    const CString text(lpszNewText);
    // Updates repeat often, so an unchanged text sends nothing to the control and causes no
    // repaint.
    if (pane.text == text)
        return TRUE;
    pane.text = text;
    // A fitted pane may grow from 0 or shrink to it here, which moves its neighbours' edges too.
    if (pane.style & kPaneFitsItsText) {
        if (const int width = FittedWidth(pane); width != pane.width) {
            pane.width = width;
            UpdatePartEdges();
        }
    }
    return SendMessage(SB_SETTEXTA, static_cast<WPARAM>(nIndex),
                       reinterpret_cast<LPARAM>(static_cast<LPCSTR>(pane.text))) != 0;
}

int CStatusBar::FittedWidth(const Pane& pane) const
{
    // An empty text must skip the measuring, as the added blank alone would give the pane some
    // width.
    return pane.text.IsEmpty() ? 0 : TextWidthOf(m_hWnd, pane.text + " ");
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = 0;
        nStyle = 0;
        cxWidth = 0;
        return;
    }
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.id;
    nStyle = pane.style;
    cxWidth = pane.width;
}

BOOL CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount() || cxWidth < 0)
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    // Only id, style and width change; the indicator and the shown text stay as they were under
    // the former id.
    pane.id = nID;
    pane.style = nStyle;
    // A fitted pane ignores cxWidth, though a negative one has already been refused above.
    pane.width = (nStyle & kPaneFitsItsText) ? FittedWidth(pane) : cxWidth;
    UpdatePartEdges();
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].text : CString();
}

CString CStatusBar::GetIndicatorText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].indicator : CString();
}

// Text 16 pixels high with edges of 2 gives a bar 16 + 2 * 2 = 20 high.
CSize CStatusBar::CalcFixedLayout(BOOL, BOOL, int stretchLength)
{
    // One line of text between the bar's edges, along the whole side.
    return CSize(stretchLength, TextHeightOf(m_hWnd) + 2 * ::GetSystemMetrics(SM_CYEDGE));
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CStatusCmdUI state;
    state.m_pBar = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = GetItemID(static_cast<int>(state.m_nIndex));
        // The message pane belongs to the frame's prompts.
        if (state.m_nID == ID_SEPARATOR)
            continue;
        // Ends in the Enable and SetText overrides above, which write to the pane at m_nIndex.
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // The first pane takes up the slack, so a new client width moves the edges even though no
    // pane's own width changed.
    UpdatePartEdges();
}

void CStatusBar::UpdatePartEdges()
{
    // A WM_SIZE can arrive before SetIndicators has made any panes.
    if (m_hWnd == nullptr || m_panes.empty())
        return;
    CRect client;
    GetClientRect(&client);
    std::vector<int> widths;
    for (const Pane& p : m_panes)
        widths.push_back(p.width);
    // SB_SETPARTS wants the right edge of each part, not its width, hence the conversion.
    std::vector<int> rights = zx::comctl32::StretchFirstPane(widths, client.Width(), ::GetSystemMetrics(SM_CXEDGE));
    SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
}
