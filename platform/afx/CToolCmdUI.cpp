/*
 * Passes the state chosen by an update handler to the base class, then to the toolbar button with
 * the same command ID.
 */
#include "platform/afx/CToolCmdUI.h"

#include "platform/afx/CWnd.h"

void CToolCmdUI::Enable(BOOL bOn)
{
    CCmdUI::Enable(bOn);
    if (m_pOther != nullptr)
        m_pOther->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELPARAM(bOn ? 1 : 0, 0));
}

void CToolCmdUI::SetCheck(int nCheck)
{
    CCmdUI::SetCheck(nCheck);
    // Any nonzero value checks the button, so 2 is sent as 1.
    if (m_pOther != nullptr)
        m_pOther->SendMessage(TB_CHECKBUTTON, m_nID, MAKELPARAM(nCheck != 0 ? 1 : 0, 0));
}
