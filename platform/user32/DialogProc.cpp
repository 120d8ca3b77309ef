// The dialog class's procedure: the dialog's own DLGPROC first, then the
// default behaviour of a dialog.
#include "platform/user32/DialogLayout.h"
#include "platform/user32/DialogState.h"

using namespace zx::user32;

namespace {

// An id set by DM_SETDEFID takes precedence over what the controls say of themselves: with it set,
// a button reporting DLGC_DEFPUSHBUTTON is ignored, and no match gives null.
HWND DefaultButtonOf(const DialogState& state)
{
    for (HWND control : state.controls) {
        bool isDefault = state.defaultId ? GetDlgCtrlID(control) == state.defaultId
                                         : (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
        if (isDefault)
            return control;
    }
    return nullptr;
}

LRESULT DefaultId(const DialogState& state)
{
    // The id goes in the low word and DC_HASDEFID in the high one, so a result of 0 means there is
    // no default button.
    if (state.defaultId)
        return MAKELRESULT(state.defaultId, DC_HASDEFID);
    if (HWND button = DefaultButtonOf(state))
        return MAKELRESULT(static_cast<WORD>(GetDlgCtrlID(button)), DC_HASDEFID);
    return 0;
}

void SetDefaultId(DialogState& state, WORD id)
{
    // The old button must be found before defaultId changes, because DefaultButtonOf searches by
    // that field.
    if (HWND old = DefaultButtonOf(state))
        SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    state.defaultId = id;
    // Only a control that reports itself as a non-default push button gets the style; other kinds
    // of control keep theirs, though the id is still recorded.
    for (HWND control : state.controls)
        if (GetDlgCtrlID(control) == id && (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
            SendMessageA(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void RestoreFocus(HWND dialog, DialogState& state)
{
    // The saved control may have been destroyed or moved out of the dialog since, so it is checked
    // first; otherwise the first tab stop gets the focus.
    HWND target = state.savedFocus && IsWindow(state.savedFocus) && IsChild(dialog, state.savedFocus)
                      ? state.savedFocus
                      : GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target)
        SetFocus(target);
}

} // namespace

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Holding the shared pointer keeps the state valid while the procedure runs, even if it
    // destroys the dialog.
    std::shared_ptr<DialogState> state = FindDialogState(dialog);
    if (!state)
        return DefWindowProcA(dialog, message, wParam, lParam);
    if (message == kEndDialogRequest) // not the procedure's to answer
        return EndDialog(dialog, static_cast<INT_PTR>(lParam));
    // A DLGPROC's nonzero answer is the message's result.
    if (state->proc)
        if (INT_PTR handled = state->proc(dialog, message, wParam, lParam))
            return handled;
    switch (message) {
    case WM_CLOSE:
        // Closing is sent as a click on Cancel. A disabled Cancel blocks it; a dialog with no such
        // button still gets the command, with a null control handle.
        if (HWND cancel = GetDlgItem(dialog, IDCANCEL); !cancel || IsWindowEnabled(cancel))
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    case DM_GETDEFID:
        return DefaultId(*state);
    case DM_SETDEFID:
        SetDefaultId(*state, static_cast<WORD>(wParam));
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Remembered only when it is inside the dialog, so that RestoreFocus can return to it
            // on the next activation.
            if (HWND focus = GetFocus(); focus && IsChild(dialog, focus))
                state->savedFocus = focus;
        } else if (HWND focus = GetFocus(); !focus || !IsChild(dialog, focus)) {
            RestoreFocus(dialog, *state);
        }
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(dialog, *state);
        return 0;
    case WM_NCDESTROY:
        DialogStates::release(dialog);
        return DefWindowProcA(dialog, message, wParam, lParam);
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}
