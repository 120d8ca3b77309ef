#pragma once
// The window manager's state: classes, the window table and tree, focus,
// capture, the locked window. One lock guards it all (Lock()); window
// procedures are never called while it is held.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/user32/MessageQueue.h"
#include "platform/user32/SenderRunGate.h"
#include "platform/user32/extensions.h"
#include "platform/user32/user32.h"

namespace zx::user32 {

struct WindowClass {
    WNDCLASSA info{};
    std::string name;
    WORD atom = 0;
};

struct ScrollState {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    int trackPos = 0;
    bool disabled = false; // shown for want of range, with SIF_DISABLENOSCROLL
};

// The frame's close box while the left button, pressed on it, is held.
struct CloseBoxPress {
    bool held = false; // pressed on the box and not yet released
    bool over = false; // the pointer is on the box: it shows sunken
    friend bool operator==(const CloseBoxPress&, const CloseBoxPress&) = default;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    std::shared_ptr<ThreadQueue> queue;
    DWORD threadId = 0;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::vector<LONG_PTR> extra; // the class's cbWndExtra bytes: a control's own state
    // The slots of `extra` that hold an object, and who lets it go (ControlSlots.h).
    struct HeldSlotOwner {
        int index;
        void (*drop)(HWND window, LONG_PTR value);
    };
    std::vector<HeldSlotOwner> heldSlots;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;      // child windows only
    HWND owner = nullptr;       // top-level windows only
    std::vector<HWND> children; // bottom to top
    RECT rect{};                // in the parent's client coordinates (screen for top-level)
    RECT client{};              // the client area in window coordinates, as WM_NCCALCSIZE gave it
    RECT restored{};            // where a maximised top-level window goes back to
    std::string text;
    HMENU menu = nullptr;       // top-level windows' menu bar
    HMENU systemMenu = nullptr; // made on first use
    HICON icon = nullptr;       // WM_SETICON's, else the class's
    bool destroying = false;

    // Painting: the update region is the bounding box of what was invalidated.
    bool invalid = false;
    RECT update{}; // client coordinates
    bool erase = false;
    bool frameInvalid = false; // the non-client area wants WM_NCPAINT
    std::uint64_t invalidSince = 0;

    ScrollState vertical;
    ScrollState horizontal;
    CloseBoxPress closeBox;

    // Sends from other threads its control may run on the sender, and the
    // procedure in front of the control's; changing either counts as a
    // table change.
    std::shared_ptr<SenderRunGate> senderRun;
    FrontProcedure front;
};

struct WindowManager {
    // Taken by senders on every cross-thread send and by the owner as it
    // serves and paints: it spins before it blocks.
    zx::kernel32::SpinThenBlockMutex mutex;
    std::unordered_map<std::string, std::shared_ptr<WindowClass>> classes; // by lower-case name
    WORD nextAtom = 0xC000;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevel; // bottom to top
    std::uintptr_t nextHandle = 0x10000;
    std::uint64_t invalidationSequence = 0;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HWND locked = nullptr;
    POINT cursor{0, 0};
    SIZE screen{0, 0};                              // the screen size the windows were last fitted to
    std::vector<std::weak_ptr<ThreadQueue>> queues; // every thread's, first one is the main thread's
    // Bumped (under the lock) whenever a window leaves the table or changes
    // its procedure: lookups cached by a thread stay good while it holds.
    std::atomic<std::uint64_t> tableChanges{0};
};

WindowManager& Manager();
using ManagerLock = std::unique_lock<zx::kernel32::SpinThenBlockMutex>;
ManagerLock Lock();

// With the lock held:
Window* Find(HWND window);
// The pointer-sized slot of the class's extra bytes at byte `index`, or null.
LONG_PTR* ExtraSlot(Window& w, int index);
RECT ScreenRectOf(const Window& w);
// The client area on the screen.
RECT ClientScreenRectOf(const Window& w);
RECT ClientRectOf(const Window& w); // in client coordinates: 0, 0, width, height
// The part of the screen the window's drawing may reach: its rectangle
// clipped by every ancestor's client area and the screen (empty when hidden
// or locked); and that part of its own client area.
RECT VisibleBoxOf(const Window& w);
RECT VisibleClientBoxOf(const Window& w);
bool IsShown(const Window& w);
bool IsUnderLockedWindow(const Window& w);
Window* TopLevelOf(Window* w);
// The screen rectangles of the shown windows stacked above w: its later
// siblings, those of each of its ancestors, and the top-level windows above
// its own. Its drawing never reaches them.
std::vector<RECT> WindowsAboveOf(const Window& w);
// The first window from the bottom of the stacking order (a parent before
// its children, children bottom to top) that `wanted` accepts, or null.
template <class Wanted>
Window* LowestInStackingOrder(Wanted&& wanted)
{
    const auto& topLevel = Manager().topLevel;
    std::vector<HWND> pending(topLevel.rbegin(), topLevel.rend()); // the next one at the back
    while (!pending.empty()) {
        Window* w = Find(pending.back());
        pending.pop_back();
        if (!w)
            continue;
        if (wanted(*w))
            return w;
        pending.insert(pending.end(), w->children.rbegin(), w->children.rend());
    }
    return nullptr;
}
// Marks part of a window (its client coordinates) for repainting, with the
// children that overlap it, since a parent draws over its children.
void InvalidateLocked(Window& w, const RECT& rect, bool erase);
// The same for a part in window coordinates, which may take in the frame.
void InvalidateWindowPartLocked(Window& w, const RECT& rect, bool erase);
// A window about to paint `rect` (client coordinates) paints over its
// children there: those that painted already paint again after it. Windows
// above it are left alone: its drawing cannot reach them.
void RepaintChildrenUnderLocked(Window& w, const RECT& rect);

// Without the lock:
// Another thread's window whose control runs `message` on the sender: runs
// it and gives its result. False when the send must be queued.
bool RunOnSender(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// The procedure of a window of `threadId` (null if it has none, or is
// another thread's), looked up once per window while the table does not
// change.
WNDPROC ProcedureOf(HWND window, DWORD threadId);
// Takes the frame's pending repaint: true when WM_NCPAINT is due.
bool ValidateFrame(HWND window);
// Asks the window for its client area in a window rectangle (parent
// coordinates) with WM_NCCALCSIZE and keeps it.
void RecalculateClient(HWND window, const RECT& windowRect);
void RegisterQueue(const std::shared_ptr<ThreadQueue>& queue);
void ForgetWindowsOfThread(DWORD threadId);
// Before the thread's queue shuts down: no sender runs a message of its
// windows' controls any more.
void CloseSenderRunsOfThread(DWORD threadId);
// Around the calling thread's waits for messages, where it runs no code of
// its own: its controls' gates are open, and senders run there what the
// thread would have served at that point (SenderRunGate.h).
class OwnGatesOpenWhileWaiting {
public:
    OwnGatesOpenWhileWaiting();
    ~OwnGatesOpenWhileWaiting();
    OwnGatesOpenWhileWaiting(const OwnGatesOpenWhileWaiting&) = delete;
    OwnGatesOpenWhileWaiting& operator=(const OwnGatesOpenWhileWaiting&) = delete;
};
std::shared_ptr<ThreadQueue> MainQueue();
// Repaints every window (after a screen resize, or when a window goes away).
void InvalidateEverything();
// The screen's size, learnt before the first window is placed.
void ConnectDisplayScreen();
// Input flows once a window exists to take it: a close asked for earlier
// (a signal while the program starts) reaches the first main window.
void ConnectDisplayInput();

} // namespace zx::user32
