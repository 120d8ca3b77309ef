// Routing and reflection: a framework window's messages reach its object
// (AfxWndProc), then its message map; what the map leaves goes to the window's
// own procedure. A parent hands a control's notifications back to the
// control's object first.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/CreationHook.h"
#include "platform/afx/MessageEntryCache.h"
#include "platform/afx/WindowClasses.h"
#include "platform/user32/extensions.h"

namespace {

const MSG kNoMessage{};
// The message of this thread's innermost AfxCallWndProc, which keeps it on
// its stack: a nested message costs a pointer, not copies of the MSG.
// Initial-exec: the framework is linked into programs, never loaded later,
// and the model keeps a message's accesses free of calls.
[[gnu::tls_model("initial-exec")]] thread_local const MSG* t_currentMessage = &kNoMessage;

// Publishes one message for as long as the scope lives and then puts the outer one back, also when
// a handler throws, so nested sends unwind in the right order.
class CurrentMessageScope {
public:
    explicit CurrentMessageScope(const MSG& message) : m_previous(t_currentMessage) { t_currentMessage = &message; }
    ~CurrentMessageScope() { t_currentMessage = m_previous; }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    const MSG* const m_previous;
};

// Which messages an object's class passes to the window's own procedure
// unchanged, remembered per thread by the object's dynamic type: a class's
// routing and its maps never change, and a type's type_info outlives every
// object of it. Direct-mapped: a colliding key replaces the slot's.
// Stands for no procedure where a null one would match an object's own.
LRESULT CALLBACK NoProcedure(HWND, UINT, WPARAM, LPARAM) { return 0; }

struct PassThroughAnswer {
    const std::type_info* type = nullptr; // null: an empty slot
    UINT message = 0;
    bool passes = false;
    // The own procedure of the object that learned the answer, when it
    // passes the message to it and it answers the message alone (else
    // NoProcedure): nothing inside can ask for the current message, so a
    // send to it needs none set.
    WNDPROC selfContained = &NoProcedure;
};
constexpr std::size_t kPassThroughSlots = 256; // the hash's top 8 bits
[[gnu::tls_model("initial-exec")]] thread_local std::array<PassThroughAnswer, kPassThroughSlots> t_passThrough;

std::size_t PassThroughSlot(const std::type_info* type, UINT message)
{
    // Fibonacci hashing: the product's top bits mix every bit of the key.
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(type) ^ message;
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 56);
}

PassThroughAnswer& PassThroughSlotFor(const std::type_info& type, UINT message)
{
    return t_passThrough[PassThroughSlot(&type, message)];
}

// The last window asked about, when it is this thread's and runs the
// framework's procedure (null otherwise), while the window table holds.
struct OwnFrameworkWindow {
    HWND window = nullptr;
    std::uint64_t tableChanges = 0;
};
[[gnu::tls_model("initial-exec")]] thread_local OwnFrameworkWindow t_ownFrameworkWindow;
// The window table's change count, known after the first look-up.
std::atomic<const std::atomic<std::uint64_t>*> g_tableChanges{nullptr};

[[gnu::always_inline]] inline bool RememberedOwnFrameworkWindow(HWND window)
{
    // A window remembered was looked up, which made the count known.
    const OwnFrameworkWindow& last = t_ownFrameworkWindow;
    return last.window == window && last.window != nullptr &&
           last.tableChanges == g_tableChanges.load(std::memory_order_relaxed)->load(std::memory_order_acquire);
}

// Whether the window is this thread's framework window, remembered.
bool LookUpOwnFrameworkWindow(HWND window)
{
    const std::atomic<std::uint64_t>& changes = zx::user32::WindowTableChanges();
    g_tableChanges.store(&changes, std::memory_order_relaxed);
    // Read before the look-up: a change meanwhile leaves the answer stale.
    const std::uint64_t seen = changes.load(std::memory_order_acquire);
    const bool framework = zx::user32::OwnWindowProcedure(window) == &AfxWndProc;
    t_ownFrameworkWindow = {framework ? window : nullptr, seen};
    return framework;
}

// Messages CWnd's routing treats apart from its map (commands,
// notifications, owner drawing) or after the procedure (the last one).
bool RoutedApartFromMap(UINT message)
{
    return message == WM_COMMAND || message == WM_NOTIFY || message == WM_DRAWITEM || message == WM_NCDESTROY;
}

// The runtime class speaks for the object only when it is the object's own
// class, not a base's inherited by a class without one.
bool RoutesByMapAlone(const CWnd& object)
{
    const CRuntimeClass* runtimeClass = object.GetRuntimeClass();
    return runtimeClass->exactType != nullptr && *runtimeClass->exactType == typeid(object) &&
           runtimeClass->keepsWindowRouting;
}

// For a class that routes by its map alone: maps never change, so this
// holds on any thread, for ever.
bool MapPassesOn(const void* map, UINT message)
{
    return !RoutedApartFromMap(message) &&
           zx::afx::SearchMessageMaps(static_cast<const AFX_MSGMAP*>(map), message, 0, 0) == nullptr;
}

} // namespace

bool CWnd::passesToOwnProcedure(UINT message) const
{
    return RoutesByMapAlone(*this) && MapPassesOn(GetMessageMap(), message);
}

void CWnd::PublishFrontProcedure()
{
    zx::user32::FrontProcedure front;
    if (m_pfnSuper != nullptr && RoutesByMapAlone(*this))
        front = {&AfxWndProc, m_pfnSuper, &MapPassesOn, GetMessageMap()};
    zx::user32::SetFrontProcedure(m_hWnd, front);
}

WNDPROC CWnd::selfContainedProcedure(UINT message) const
{
    return zx::user32::AnswersSelfContained(m_pfnSuper, message) ? m_pfnSuper : nullptr;
}

namespace {

// WindowProc, with the end of a window's last message.
[[gnu::noinline]] LRESULT CallThroughObject(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    {
        const MSG current{hWnd, message, wParam, lParam, 0, {0, 0}};
        CurrentMessageScope scope(current);
        result = pWnd->WindowProc(message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->m_pMainWnd == pWnd) {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        zx::afx::CreationHook::NoteDestroyed(pWnd);
        pWnd->Detach();
        pWnd->PostNcDestroy();
    }
    return result;
}

// The window's own procedure with the message as the current one.
[[gnu::noinline]] LRESULT PassToOwnProcedure(WNDPROC own, HWND ownWindow, HWND hWnd, UINT message, WPARAM wParam,
                                             LPARAM lParam)
{
    const MSG current{hWnd, message, wParam, lParam, 0, {0, 0}};
    CurrentMessageScope scope(current);
    return (own != nullptr ? own : &DefWindowProcA)(ownWindow, message, wParam, lParam);
}

// Learns whether the object's class passes the message through, then routes it.
[[gnu::noinline]] LRESULT RouteUnremembered(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::type_info& type = typeid(*pWnd);
    const bool passes = pWnd->passesToOwnProcedure(message);
    WNDPROC selfContained = passes ? pWnd->selfContainedProcedure(message) : nullptr;
    PassThroughSlotFor(type, message) = {&type, message, passes,
                                         selfContained != nullptr ? selfContained : &NoProcedure};
    return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

} // namespace

// Every call below is the last thing done: a message costs a probe and jumps.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::type_info& type = typeid(*pWnd);
    const PassThroughAnswer& answer = PassThroughSlotFor(type, message);
    if (answer.type != &type || answer.message != message)
        return RouteUnremembered(pWnd, hWnd, message, wParam, lParam);
    // Where WindowProc, OnWndMsg and DefWindowProc would end, in one call.
    if (answer.passes) {
        if (answer.selfContained == pWnd->m_pfnSuper)
            return answer.selfContained(pWnd->m_hWnd, message, wParam, lParam);
        return PassToOwnProcedure(pWnd->m_pfnSuper, pWnd->m_hWnd, hWnd, message, wParam, lParam);
    }
    return CallThroughObject(pWnd, hWnd, message, wParam, lParam);
}

[[gnu::noinline]] LRESULT CWnd::sendUnremembered(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (!LookUpOwnFrameworkWindow(m_hWnd) || m_pWindowObject == nullptr)
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    return AfxCallWndProc(m_pWindowObject, m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // To this thread's window, run by the framework, from an object that
    // knows the window's own: the call SendMessageA and AfxWndProc would
    // make, without their two look-ups. The thread is asked first, so
    // another thread's sender never reads m_pWindowObject, which the
    // window's thread changes.
    if (!RememberedOwnFrameworkWindow(m_hWnd))
        return sendUnremembered(message, wParam, lParam);
    if (m_pWindowObject == nullptr)
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    // A message the object passes through is AfxCallWndProc's first case,
    // taken here so that the send is this function's call to the control.
    const CWnd* object = m_pWindowObject;
    const std::type_info& type = typeid(*object);
    const PassThroughAnswer& answer = PassThroughSlotFor(type, message);
    const bool remembered = answer.type == &type && answer.message == message;
    if (remembered && answer.selfContained == object->m_pfnSuper)
        return answer.selfContained(object->m_hWnd, message, wParam, lParam);
    if (!remembered || !answer.passes)
        return AfxCallWndProc(m_pWindowObject, m_hWnd, message, wParam, lParam);
    const MSG current{m_hWnd, message, wParam, lParam, 0, {0, 0}};
    CurrentMessageScope scope(current);
    return (object->m_pfnSuper != nullptr ? object->m_pfnSuper : &DefWindowProcA)(object->m_hWnd, message, wParam,
                                                                                  lParam);
}

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr) {
        pWnd = zx::afx::CreationHook::TakeUnattached();
        if (pWnd != nullptr && pWnd->Attach(hWnd))
            pWnd->PublishFrontProcedure();
    }
    if (pWnd == nullptr)
        return CallWindowProcA(zx::afx::SuperProcOf(hWnd), hWnd, message, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

const MSG* AfxGetCurrentMessage() { return t_currentMessage; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The result written by OnWndMsg counts only when it returns TRUE; otherwise the window's own
    // procedure supplies the answer.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Commands and notifications have their own routes. When nobody takes them they return FALSE
    // at once, without trying the plain look-up further down.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (lParam == 0)
            return FALSE;
        return OnNotify(wParam, lParam, pResult);
    }
    if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, 0, 0)) {
        *pResult = entry->pfn(this, wParam, lParam);
        return TRUE;
    }
    // Reached only when the map has no entry for WM_DRAWITEM, so a parent without one still
    // reflects to its controls. It counts as handled either way, because OnDrawItem calls Default
    // itself when no object takes it.
    if (message == WM_DRAWITEM && lParam != 0) {
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Set when the window has a procedure of its own to fall back on. CallWindowProcA is needed
    // because a WNDPROC obtained from a window may be a handle rather than a callable address.
    if (m_pfnSuper != nullptr)
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Uses the message as it arrived, so a handler that changes its own parameters does not change
// what the window's procedure sees.
LRESULT CWnd::Default()
{
    const MSG& msg = *t_currentMessage;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A wParam of 0x00010064 gives nID 100 and nCode 1. The lParam holds the control's window, and
    // is zero for menu and accelerator commands, which therefore skip reflection.
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    if (hWndCtrl != nullptr && ReflectLastMsg(hWndCtrl))
        return TRUE;
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->hwndFrom != nullptr && ReflectLastMsg(header->hwndFrom, pResult))
        return TRUE;
    const AFX_MSGMAP_ENTRY* entry =
        FindMessageEntry(GetMessageMap(), WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
    if (entry == nullptr)
        return FALSE;
    LRESULT ignored = 0;
    if (pResult == nullptr)
        pResult = &ignored;
    *pResult = 0;
    // The handler receives the address of the result in the wParam place and answers through it;
    // its return value is dropped. That is why a null pResult is first pointed at a local.
    entry->pfn(this, reinterpret_cast<WPARAM>(pResult), lParam);
    return TRUE;
}

// Must run while the parent is still handling the notification, since the message is taken from
// t_currentMessage. Only a permanent object is asked.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* child = FromHandlePermanent(hWndChild);
    if (child == nullptr)
        return FALSE;
    const MSG& msg = *t_currentMessage;
    return child->OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Searches the child's own map under the message number plus WM_REFLECT_BASE, which keeps a
// reflected notification apart from the same message sent to the child by its own children.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT ignored = 0;
    if (pResult == nullptr)
        pResult = &ignored;
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header == nullptr)
            return FALSE;
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), WM_NOTIFY + WM_REFLECT_BASE, header->code, 0);
        if (entry == nullptr)
            return FALSE;
        *pResult = 0;
        entry->pfn(this, reinterpret_cast<WPARAM>(pResult), lParam);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        // The notification code in the high word selects the entry. The handler's return value
        // becomes the result, though OnCommand passes no pResult and so drops it.
        const AFX_MSGMAP_ENTRY* entry =
            FindMessageEntry(GetMessageMap(), WM_COMMAND + WM_REFLECT_BASE, HIWORD(wParam), 0);
        if (entry == nullptr)
            return FALSE;
        *pResult = entry->pfn(this, wParam, lParam);
        return TRUE;
    }
    if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message + WM_REFLECT_BASE, 0, 0)) {
        *pResult = entry->pfn(this, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

// Default handlers: each gives the message to the window's own procedure.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct != nullptr && ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}
