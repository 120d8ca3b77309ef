#pragma once
// A notification from a common control to its parent: a WM_NOTIFY filled
// in with where it comes from.

#include "platform/comctl32/comctl32.h"
#include "platform/user32/ControlState.h"

namespace zx::comctl32 {

// Fills in the header of a notification from `from` (the first member of
// `nm`) and sends it to from's parent; 0 without a parent.
template <typename Notification>
LRESULT NotifyParent(HWND from, UINT code, Notification& nm)
{
    HWND parent = GetParent(from);
    if (parent == nullptr)
        return 0;
    nm.hdr.hwndFrom = from;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(from));
    nm.hdr.code = code;
    return SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

} // namespace zx::comctl32
