#pragma once
// What user32 keeps per dialog window besides the window itself. The state
// lives from the end of creation until WM_NCDESTROY; a shared pointer keeps
// it valid for a modal loop that outlasts the window.
#include <atomic>
#include <memory>
#include <vector>

#include "platform/user32/user32.h"

namespace zx::user32 {

struct DialogState {
    DLGPROC proc = nullptr;
    std::vector<HWND> controls; // in template order: the tab order
    WORD defaultId = 0;         // set by DM_SETDEFID; 0: the BS_DEFPUSHBUTTON control
    HWND savedFocus = nullptr;  // the control that had the focus when the dialog was last deactivated
    // EndDialog may come from any thread; the modal loop reads these.
    std::atomic<bool> ended{false};
    std::atomic<INT_PTR> result{0};
};

std::shared_ptr<DialogState> FindDialogState(HWND dialog);
void AddDialogState(HWND dialog, std::shared_ptr<DialogState> state);
void RemoveDialogState(HWND dialog);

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
