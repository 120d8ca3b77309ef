#pragma once
// What an update handler is given: one command's menu entry or toolbar
// button, to enable, check or retitle. Menus and toolbars derive from it.
#include "platform/kernel32/WinTypes.h"

class CCmdTarget;

class CCmdUI {
public:
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetText(LPCSTR text);

    // Asks target for this command's update handler. With bDisableIfNoHandler,
    // when no update handler called Enable, the command is enabled exactly
    // when some object handles it. Returns whether an update handler took it.
    BOOL DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE; // set by Enable
    // Set by an update handler that leaves the command to the next target.
    BOOL m_bContinueRouting = FALSE;

    // Last values set, for the default implementation and tests.
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
};
