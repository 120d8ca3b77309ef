#pragma once
// A dialog window's extra bytes, all in one place. The first
// DLGWINDOWEXTRA bytes are the platform's room for a dialog procedure (its
// message result, its procedure, its user data) and are left to it; the
// dialog manager keeps its own slots after them.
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

template <typename State>
using DialogProcState = ControlState<State, kDialogProcStateSlot>;

} // namespace zx::user32
