/*
 * Records the state an update handler sets, and falls back on whether the command has a handler at
 * all when no state was set.
 */
#include "platform/afx/CCmdUI.h"

#include "platform/afx/CCmdTarget.h"

void CCmdUI::Enable(BOOL bOn)
{
    m_bEnabled = bOn ? TRUE : FALSE;
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) { m_nCheck = nCheck; }

void CCmdUI::SetText(LPCSTR) {}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler)
{
    if (target == nullptr)
        return FALSE;
    // Cleared first so that an Enable call from this update can be told from an earlier one;
    // Enable(FALSE) counts as well.
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (bDisableIfNoHandler && !m_bEnableChanged) {
        // A command that some object would carry out stays enabled.
        Enable(target->OnCmdMsg(m_nID, static_cast<int>(CN_COMMAND), nullptr, reinterpret_cast<void*>(1)));
    }
    return handled;
}
