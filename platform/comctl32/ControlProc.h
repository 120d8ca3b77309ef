#pragma once
// What every common control's window procedure and notification share:
// the control's object found (or made, on WM_NCCREATE) from the window's
// ControlState and handed the message; a WM_NOTIFY to the parent.
#include <memory>

#include "platform/comctl32/comctl32.h"
#include "platform/user32/ControlState.h"

namespace zx::comctl32 {

// Control needs a constructor from its HWND and LRESULT handle(message, wParam, lParam).
template <typename Control>
LRESULT DispatchToControl(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    using States = zx::user32::ControlState<Control>;
    std::shared_ptr<Control> control =
        message == WM_NCCREATE ? States::attach(hwnd, std::make_shared<Control>(hwnd)) : States::of(hwnd);
    if (!control)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    const LRESULT result = control->handle(message, wParam, lParam);
    if (message == WM_NCDESTROY)
        States::release(hwnd);
    return result;
}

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
