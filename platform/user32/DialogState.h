#pragma once
// What user32 keeps per dialog window besides the window itself: a
// ControlState in the dialog's own slot (DialogSlots.h), attached once the
// dialog window exists and let go on WM_NCDESTROY; the shared owner keeps it
// valid for a modal loop that outlasts the window.
#include <memory>
#include <vector>

#include "platform/user32/DialogSlots.h"
#include "platform/user32/user32.h"

namespace zx::user32 {

// Read and written on the dialog's thread only: EndDialog from another
// thread is posted to it as kEndDialogRequest.
struct DialogState {
    DLGPROC proc = nullptr;
    std::vector<HWND> controls; // in template order: the tab order
    WORD defaultId = 0;         // set by DM_SETDEFID; 0: the BS_DEFPUSHBUTTON control
    HWND savedFocus = nullptr;  // the control that had the focus when the dialog was last deactivated
    bool ended = false;
    INT_PTR result = 0;
};

using DialogStates = ControlState<DialogState, kDialogStateSlot>;
// The dialog's state; null for other windows and from other threads.
inline std::shared_ptr<DialogState> FindDialogState(HWND dialog) { return DialogStates::of(dialog); }

// EndDialog's request from another thread, posted to the dialog (lParam:
// the result). The platform's own messages sit just below the registered
// ones, where no window class puts its own.
constexpr UINT kEndDialogRequest = 0xBFE0;

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// A dialog made from its template, hidden, after WM_INITDIALOG. setFocus
// tells whether the dialog asked for the focus to go to firstFocus.
struct CreatedDialog {
    HWND dialog = nullptr;
    HWND firstFocus = nullptr;
    bool setFocus = false;
};
CreatedDialog CreateHiddenDialog(LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc, LPARAM param);
LPCDLGTEMPLATEA FindDialogTemplate(LPCSTR templateName);
// Moves a dialog that doesn't fit on the screen so that the control shows.
void BringControlOnScreen(HWND dialog, HWND control);
// The top-level window of window (itself when it is one).
HWND TopLevelWindowOf(HWND window);

} // namespace zx::user32
