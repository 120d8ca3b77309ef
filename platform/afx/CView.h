#pragma once
// A view: a child window of a frame that shows its document. Views are
// created dynamically by the document template and delete themselves when
// their window is gone.
#include "platform/afx/CDC.h"
#include "platform/afx/CWnd.h"

class CDocument;
class CFrameWnd;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnInitialUpdate();
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The view itself, then its document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    // The nearest frame among the window's parents, or null.
    CFrameWnd* GetParentFrame() const;

    // Set by the document when it adds the view.
    CDocument* m_pDocument = nullptr;

protected:
    CView() = default;
    // Leaves its document.
    ~CView() override;
    void PostNcDestroy() override;
    // A view created with a context joins the context's document.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// A view that is a control window: the control paints itself.
class CCtrlView : public CView {
    DECLARE_DYNAMIC(CCtrlView)
public:
    CCtrlView(LPCSTR lpszClass, DWORD dwStyle);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;

protected:
    CString m_strClass;
    DWORD m_dwDefaultStyle;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
