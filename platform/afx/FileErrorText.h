#pragma once
// The framework's words for a file that can't be saved or opened, and the
// file name it proposes for a document that has none.
#include "platform/afx/CString.h"

namespace zx::afx {

// "Can't save the file "NAME": REASON" (or open), the reason being the
// system's text of the error code, or its number when it has none.
CString FileErrorText(LPCSTR path, BOOL saving, DWORD error);
// The title up to its first character that a file name shouldn't carry.
CString ProposedFileName(const CString& title);

} // namespace zx::afx
