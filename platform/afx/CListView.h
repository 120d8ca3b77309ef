#pragma once
// A view that is a list view control. Owner-drawn rows come back to the
// view's DrawItem by reflection from the frame.
#include "platform/afx/CListCtrl.h"
#include "platform/afx/CView.h"

class CListView : public CCtrlView {
    DECLARE_DYNCREATE(CListView)
public:
    CListView();
    // The list control of this view's window; callable from any thread (it
    // only sends messages to the window).
    CListCtrl& GetListCtrl() const { return m_listCtrl; }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnHandleChanged() override { m_listCtrl.ForwardTo(this); }

private:
    // Not attached (not in the window map): it only forwards to m_hWnd.
    mutable CListCtrl m_listCtrl;
};
