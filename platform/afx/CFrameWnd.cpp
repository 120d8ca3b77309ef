/*
 * Runs a top-level window whose client area holds one view. While LoadFrame is still creating the
 * window, WM_CREATE leads through OnCreate and OnCreateClient to CreateView, which builds the view
 * from the context's runtime class. InitialUpdateFrame, called after LoadFrame, picks the active
 * view; that pointer then decides where focus goes, who sees a command first and which document
 * names the caption. The object deletes itself once its window is gone.
 */
#include "platform/afx/CFrameWnd.h"
#include "platform/user32/menus.h"

#include "platform/afx/CDocument.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/kernel32/Resources.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_DESTROY()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_MENUSELECT, OnMenuSelect)
ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString fields;
    if (const char* text = zx::res::FindString(static_cast<WORD>(nIDResource)))
        fields = text;
    // Newlines part the string's fields: "Editor\nText" gives the title "Editor". A string without
    // a newline is the title whole, and a missing string leaves it empty.
    const int end = fields.Find('\n');
    m_strTitle = end < 0 ? fields : fields.Left(end);
    // The menu is there from the start, so that the bars and the view are
    // laid out in the client area that it leaves.
    m_hMenuDefault = ::LoadMenuA(nullptr, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(nIDResource)));
    // WM_CREATE is handled inside this call, so the view already exists when it returns.
    if (!CreateEx(0, nullptr, m_strTitle, dwDefaultStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, m_hMenuDefault, pContext))
        return FALSE;
    // The frame's icon is the resource's of the same number, where there is one.
    if (HICON icon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(nIDResource))))
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    LoadFrameResources(nIDResource);
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) { return CWnd::PreCreateWindow(cs); }

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    return OnCreateClient(lpCreateStruct, context) ? 0 : -1;
}

// A frame without a context or view class is allowed and stays empty. Only a view that was asked
// for and could not be made stops the creation, through the -1 of OnCreate.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return TRUE;
    return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    // Any CWnd may fill the pane, but InitialUpdateFrame makes it the active view only if it is a
    // CView.
    auto* view = object != nullptr && object->IsKindOf(RUNTIME_CLASS(CWnd)) ? static_cast<CWnd*>(object) : nullptr;
    if (view == nullptr) {
        delete object;
        SetLastError(ERROR_INVALID_FUNCTION);
        return nullptr;
    }
    // A view that fails to be created has deleted itself.
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    // The view was created with an empty rectangle. This gives it its place, provided nID is
    // AFX_IDW_PANE_FIRST, the one pane RecalcLayout moves.
    RecalcLayout();
    return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    if (GetActiveView() == nullptr) {
        CWnd* pane = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST)));
        if (pane != nullptr && pane->IsKindOf(RUNTIME_CLASS(CView)))
            SetActiveView(static_cast<CView*>(pane));
    }
    // The views get their initial update before the frame is shown. With FALSE neither happens;
    // just the active view and the caption are set.
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
        ShowWindow(SW_SHOW);
        if (m_pViewActive != nullptr)
            m_pViewActive->SetFocus();
    }
    (void)pDoc;
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::SetActiveView(CView* pViewNew) { m_pViewActive = pViewNew; }

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr; }

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (m_hWnd == nullptr)
        return;
    CString caption = m_strTitle;
    CDocument* document = GetActiveDocument();
    // A document titled "Notes" in a frame titled "Editor" gives "Notes - Editor"; without
    // FWS_ADDTOTITLE or a document title the caption is "Editor" alone.
    if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE) && document != nullptr && !document->GetTitle().IsEmpty())
        caption = document->GetTitle() + " - " + m_strTitle;
    CString current;
    GetWindowText(current);
    // Setting the text only when it differs spares the caption a needless redraw.
    if (!(current == caption))
        SetWindowText(caption);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The first handler that takes the command ends the search, so a view can override the frame,
    // and the frame the application.
    if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnClose()
{
    // Closing the main window ends the run: its destruction posts the quit.
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The pointer may outlast the view's window, hence the check before focus is passed on.
    if (m_pViewActive != nullptr && ::IsWindow(m_pViewActive->m_hWnd))
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnDestroy()
{
    // A parent gets WM_DESTROY before its children are destroyed, so dropping the pointer here
    // keeps later commands and focus changes from reaching a view that is going away.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

// The frame must therefore come from new, and must not be touched after its window is destroyed.
void CFrameWnd::PostNcDestroy() { delete this; }
