#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/display/Display.h"
#include "platform/user32/ControlSlots.h"
#include "platform/user32/OnTheDesktop.h"
#include "platform/user32/WindowManager.h"

using namespace zx::user32;

namespace zx::user32 {
std::string ClassKey(LPCSTR name);
void DestroyMenusOf(HMENU bar, HMENU system);
} // namespace zx::user32

namespace {

// Called with the lock held, since the counter is shared. Handles step by 4 (0x10000, 0x10004, and
// so on) and are not taken back when a window goes, so a stale handle does not come to mean a
// newer window.
HWND NewHandle()
{
    auto& m = Manager();
    auto handle = reinterpret_cast<HWND>(m.nextHandle);
    m.nextHandle += 4;
    return handle;
}

RECT DefaultRect(int x, int y, int width, int height, bool topLevel)
{
    const auto place = zx::display::CurrentDisplay().defaultWindowRect();
    if (x == CW_USEDEFAULT) {
        x = topLevel ? place.left : 0;
        y = topLevel ? place.top : 0;
    }
    if (width == CW_USEDEFAULT) {
        width = topLevel ? place.right - x : 0;
        height = topLevel ? place.bottom - y : 0;
    }
    return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

void SendSize(HWND window, DWORD style)
{
    RECT client{};
    GetClientRect(window, &client);
    // Maximized wins when both style bits are set. The size travels as two 16-bit words: 640 by
    // 480 is sent as 0x01E00280, width in the low word.
    WPARAM kind = (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : (style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessageA(window, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
}

// Forgets a window once it got WM_NCDESTROY: its slot in the tree, focus,
// capture and lock, its queued messages; waiting senders get 0.
void RemoveWindow(HWND handle)
{
    std::shared_ptr<ThreadQueue> queue;
    HMENU menu = nullptr, systemMenu = nullptr;
    RECT uncovered{};
    HWND revealParent = nullptr;
    std::vector<HeldSlot> held;
    bool topLevel = false;
    {
        auto lock = Lock();
        auto& m = Manager();
        Window* w = Find(handle);
        if (!w)
            return;
        TakeHeldSlots(*w, held);
        topLevel = !w->parent;
        queue = w->queue;
        menu = w->menu;
        systemMenu = w->systemMenu;
        if (IsShown(*w)) {
            uncovered = ScreenRectOf(*w);
            revealParent = w->parent;
        }
        if (Window* parent = Find(w->parent))
            std::erase(parent->children, handle);
        std::erase(m.topLevel, handle);
        for (HWND* slot : {&m.focus, &m.active, &m.capture, &m.locked})
            if (*slot == handle)
                *slot = nullptr;
        m.windows.erase(handle);
        m.tableChanges.fetch_add(1);
        // Whatever the window covered is drawn again by what lies beneath.
        if (!IsRectEmpty(&uncovered)) {
            if (Window* parent = Find(revealParent)) {
                RECT origin = ScreenRectOf(*parent);
                OffsetRect(&uncovered, -origin.left, -origin.top);
                InvalidateWindowPartLocked(*parent, uncovered, true);
            } else {
                for (HWND top : m.topLevel)
                    if (Window* t = Find(top); t && (t->style & WS_VISIBLE)) {
                        RECT part;
                        if (IntersectRect(&part, &uncovered, &t->rect)) {
                            OffsetRect(&part, -t->rect.left, -t->rect.top);
                            InvalidateWindowPartLocked(*t, part, true);
                        }
                    }
            }
        }
    }
    if (queue) {
        queue->abandonSentTo(handle);
        queue->removePostedFor(handle);
    }
    DropHeldSlots(handle, held);
    DestroyMenusOf(menu, systemMenu);
    if (topLevel)
        PublishDesktopWindows();
}

void DestroyTree(HWND handle)
{
    std::vector<HWND> children;
    std::vector<HWND> owned;
    {
        auto lock = Lock();
        Window* w = Find(handle);
        if (!w || w->destroying)
            return;
        for (auto& [other, o] : Manager().windows)
            if (o->owner == handle && o->threadId == w->threadId)
                owned.push_back(other);
    }
    // Windows it owns (a message box, a dialog) go first, as on the platform.
    for (HWND window : owned)
        DestroyTree(window);
    {
        auto lock = Lock();
        Window* w = Find(handle);
        if (!w || w->destroying)
            return;
        w->destroying = true;
        if (w->senderRun)
            w->senderRun->closeToNewRuns();
        if (Manager().capture == handle)
            Manager().capture = nullptr;
        if (Manager().focus == handle)
            Manager().focus = nullptr;
    }
    SendMessageA(handle, WM_DESTROY, 0, 0);
    {
        auto lock = Lock();
        if (Window* w = Find(handle))
            children = w->children;
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        DestroyTree(*it);
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
    RemoveWindow(handle);
}

} // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    if (!className) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ConnectDisplayScreen();
    auto queue = CurrentQueueShared();
    HWND handle;
    RECT rect;
    {
        auto lock = Lock();
        auto& m = Manager();
        auto it = m.classes.find(ClassKey(className));
        if (it == m.classes.end()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        bool child = (style & WS_CHILD) != 0;
        if (child && !Find(parent)) {
            SetLastError(parent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        auto w = std::make_unique<Window>();
        handle = NewHandle();
        w->handle = handle;
        w->windowClass = it->second;
        w->queue = queue;
        w->threadId = queue->threadId;
        w->proc = it->second->info.lpfnWndProc;
        w->extra.resize((static_cast<std::size_t>(std::max(it->second->info.cbWndExtra, 0)) + sizeof(LONG_PTR) - 1) /
                        sizeof(LONG_PTR));
        w->style = style;
        w->exStyle = exStyle;
        w->instance = instance;
        w->text = windowName ? windowName : "";
        rect = DefaultRect(x, y, width, height, !child);
        w->rect = rect;
        w->client = RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top};
        if (child) {
            w->parent = parent;
            w->id = static_cast<LONG_PTR>(reinterpret_cast<std::uintptr_t>(menu));
            Find(parent)->children.push_back(handle);
        } else {
            w->owner = Find(parent) ? parent : nullptr;
            w->menu = menu;
            m.topLevel.push_back(handle);
        }
        m.windows.emplace(handle, std::move(w));
    }
    CREATESTRUCTA create{param,
                         instance,
                         menu,
                         parent,
                         static_cast<int>(rect.bottom - rect.top),
                         static_cast<int>(rect.right - rect.left),
                         static_cast<int>(rect.top),
                         static_cast<int>(rect.left),
                         static_cast<LONG>(style),
                         windowName,
                         className,
                         exStyle};
    bool created = SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) != 0;
    if (created && IsWindow(handle))
        RecalculateClient(handle, rect);
    if (!created || SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!IsWindow(handle))
        return nullptr;
    DWORD currentStyle = static_cast<DWORD>(GetWindowLongA(handle, GWL_STYLE));
    SendSize(handle, currentStyle);
    POINT clientOrigin{0, 0};
    MapWindowPoints(handle, (currentStyle & WS_CHILD) ? GetParent(handle) : nullptr, &clientOrigin, 1);
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(clientOrigin.x), static_cast<WORD>(clientOrigin.y)));
    // The frame too: a window created visible is never shown later.
    if (currentStyle & WS_VISIBLE)
        RedrawWindow(handle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
    if (!(currentStyle & WS_CHILD))
        PublishDesktopWindows();
    ConnectDisplayInput();
    return handle;
}

BOOL DestroyWindow(HWND handle)
{
    {
        auto lock = Lock();
        Window* w = Find(handle);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // Only the thread that created the window may destroy it. The check ends its lock scope
        // before DestroyTree, which takes the lock itself and sends messages.
        if (w->threadId != CurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    DestroyTree(handle);
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    auto lock = Lock();
    return Find(window) != nullptr;
}

BOOL IsChild(HWND parent, HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    // The walk starts at the parent, so a window is not its own child, and it climbs through any
    // depth. Owner links are not followed.
    for (Window* p = w ? Find(w->parent) : nullptr; p; p = Find(p->parent))
        if (p->handle == parent)
            return TRUE;
    return FALSE;
}

HWND GetParent(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A top-level window answers with its owner. Null with the last error untouched means it has
    // neither.
    return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND childHandle, HWND newParent)
{
    auto lock = Lock();
    auto& m = Manager();
    Window* child = Find(childHandle);
    Window* parent = Find(newParent);
    if (!child || (newParent && !parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Refuses the window itself or one of its descendants as the new parent. Such a link would
    // close a loop, and walks up the parent chain, like this one, would not end.
    for (Window* p = parent; p; p = Find(p->parent))
        if (p == child) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    HWND previous = child->parent;
    if (Window* old = Find(child->parent))
        std::erase(old->children, childHandle);
    else
        std::erase(m.topLevel, childHandle);
    child->parent = newParent;
    // Appending places the window on top of its new siblings. A null parent moves it to the
    // top-level list.
    if (parent)
        parent->children.push_back(childHandle);
    else
        m.topLevel.push_back(childHandle);
    return previous;
}

HWND GetWindow(HWND window, UINT relation)
{
    auto lock = Lock();
    auto& m = Manager();
    Window* w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.back(); // topmost child first
    if (relation == GW_OWNER)
        return w->owner;
    const std::vector<HWND>& siblings = w->parent ? Find(w->parent)->children : m.topLevel;
    if (siblings.empty())
        return nullptr;
    auto it = std::find(siblings.begin(), siblings.end(), window);
    // For siblings stored as A, B, C, the first is C, the next after C is B, and nothing precedes
    // C. Running off either end gives null without setting an error.
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.back();
    case GW_HWNDLAST:
        return siblings.front();
    case GW_HWNDNEXT: // next lower in z-order
        return it == siblings.begin() ? nullptr : *(it - 1);
    case GW_HWNDPREV:
        return it + 1 == siblings.end() ? nullptr : *(it + 1);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w)
        return 0;
    if (processId)
        *processId = GetCurrentProcessId();
    return w->threadId;
}

// The class's extra bytes, in pointer-sized slots at byte offsets.
LONG_PTR* zx::user32::ExtraSlot(Window& w, int index)
{
    // Offsets must fall on a slot boundary: with 8-byte slots, 8 is the second slot and 4 is
    // refused. Negative indexes that the callers' switches do not handle end here as well.
    if (index < 0 || index % static_cast<int>(sizeof(LONG_PTR)) != 0)
        return nullptr;
    std::size_t slot = static_cast<std::size_t>(index) / sizeof(LONG_PTR);
    return slot < w.extra.size() ? &w.extra[slot] : nullptr;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWL_ID:
        return w->id;
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    default:
        if (LONG_PTR* slot = ExtraSlot(*w, index))
            return *slot;
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

// Stores the value and returns the old one; no message is sent and nothing is repainted.
// GWLP_HWNDPARENT can be read but not set here: it falls through to the extra bytes, where a
// negative index is refused.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A previous value of 0 is also a success; the last error tells them apart.
    SetLastError(ERROR_SUCCESS);
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(std::exchange(w->style, static_cast<DWORD>(value)));
    case GWL_EXSTYLE:
        return static_cast<LONG>(std::exchange(w->exStyle, static_cast<DWORD>(value)));
    case GWL_ID:
        return std::exchange(w->id, value);
    case GWLP_USERDATA:
        return std::exchange(w->userData, value);
    case GWLP_WNDPROC:
        if (!value) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // Threads cache procedure lookups while this count holds, so without the bump they would
        // go on calling the old procedure.
        Manager().tableChanges.fetch_add(1);
        return reinterpret_cast<LONG_PTR>(std::exchange(w->proc, reinterpret_cast<WNDPROC>(value)));
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(std::exchange(w->instance, reinterpret_cast<HINSTANCE>(value)));
    default:
        if (LONG_PTR* slot = ExtraSlot(*w, index))
            return std::exchange(*slot, value);
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG GetWindowLongA(HWND window, int index) { return static_cast<LONG>(GetWindowLongPtrA(window, index)); }

LONG SetWindowLongA(HWND window, int index, LONG value)
{
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE) {
        // A pointer does not fit 32 bits here; the pointer-sized form is needed.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Style bits are widened without a sign, so 0x80000000 stays that value. Other values keep
    // their sign: a control id of -1 is stored as -1 and still matches in GetDlgItem.
    LONG_PTR stored = index == GWL_STYLE || index == GWL_EXSTYLE ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                                 : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtrA(window, index, stored));
}

int GetDlgCtrlID(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    // Only a window with a parent has a control id; for a top-level window this is an error.
    if (!w || !w->parent) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(w->id);
}

HWND GetDlgItem(HWND parent, int id)
{
    auto lock = Lock();
    Window* p = Find(parent);
    if (!p) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Looks at direct children only, from the bottom up, so of two controls sharing an id the
    // lower one is found.
    for (HWND child : p->children)
        if (Window* c = Find(child); c && c->id == id)
            return child;
    SetLastError(ERROR_NOT_FOUND);
    return nullptr;
}

BOOL SetWindowTextA(HWND window, LPCSTR text)
{
    // Goes through the window procedure, so a control can keep its text its own way; DefaultText
    // serves windows that do not. Null text is sent as an empty string.
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND window, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    return static_cast<int>(
        SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window) { return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0)); }

namespace zx::user32 {

// The default handling of the text messages: the window's own text.
LRESULT DefaultText(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w)
        return 0;
    switch (message) {
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        return TRUE;
    case WM_GETTEXT: {
        // A zero size must stop here, or the subtraction below would wrap round to a huge count.
        if (wParam == 0 || !lParam)
            return 0;
        // The size includes the terminator: with room for 5, the text "Window" is cut to "Wind"
        // and the result is 4.
        auto n = std::min(w->text.size(), static_cast<std::size_t>(wParam - 1));
        std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    default:
        return 0;
    }
}

} // namespace zx::user32
