#pragma once
// The platform's own additions to windowing, which no Windows-shaped
// interface has: what tests look at and what the platform's modal windows
// share.
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/user32/handles.h"

namespace zx::user32 {

struct ShownMessageBox {
    std::string caption;
    std::string text;
    friend bool operator==(const ShownMessageBox&, const ShownMessageBox&) = default;
};

// The message boxes shown since the last take, on any display: their texts,
// or their captions and texts.
std::vector<std::string> TakeShownMessageBoxes();
std::vector<ShownMessageBox> TakeShownMessageBoxesWithCaptions();

// The loop of a modal window (message box, dialog): the owner and its
// windows take no input meanwhile, and every message of the thread is
// retrieved and dispatched (messages sent by other threads included) until
// `ended` says so. WM_QUIT ends the loop too and is posted again for the
// outer loop; the result is then false.
bool RunModalLoop(HWND owner, const std::function<bool()>& ended);

// The procedure of a window of the calling thread, the one a send to it
// calls; null for another thread's window or none. Looked up once while
// the window table does not change: a framework sending a stream of
// messages to its own window asks for each.
WNDPROC OwnWindowProcedure(HWND window);
// Counts the window table's changes (a window gone, a procedure replaced):
// an answer OwnWindowProcedure gave stays true while the count holds.
const std::atomic<std::uint64_t>& WindowTableChanges();

// Messages a window procedure answers from its window's own state alone:
// it sends nothing, notifies nobody, frees nothing and reads nothing its
// caller set up, so a caller on the window's thread may call it directly
// with nothing set up around the call. Declared by the procedure's owner
// once; asked when a caller learns how to route a message.
void DeclareSelfContained(WNDPROC procedure, std::span<const UINT> messages);
bool AnswersSelfContained(WNDPROC procedure, UINT message);

// Opens the display and takes its input from now on, before the first
// window (which would do it otherwise): a close asked for while a program
// starts (a signal) is then heard at once. With no main window shown it
// ends the thread's message loops (WM_QUIT), modal ones included.
void ConnectDisplay();

// Registers the dialog class and "Button"; done by every dialog creation,
// and needed before creating a button outside a dialog.
void RegisterDialogClasses();

} // namespace zx::user32
