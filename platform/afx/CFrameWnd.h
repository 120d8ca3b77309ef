#pragma once
// A frame: the top-level window around a document's view. This basic frame
// creates its view from the creation context, keeps it filling the client
// area, routes commands to the view (and so the document) before itself and
// the application, and takes its caption from the document string.
#include <vector>

#include "platform/afx/AfxBarIds.h"
#include "platform/afx/AfxIds.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/DragOutline.h"

struct HACCEL__;
using HACCEL = HACCEL__*;
class CControlBar;
class CDocument;
class CView;
class CMiniDockFrameWnd;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;

    // Creates the frame window with the first field of string nIDResource
    // as its title; the context's view class gives the view.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Makes the pane the active view when none is, runs the views' initial
    // update and, with bMakeVisible, shows the frame.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew);
    virtual CDocument* GetActiveDocument();

    // Places the bars along their sides (bars that cannot dock first, so
    // that the status bar runs under a bar docked at the left or right),
    // then the view over what is left.
    virtual void RecalcLayout(BOOL bNotify = TRUE);

    // Docking: the sides of this frame that take bars (CBRS_ALIGN_ bits).
    void EnableDocking(DWORD dwDockStyle);
    // Docks the bar at a side: AFX_IDW_DOCKBAR_TOP/LEFT/RIGHT/BOTTOM, or 0
    // for the first side both the bar and the frame allow.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    // Floats the bar in a small frame of its own, its top-left corner at a
    // screen point.
    void FloatControlBar(CControlBar* pBar, CPoint point);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID);
    // The mouse took hold of a bar at a point of the bar; released near a
    // side it docks there, elsewhere it floats.
    void BeginBarDrag(CControlBar* pBar, CPoint pointInBar);
    void ToggleBarFloating(CControlBar* pBar);
    // Where the bar being dragged would stand if let go at this screen
    // point: its docked strip along a side, or its floating frame.
    CRect BarDropRect(POINT screenPoint) const;
    // The outline a drag shows meanwhile (shown() is false between drags).
    const zx::afx::DragOutline& GetBarDragOutline() const { return m_dragOutline; }

    // The status bar's message pane: a command's prompt (the part of its
    // string before the newline), or the idle message.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);
    CWnd* GetMessageBar();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    const CString& GetTitle() const { return m_strTitle; }

    // The active view (and through it its document), the frame itself, then
    // the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    UINT m_nIDHelp = 0;
    // Menu entries without a handler are greyed.
    BOOL m_bAutoMenuEnable = TRUE;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnDestroy();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMenuSelect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEnterIdle(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg void OnBarCheck(UINT nID);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    // Loads the menu and accelerators of the frame's resource.
    void LoadFrameResources(UINT nIDResource);
    void UpdateMenuPopup(HMENU hMenu);
    void PlaceBars(CRect& rect, bool dockable);
    CMiniDockFrameWnd* FloatingFrameOf(CControlBar* pBar) const;

    CString m_strTitle;
    CView* m_pViewActive = nullptr;
    DWORD m_dwDockStyle = 0;
    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;
    UINT m_nIDTracking = 0; // the prompt the message pane shows now
    UINT m_nIDLastMessage = 0;
    BOOL m_bInRecalcLayout = FALSE;
    // The bar the mouse is dragging, and where on the bar it took hold.
    CControlBar* m_pDragBar = nullptr;
    CPoint m_dragGrip;
    // The dragged bar's shapes, measured once when the drag starts: laying a
    // bar out to measure it changes its layout, which must not happen on
    // every move.
    struct BarShapes {
        CSize horizontal;
        CSize vertical;
        CSize floating; // its small frame, caption and border included
    } m_dragShapes;
    UINT DockSiteWithin(CControlBar* pBar, POINT screenPoint, CSize horizontal) const;
    void MeasureDraggedBar(CControlBar* pBar);
    zx::afx::DragOutline m_dragOutline;
    std::vector<CMiniDockFrameWnd*> m_floatingFrames;

    DECLARE_MESSAGE_MAP()
};
