/*
 * Builds, at compile time, the static tables that lead a window message to a member function.
 * BEGIN_MESSAGE_MAP opens a function holding the table, each ON_ macro adds one entry with a
 * captureless lambda as its thunk, and END_MESSAGE_MAP ends the table and links it to the base
 * class's. A dispatcher starts at the virtual GetMessageMap, goes through the entries and then on
 * to pfnGetBaseMap, and calls pfn with the target object. The macros depend on each other: entries
 * use the ThisClass alias of BEGIN_MESSAGE_MAP and are valid only between it and END_MESSAGE_MAP.
 */
#pragma once
// Message maps, our own form: each class that handles messages has a static
// table of entries (message, notification code, id range, handler thunk),
// chained to its base class's table. The thunk unpacks wParam/lParam into
// the handler's arguments and packs its result back into an LRESULT.
//
//   BEGIN_MESSAGE_MAP(CMyView, CListView)
//       ON_WM_SIZE()
//       ON_COMMAND(ID_TRACE_START, OnTraceStart)
//   END_MESSAGE_MAP()
#include "platform/comctl32/comctl32.h"
#include "platform/user32/user32.h"

// The thunk type needs only the name; the downcast inside a thunk needs the complete handler
// class, so a map is expanded where that class is fully defined.
class CCmdTarget;

using AFX_PMSG_THUNK = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

// One row of a table. Entries for plain window messages leave nCode, nID and nLastID at 0; command
// and notification entries fill them in, with nID equal to nLastID for a single id.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // 0 ends the table
    UINT nCode;    // command or notification code
    UINT nID;      // first control or command id
    UINT nLastID;  // last id of the range
    // Null only in the closing entry, so nMessage has to be tested before this is called.
    AFX_PMSG_THUNK pfn;
};

// One class's link in the chain. The tables are static and constant, so a pointer to a map or to
// an entry stays good for the life of the program.
struct AFX_MSGMAP {
    // A function and not a pointer to the map: each map is a local static of its
    // GetThisMessageMap, and calling that function is what guarantees that it has been set up.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Command codes of WM_COMMAND entries
constexpr UINT CN_COMMAND = 0;
// This is 0xFFFFFFFF. A notification code taken from the high word of wParam is at most 0xFFFF, so
// a real WM_COMMAND can't match an update entry by accident.
constexpr UINT CN_UPDATE_COMMAND_UI = static_cast<UINT>(-1);
// Messages a parent hands back to the child they came from.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// Sent to the main window and its descendants when the application is idle,
// so that frames can update their command interface.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;

#define afx_msg

// Goes into the class definition. The static function names this very class's map, which a derived
// class needs for its link; the virtual one gives the map of the object's real class, where a
// search has to begin. It leaves the access at protected, so members declared after it need their
// own access label.
#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    virtual const AFX_MSGMAP* GetMessageMap() const;

// Leaves the function and the array initialiser open for the entries that follow; END_MESSAGE_MAP
// closes both. The aliases let the later macros name the class and its base without being given
// them again, and the static_assert stops the build if the class is incomplete here. As the thunks
// are written inside a member function, they can call protected and private handlers.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                   \
    {                                                                                 \
        using ThisClass = theClass;                                                   \
        using TheBaseClass = baseClass;                                               \
        static_assert(sizeof(ThisClass) > 0);                                         \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

// Adds the all-zero entry that ends the table, which is why message 0 (WM_NULL) can't have a
// handler. The base's function is found by ordinary name look-up, so a base class that declares no
// map of its own yields the map of its nearest ancestor that does.
#define END_MESSAGE_MAP()                                                                    \
    {                                                                                        \
        0, 0, 0, 0, nullptr                                                                  \
    }                                                                                        \
    }                                                                                        \
    ;                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, messageEntries}; \
    return &messageMap;                                                                      \
    }

// The lambda captures nothing, so it converts to the plain function pointer AFX_PMSG_THUNK. The
// static_cast isn't checked at run time: the target must really be a ThisClass, which holds when
// the search began at that object's own GetMessageMap. The body is a macro argument, so a comma in
// it has to stand inside parentheses. Handlers are called through self, so a virtual one runs the
// override of the derived class.
#define ZX_MSG_THUNK(body)                                                                                \
    [](CCmdTarget* zxTarget, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam) -> LRESULT { \
        auto* self = static_cast<ThisClass*>(zxTarget);                                                   \
        body                                                                                              \
    }

// Generic entries
#define ON_MESSAGE(message, memberFxn)                                          \
    {                                                                           \
        message, 0, 0, 0, ZX_MSG_THUNK(return self->memberFxn(wParam, lParam);) \
    }                                                                           \
    ,
// A range of one id: ON_COMMAND(100, OnGo) gives the entry {WM_COMMAND, 0, 100, 100, thunk}. The
// handler takes no arguments and its result is dropped; the thunk answers TRUE for it.
#define ON_COMMAND(id, memberFxn)                                             \
    {                                                                         \
        WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), \
            ZX_MSG_THUNK(self->memberFxn(); return TRUE;)                     \
    }                                                                         \
    ,
// The handler is told which id of the range it was, from the whole of wParam. That equals the id
// only while the high word is 0: with 1 there, as in a raw accelerator message, id 500 would
// arrive as 66036.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                    \
    {                                                                              \
        WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast),  \
            ZX_MSG_THUNK(self->memberFxn(static_cast<UINT>(wParam)); return TRUE;) \
    }                                                                              \
    ,
// Stored under WM_COMMAND too and told apart by nCode alone, so one id can have both a command
// entry and an update entry. Here lParam has to carry a CCmdUI pointer, not a control's window
// handle.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                \
    {                                                                                      \
        WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id),    \
            ZX_MSG_THUNK(self->memberFxn(reinterpret_cast<CCmdUI*>(lParam)); return TRUE;) \
    }                                                                                      \
    ,
// Notifications: wParam carries the LRESULT* of the answer, lParam the NMHDR*.
#define ON_NOTIFY(code, id, memberFxn)                                                                          \
    {                                                                                                           \
        WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),                       \
            ZX_MSG_THUNK(self->memberFxn(reinterpret_cast<NMHDR*>(lParam), reinterpret_cast<LRESULT*>(wParam)); \
                         return TRUE;)                                                                          \
    }                                                                                                           \
    ,
// For a control that handles its own notifications. The message number is 0x004E + 0xBC00 =
// 0xBC4E, so a reflected notification never matches an ON_NOTIFY entry meant for the control's
// children. The ids are 0 because the sender is the control itself. The handler's answer goes out
// through the LRESULT pointer; TRUE is only the thunk's own result.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                      \
    {                                                                                                           \
        WM_NOTIFY + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0,                                             \
            ZX_MSG_THUNK(self->memberFxn(reinterpret_cast<NMHDR*>(lParam), reinterpret_cast<LRESULT*>(wParam)); \
                         return TRUE;)                                                                          \
    }                                                                                                           \
    ,

// Window messages with unpacked arguments
#define ON_WM_CREATE()                                                                                     \
    {                                                                                                      \
        WM_CREATE, 0, 0, 0, ZX_MSG_THUNK(return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));) \
    }                                                                                                      \
    ,
// The message carries no arguments, so none are passed on.
#define ON_WM_DESTROY()                                                 \
    {                                                                   \
        WM_DESTROY, 0, 0, 0, ZX_MSG_THUNK(self->OnDestroy(); return 0;) \
    }                                                                   \
    ,
// The answer is 0 whatever OnClose does, and the thunk itself doesn't destroy the window; that is
// left to the handler.
#define ON_WM_CLOSE()                                               \
    {                                                               \
        WM_CLOSE, 0, 0, 0, ZX_MSG_THUNK(self->OnClose(); return 0;) \
    }                                                               \
    ,
// OnPaint gets no device context. The update region has to be validated while it runs, as
// BeginPaint does, or the system goes on sending WM_PAINT.
#define ON_WM_PAINT()                                               \
    {                                                               \
        WM_PAINT, 0, 0, 0, ZX_MSG_THUNK(self->OnPaint(); return 0;) \
    }                                                               \
    ,
// The two halves of lParam are the client width and height: 0x02580320 gives 0x0320 = 800 by
// 0x0258 = 600. They are read as signed 16-bit values, and wParam is the kind of resize, such as
// SIZE_MINIMIZED.
#define ON_WM_SIZE()                                                                               \
    {                                                                                              \
        WM_SIZE, 0, 0, 0,                                                                          \
            ZX_MSG_THUNK(self->OnSize(static_cast<UINT>(wParam),                                   \
                                      static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),  \
                                      static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)))); \
                         return 0;)                                                                \
    }                                                                                              \
    ,
// wParam is the window that loses the focus and may be null. CWnd has to be defined where this
// macro is used.
#define ON_WM_SETFOCUS()                                                                                \
    {                                                                                                   \
        WM_SETFOCUS, 0, 0, 0,                                                                           \
            ZX_MSG_THUNK(self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;) \
    }                                                                                                   \
    ,
// Here wParam is the window that gains the focus, the reverse of WM_SETFOCUS; it too may be null.
#define ON_WM_KILLFOCUS()                                                                                \
    {                                                                                                    \
        WM_KILLFOCUS, 0, 0, 0,                                                                           \
            ZX_MSG_THUNK(self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;) \
    }                                                                                                    \
    ,
// Fits only messages with key flags in wParam and a packed client position in lParam.
// WM_MOUSEWHEEL isn't one: its wParam also holds the wheel distance and its position is in screen
// coordinates.
#define ZX_ON_MOUSE(message, handler)                                                                       \
    {                                                                                                       \
        message, 0, 0, 0, ZX_MSG_THUNK(self->handler(static_cast<UINT>(wParam), CPoint(lParam)); return 0;) \
    }                                                                                                       \
    ,
#define ON_WM_LBUTTONDOWN() ZX_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ZX_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
// Arrives only if the window's class has CS_DBLCLKS, and then in place of the second
// WM_LBUTTONDOWN.
#define ON_WM_LBUTTONDBLCLK() ZX_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ZX_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_MOUSEMOVE() ZX_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
// Passes the virtual key, the repeat count and the flags. An lParam of 0x01480001 gives a count of
// 1 and flags of 0x0148. The mask after the shift drops the sign bits that a signed lParam brings
// down when its top bit is set.
#define ON_WM_KEYDOWN()                                                                                 \
    {                                                                                                   \
        WM_KEYDOWN, 0, 0, 0,                                                                            \
            ZX_MSG_THUNK(self->OnKeyDown(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), \
                                         static_cast<UINT>((lParam >> 16) & 0xFFFF));                   \
                         return 0;)                                                                     \
    }                                                                                                   \
    ,
// The timer id keeps its full pointer width, so a pointer used as an id survives; lParam, the
// timer's callback, isn't passed on.
#define ON_WM_TIMER()                                                                            \
    {                                                                                            \
        WM_TIMER, 0, 0, 0, ZX_MSG_THUNK(self->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;) \
    }                                                                                            \
    ,
// wParam is the id of the control, or 0 when a menu item is to be drawn. TRUE tells the sender
// that the item has been drawn.
#define ON_WM_DRAWITEM()                                                                                         \
    {                                                                                                            \
        WM_DRAWITEM, 0, 0, 0,                                                                                    \
            ZX_MSG_THUNK(self->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); \
                         return TRUE;)                                                                           \
    }                                                                                                            \
    ,
