/*
 * Ends the message-map chain with an empty root map and carries out commands through the entry
 * found for the object's most derived map.
 */
#include "platform/afx/CCmdTarget.h"

#include "platform/afx/CCmdUI.h"
#include "platform/afx/MessageEntryCache.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The all-zero entry with a null handler ends the table, and the null parent in the map ends
    // the chain.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID)
{
    return zx::afx::LookUpMessageEntry(map, nMessage, nCode, nID);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    const UINT code = static_cast<UINT>(nCode);
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), WM_COMMAND, code, nID);
    if (entry == nullptr)
        return FALSE;
    // A query stops before the handler runs; CCmdUI::DoUpdate uses this to learn whether a command
    // has a taker.
    if (pHandlerInfo != nullptr)
        return TRUE;
    if (code == CN_UPDATE_COMMAND_UI) {
        // A handler may pass the update on to the next target in the route.
        auto* cmdUI = static_cast<CCmdUI*>(pExtra);
        if (cmdUI == nullptr)
            return FALSE;
        // Cleared before the call, so only a handler that sets it again makes this return FALSE
        // and lets routing continue.
        cmdUI->m_bContinueRouting = FALSE;
        entry->pfn(this, nID, reinterpret_cast<LPARAM>(pExtra));
        return !cmdUI->m_bContinueRouting;
    }
    entry->pfn(this, nID, 0);
    return TRUE;
}
