#pragma once
// A dialog window's extra bytes, all in one place. The first
// DLGWINDOWEXTRA bytes are the platform's room for a dialog procedure (its
// message result, its procedure, its user data) and are left to it; the
// dialog manager keeps its own slots after them.
#include <memory>

#include "platform/user32/ControlState.h"

constexpr int DLGWINDOWEXTRA = 30;

namespace zx::user32 {

// The dialog manager's DialogState: the procedure, the controls, the
// default button, how the dialog ended.
inline constexpr int kDialogStateSlot = 32;
// The state of a dialog procedure of the platform's own (a file dialog, a
// message box), attached on WM_INITDIALOG and let go on WM_NCDESTROY.
inline constexpr int kDialogProcStateSlot = 40;
inline constexpr int kDialogExtraBytes = kDialogProcStateSlot + static_cast<int>(sizeof(LONG_PTR));
static_assert(kDialogStateSlot >= DLGWINDOWEXTRA);

// The state of one of the platform's own dialog procedures. Its caller
// makes it and passes a pointer to its shared pointer as the dialog's
// parameter; the procedure asks of() with every message.
template <typename State>
class DialogProcState {
public:
    // Attached on WM_INITDIALOG, let go once WM_NCDESTROY is handled; null
    // before and after.
    static std::shared_ptr<State> of(HWND dialog, UINT message, LPARAM lParam)
    {
        if (message == WM_INITDIALOG)
            return lParam ? States::attach(dialog, *reinterpret_cast<const std::shared_ptr<State>*>(lParam)) : nullptr;
        std::shared_ptr<State> state = States::of(dialog);
        if (message == WM_NCDESTROY)
            States::release(dialog);
        return state;
    }

private:
    using States = ControlState<State, kDialogProcStateSlot>;
};

} // namespace zx::user32
