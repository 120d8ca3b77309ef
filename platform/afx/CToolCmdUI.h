#pragma once
// The update object of one toolbar button: Enable and SetCheck change the
// button's state in the toolbar control.
#include "platform/afx/CCmdUI.h"

class CWnd;

class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    CWnd* m_pOther = nullptr; // the toolbar
};
