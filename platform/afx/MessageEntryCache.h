#pragma once
// Message-map look-ups, remembered. A map is a static table that never
// changes, so the answer for (map, message, code, id) holds for ever; each
// thread keeps its recent answers, misses included (most messages of a
// control's window have no entry and go on to the control's procedure).
#include "platform/afx/MessageMap.h"

namespace zx::afx {

// The first entry of the chain from `map` for this message, code and id, or
// null: a walk of the chain.
const AFX_MSGMAP_ENTRY* SearchMessageMaps(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID);
// The same answer, from this thread's cache when it holds it.
const AFX_MSGMAP_ENTRY* LookUpMessageEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID);

} // namespace zx::afx
