#pragma once
// The base of every framework class that receives commands or messages:
// it owns the message-map lookup and the command dispatch.
#include "platform/afx/CObject.h"
#include "platform/afx/MessageMap.h"

class CCmdUI;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Runs this object's handler for command `nID` (nCode CN_COMMAND) or its
    // update handler (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI*). TRUE when a
    // handler ran; with pHandlerInfo given, only reports whether one exists.
    // Frames override it to route on to views and documents.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    // The first entry of the map chain for this message, code and id, or null.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID);

    DECLARE_MESSAGE_MAP()
};
