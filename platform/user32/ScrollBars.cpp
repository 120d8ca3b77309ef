// The frame's scroll bars: their state, their look and their tracking.
#include <optional>
#include <utility>

#include "platform/user32/FrameEdges.h"
#include "platform/user32/NonClient.h"
#include "platform/user32/ScrollGeometry.h"
#include "platform/user32/ScrollRepeat.h"
#include "platform/user32/WindowManager.h"
#include "platform/user32/scrolling.h"

using namespace zx::user32;

namespace {

// The pointer leads into the Window itself, so it is good only while the manager's lock is held. A
// bar that is neither of the two, SB_BOTH included, gives null.
ScrollState* StateOf(Window& w, int bar)
{
    if (bar == SB_VERT)
        return &w.vertical;
    if (bar == SB_HORZ)
        return &w.horizontal;
    return nullptr;
}

ScrollRange RangeOf(const ScrollState& s) { return {s.min, s.max, s.page, s.pos}; }

// Anything but SB_VERT counts as horizontal here, so callers check the bar first.
DWORD StyleBitOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

RECT BarRectOf(const FrameParts& parts, int bar)
{
    return bar == SB_VERT ? parts.verticalScroll : parts.horizontalScroll;
}

// Along the bar: its length and the thickness a thumb keeps at least.
int TrackLength(const RECT& track, int which)
{
    return which == SB_VERT ? track.bottom - track.top : track.right - track.left;
}

// An arrow is as long as a bar is thick on a desktop, one cell on a cell
// display; a thumb is never shorter than an arrow.
int ArrowLength(int which) { return GetSystemMetrics(which == SB_VERT ? SM_CYVSCROLL : SM_CXHSCROLL); }

BarPieces PiecesOf(const RECT& bar, int which) { return LayOutBar(bar, which == SB_VERT, ArrowLength(which)); }

// The arrow a press holds down, drawn pushed while the pointer stays on it:
// one at a time, since a press holds the mouse.
struct HeldArrow {
    HWND window = nullptr;
    int bar = 0;
    bool lineDown = false;
};
thread_local HeldArrow held;

bool ArrowHeld(HWND window, int bar, bool lineDown)
{
    return held.window == window && held.bar == bar && held.lineDown == lineDown;
}

void RepaintBar(HWND window, int bar)
{
    auto lock = Lock();
    if (Window* w = Find(window))
        InvalidateWindowPartLocked(*w, BarRectOf(FramePartsOf(*w), bar), false);
}

// Position, size, order and activation are all held back; what remains is SWP_FRAMECHANGED, which
// has the frame worked out again from the changed style. Call it without the lock, as SetWindowPos
// sends messages.
void ChangeFrame(HWND window)
{
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The message has only 16 bits for the position, so it is clamped: 70000 goes out as 65535 and -5
// as 0. A program with a longer range reads the full value through SIF_TRACKPOS.
void Scroll(HWND window, int bar, WORD code, int pos)
{
    SendMessageA(window, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, static_cast<WORD>(std::clamp(pos, 0, 0xFFFF))), 0);
}

} // namespace

namespace {

enum class FrameChange { Allowed, Refused };

// SetScrollInfo's work; `applied` false when the frame would have to change
// and that was refused, or the window or bar is not there.
int ApplyScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw, FrameChange frameChange, bool& applied)
{
    applied = false;
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool frameChanged = false;
    int pos = 0;
    {
        auto lock = Lock();
        Window* w = Find(window);
        ScrollState* s = w ? StateOf(*w, bar) : nullptr;
        if (!s) {
            SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        ScrollState next = *s;
        if (info->fMask & SIF_RANGE) {
            next.min = info->nMin;
            next.max = std::max(info->nMin, info->nMax);
        }
        if (info->fMask & SIF_PAGE)
            next.page = static_cast<int>(std::min<UINT>(info->nPage, 0x7FFFFFFF));
        if (info->fMask & SIF_POS)
            next.pos = info->nPos;
        next.pos = std::clamp(next.pos, next.min, MaxScrollPos(RangeOf(next)));
        const bool needed = NeedsScrolling(RangeOf(next));
        const bool keep = (info->fMask & SIF_DISABLENOSCROLL) != 0;
        const bool shown = (w->style & StyleBitOf(bar)) != 0;
        const bool show = needed || (shown && keep);
        if (show != shown && frameChange == FrameChange::Refused)
            return 0;
        next.disabled = !needed;
        *s = next;
        pos = s->pos;
        applied = true;
        if (show != shown) {
            w->style = show ? (w->style | StyleBitOf(bar)) : (w->style & ~StyleBitOf(bar));
            frameChanged = true;
        } else if (redraw && shown) {
            InvalidateWindowPartLocked(*w, BarRectOf(FramePartsOf(*w), bar), false);
        }
    }
    if (frameChanged)
        ChangeFrame(window);
    return pos;
}

} // namespace

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    bool applied = false;
    return ApplyScrollInfo(window, bar, info, redraw, FrameChange::Allowed, applied);
}

BOOL zx::user32::SetScrollInfoWithinFrame(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    bool applied = false;
    ApplyScrollInfo(window, bar, info, redraw, FrameChange::Refused, applied);
    return applied ? TRUE : FALSE;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info)
{
    auto lock = Lock();
    Window* w = Find(window);
    ScrollState* s = w ? StateOf(*w, bar) : nullptr;
    if (!s || !info) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Fields the mask does not name are left as the caller had them.
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = static_cast<UINT>(s->page);
    if (info->fMask & SIF_POS)
        info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s->trackPos;
    return TRUE;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw)
{
    // Read before the change, since SetScrollInfo answers with the new position.
    int previous = GetScrollPos(window, bar);
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return previous;
}

int GetScrollPos(HWND window, int bar)
{
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw)
{
    // SetScrollInfo answers with a position, which cannot tell a failure:
    // the window and the bar are checked first.
    SCROLLINFO current{sizeof current, 0, 0, 0, 0, 0, 0};
    // An empty mask fills in nothing, so this call serves purely as the check.
    if (!GetScrollInfo(window, bar, &current))
        return FALSE;
    SCROLLINFO info{sizeof info, SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* min, int* max)
{
    SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(window, bar, &info))
        return FALSE;
    if (min)
        *min = info.nMin;
    if (max)
        *max = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show)
{
    {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Only the style changes, not the range. A later SetScrollInfo decides again from the
        // range and may hide a bar that was shown here.
        DWORD bits = bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : StyleBitOf(bar);
        DWORD style = show ? (w->style | bits) : (w->style & ~bits);
        // Without a change, the frame is not worked out again.
        if (style == w->style)
            return TRUE;
        w->style = style;
    }
    ChangeFrame(window);
    return TRUE;
}

namespace zx::user32 {

void PaintScrollBars(HWND window, HDC dc, const FrameParts& parts)
{
    if (!IsRectEmpty(&parts.verticalScroll) && !IsRectEmpty(&parts.horizontalScroll)) {
        // The corner where the two bars meet is the face, as a desktop leaves it.
        const RECT corner{parts.verticalScroll.left, parts.horizontalScroll.top, parts.verticalScroll.right,
                          parts.horizontalScroll.bottom};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    for (int bar : {SB_VERT, SB_HORZ}) {
        const RECT whole = BarRectOf(parts, bar);
        if (IsRectEmpty(&whole))
            continue;
        SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(window, bar, &info);
        ScrollRange range{info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos};
        const bool scrolls = NeedsScrolling(range);
        const BarPieces pieces = PiecesOf(whole, bar);
        const bool vertical = bar == SB_VERT;
        PaintScrollArrow(dc, pieces.lineUp, vertical ? ScrollArrow::Up : ScrollArrow::Left,
                         ArrowHeld(window, bar, false), !scrolls);
        PaintScrollArrow(dc, pieces.lineDown, vertical ? ScrollArrow::Down : ScrollArrow::Right,
                         ArrowHeld(window, bar, true), !scrolls);
        const RECT& track = pieces.track;
        if (IsRectEmpty(&track))
            continue;
        PaintScrollTrack(dc, track);
        if (!scrolls)
            continue; // a bar kept for want of range shows no thumb
        ThumbSpan thumb = ThumbOf(range, TrackLength(track, bar), ArrowLength(bar));
        if (thumb.size >= TrackLength(track, bar))
            continue; // no room to move: a desktop shows the track alone
        RECT r = track;
        if (vertical) {
            r.top += thumb.offset;
            r.bottom = r.top + thumb.size;
        } else {
            r.left += thumb.offset;
            r.right = r.left + thumb.size;
        }
        PaintScrollThumb(dc, r);
    }
}

ScrollRepeatPace& ThreadScrollRepeatPace()
{
    thread_local ScrollRepeatPace pace;
    return pace;
}

namespace {

// The repeat timer of a press: the pause first, then the quicker pace from
// the first tick on; gone with the press.
class RepeatTimer {
public:
    explicit RepeatTimer(HWND window) : m_window(window)
    {
        SetTimer(m_window, kScrollRepeatTimer, ThreadScrollRepeatPace().pauseMs, nullptr);
    }
    RepeatTimer(const RepeatTimer&) = delete;
    RepeatTimer& operator=(const RepeatTimer&) = delete;
    ~RepeatTimer()
    {
        if (IsWindow(m_window))
            KillTimer(m_window, kScrollRepeatTimer);
    }
    void ticked()
    {
        if (!std::exchange(m_paused, false))
            return;
        SetTimer(m_window, kScrollRepeatTimer, ThreadScrollRepeatPace().everyMs, nullptr);
    }

private:
    HWND m_window;
    bool m_paused = true;
};

bool IsRepeatTick(const MSG& msg, HWND window)
{
    return msg.message == WM_TIMER && msg.hwnd == window && msg.wParam == kScrollRepeatTimer;
}

// Takes the mouse for a press held on a part of a scroll bar and serves the
// thread's messages until `onMouse` (given each move and the release, true
// to end) is done, the capture goes or the window does. The repeat timer's
// ticks go to `onTick`. The keyboard waits meanwhile, but for an Escape that
// ends it where `escapeEnds`.
template <class OnMouse, class OnTick>
void HoldMouse(HWND window, bool escapeEnds, OnMouse onMouse, OnTick onTick)
{
    SetCapture(window);
    for (;;) {
        MSG msg;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        const bool move = msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE;
        const bool release = msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP;
        if (move || release) {
            if (onMouse(msg, release))
                break;
            continue;
        }
        if (escapeEnds && msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
            continue;
        if (IsRepeatTick(msg, window))
            onTick();
        else {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (GetCapture() != window || !IsWindow(window))
            break;
    }
    if (GetCapture() == window)
        ReleaseCapture();
}

// Where the pointer is now: a tick asks for the place the mouse has
// reached, which may be ahead of the moves served so far.
POINT PointerNow()
{
    POINT at{};
    GetCursorPos(&at);
    return at;
}

// An arrow held down: a line at the press and more as the timer ticks,
// drawn pushed and repeating while the pointer is on it, until the button
// is released.
void HoldArrow(HWND window, int bar, bool lineDown, const RECT& box)
{
    const WORD code = lineDown ? SB_LINEDOWN : SB_LINEUP;
    if (GetKeyState(VK_LBUTTON) >= 0) {
        // A press sent, not made: no button to wait for.
        Scroll(window, bar, code, 0);
        Scroll(window, bar, SB_ENDSCROLL, 0);
        return;
    }
    held = {window, bar, lineDown};
    RepaintBar(window, bar);
    Scroll(window, bar, code, 0);
    RepeatTimer repeat(window);
    HoldMouse(
        window, false,
        [&](const MSG& msg, bool release) {
            if (release)
                return true;
            const bool on = PtInRect(&box, msg.pt) != FALSE;
            if (on != (held.window == window)) {
                held = on ? HeldArrow{window, bar, lineDown} : HeldArrow{};
                RepaintBar(window, bar);
            }
            return false;
        },
        [&] {
            repeat.ticked();
            const POINT at = PointerNow();
            if (PtInRect(&box, at))
                Scroll(window, bar, code, 0);
        });
    held = {};
    if (IsWindow(window)) {
        RepaintBar(window, bar);
        Scroll(window, bar, SB_ENDSCROLL, 0);
    }
}

// The bar of a window as it stands on the screen now: its pieces and range;
// none when the window shows no such bar.
struct BarOnScreen {
    BarPieces pieces;
    ScrollRange range;
};

std::optional<BarOnScreen> BarNow(HWND window, int bar)
{
    RECT bounds;
    if (!GetWindowRect(window, &bounds))
        return std::nullopt;
    RECT whole = BarRectOf(FramePartsOf(window), bar);
    OffsetRect(&whole, bounds.left, bounds.top);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    if (IsRectEmpty(&whole) || !GetScrollInfo(window, bar, &info))
        return std::nullopt;
    return BarOnScreen{PiecesOf(whole, bar), {info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos}};
}

// Whether a point lies on the track beyond the thumb, on the side a page
// step goes to.
bool BeyondThumb(const BarOnScreen& now, int bar, bool pageDown, POINT at)
{
    const RECT& track = now.pieces.track;
    if (!PtInRect(&track, at) || !NeedsScrolling(now.range))
        return false;
    const ThumbSpan thumb = ThumbOf(now.range, TrackLength(track, bar), ArrowLength(bar));
    const int along = bar == SB_VERT ? at.y - track.top : at.x - track.left;
    return pageDown ? along >= thumb.offset + thumb.size : along < thumb.offset;
}

// The track held beside the thumb: a page at the press and more as the
// timer ticks, while the pointer stays on the track beyond the thumb (so the
// paging stops where the thumb reaches it), until the button is released.
void HoldTrack(HWND window, int bar, bool pageDown)
{
    const WORD code = pageDown ? SB_PAGEDOWN : SB_PAGEUP;
    Scroll(window, bar, code, 0);
    if (GetKeyState(VK_LBUTTON) >= 0) {
        Scroll(window, bar, SB_ENDSCROLL, 0);
        return;
    }
    RepeatTimer repeat(window);
    HoldMouse(
        window, false, [](const MSG&, bool release) { return release; },
        [&] {
            repeat.ticked();
            const std::optional<BarOnScreen> now = BarNow(window, bar);
            if (now && BeyondThumb(*now, bar, pageDown, PointerNow()))
                Scroll(window, bar, code, 0);
        });
    if (IsWindow(window))
        Scroll(window, bar, SB_ENDSCROLL, 0);
}

} // namespace

// A press on an arrow scrolls a line, on the track beside the thumb a page,
// each repeating while held; on the thumb it drags the thumb until the
// button is released, reporting each new position.
void TrackScrollBar(HWND window, int bar, POINT screen)
{
    const std::optional<BarOnScreen> now = BarNow(window, bar);
    if (!now || !NeedsScrolling(now->range))
        return;
    const BarPieces& pieces = now->pieces;
    const ScrollRange& range = now->range;
    for (bool lineDown : {false, true}) {
        const RECT& box = lineDown ? pieces.lineDown : pieces.lineUp;
        if (PtInRect(&box, screen)) {
            HoldArrow(window, bar, lineDown, box);
            return;
        }
    }
    const RECT& track = pieces.track;
    const int length = TrackLength(track, bar), minThumb = ArrowLength(bar);
    if (length <= 0)
        return;
    const ThumbSpan thumb = ThumbOf(range, length, minThumb);
    const int along = bar == SB_VERT ? screen.y - track.top : screen.x - track.left;
    if (along < thumb.offset || along >= thumb.offset + thumb.size) {
        HoldTrack(window, bar, along >= thumb.offset + thumb.size);
        return;
    }
    const int grab = along - thumb.offset;
    int pos = range.pos;
    auto showThumbAt = [&](int at) {
        auto lock = Lock();
        if (Window* w = Find(window))
            StateOf(*w, bar)->trackPos = at;
    };
    showThumbAt(pos);
    HoldMouse(
        window, true,
        [&](const MSG& msg, bool release) {
            const int at = (bar == SB_VERT ? msg.pt.y - track.top : msg.pt.x - track.left) - grab;
            if (const int next = PosForThumb(range, length, minThumb, at); next != pos)
                showThumbAt(pos = next);
            if (release) {
                Scroll(window, bar, SB_THUMBPOSITION, pos);
                Scroll(window, bar, SB_ENDSCROLL, 0);
                return true;
            }
            Scroll(window, bar, SB_THUMBTRACK, pos);
            return false;
        },
        [] {});
}

} // namespace zx::user32
