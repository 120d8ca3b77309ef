#pragma once
// The platform's own additions to windowing, which no Windows-shaped
// interface has: what tests look at and what the platform's modal windows
// share.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/user32/handles.h"
#include "platform/user32/scrolling.h"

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

// Another thread's sends that a control runs on the sender (SenderRunGate.h).
class SenderRunGate;
// The window's thread, as its control is made: sends from other threads
// to the window may run through `gate`, while the window runs the gate's
// procedure or a front procedure that passes the message on unchanged.
void OpenToSenders(HWND window, std::shared_ptr<SenderRunGate> gate);

// A procedure put in front of a window's own that passes some messages on
// to it unchanged and does nothing else with them (a framework's).
struct FrontProcedure {
    WNDPROC procedure = nullptr; // in front: the window's procedure
    WNDPROC behind = nullptr;    // the one it passes messages on to
    // Whether `procedure` passes `message` on unchanged. Asked from any
    // thread: it reads only `context`, which never changes.
    bool (*passesOn)(const void* context, UINT message) = nullptr;
    const void* context = nullptr;
};
// The window's thread, whenever what is in front changes; {} for none.
void SetFrontProcedure(HWND window, const FrontProcedure& front);

// SetScrollInfo, but only when the bar stays as shown or hidden as it is:
// a bar that comes or goes changes the frame, which sends the window
// messages. FALSE, and nothing changed, when it would.
BOOL SetScrollInfoWithinFrame(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);

// Opens the display and takes its input from now on, before the first
// window (which would do it otherwise): a close asked for while a program
// starts (a signal) is then heard at once. With no main window shown it
// ends the thread's message loops (WM_QUIT), modal ones included.
void ConnectDisplay();

// Registers the dialog class and "Button"; done by every dialog creation,
// and needed before creating a button outside a dialog.
void RegisterDialogClasses();

} // namespace zx::user32
