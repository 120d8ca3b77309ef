#include "platform/user32/MoveSize.h"

#include <algorithm>
#include <utility>

#include "platform/user32/FrameLayout.h"
#include "platform/user32/MoveSizeGeometry.h"
#include "platform/user32/NonClient.h"
#include "platform/user32/WindowManager.h"

namespace zx::user32 {
namespace {

using Pointer = zx::display::Display::Pointer;

// An arrow key's step where the screen shows every pixel; a coarser screen
// steps by its grain.
constexpr int kKeyStep = 8;
// How many of the caption's boxes' widths a move keeps on the screen.
constexpr int kReachInBoxes = 4;

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

bool MovableTopLevel(HWND window, DWORD style)
{
    return IsWindow(window) && !(style & WS_CHILD) && !(style & (WS_MAXIMIZE | WS_MINIMIZE));
}

SIZE ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

SIZE ScreenGrain()
{
    const auto grain = zx::display::CurrentDisplay().grain();
    return {grain.width, grain.height};
}

SIZE SizeOf(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

// What a window may become unless it says otherwise: at least its frame
// around an empty client area, with room in the caption for its two boxes
// and as much text; at most the screen with its sizing ring beyond it.
MINMAXINFO DefaultMinMaxInfo(HWND window)
{
    const FrameMetrics metrics = CurrentFrameMetrics();
    const FrameStyle frame{StyleOf(window), static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)),
                           GetMenu(window) != nullptr};
    RECT empty{0, 0, 0, 0};
    AdjustForFrame(empty, frame, metrics);
    const int ring = OuterFrameThickness(OuterFrameOf(frame), metrics);
    const SIZE screen = ScreenSize();
    MINMAXINFO info{};
    info.ptMaxSize = {screen.cx, screen.cy};
    info.ptMaxPosition = {0, 0};
    info.ptMinTrackSize = {std::max<LONG>(empty.right - empty.left, 2 * ring + 3 * metrics.captionBoxWidth),
                           empty.bottom - empty.top};
    info.ptMaxTrackSize = {screen.cx + 2 * ring, screen.cy + 2 * ring};
    return info;
}

SizeLimits AskLimits(HWND window)
{
    MINMAXINFO info = DefaultMinMaxInfo(window);
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return {SIZE{info.ptMinTrackSize.x, info.ptMinTrackSize.y}, SIZE{info.ptMaxTrackSize.x, info.ptMaxTrackSize.y}};
}

Pointer PointerForSides(SizingSides sides)
{
    const WPARAM edge = EdgeOfSides(sides);
    return edge ? PointerForHit(static_cast<LRESULT>(edge - WMSZ_LEFT) + HTLEFT) : Pointer::SizeAll;
}

// The screen rectangles of the shown top-level windows but one.
std::vector<RECT> OtherTopLevelWindows(HWND moved)
{
    auto lock = Lock();
    std::vector<RECT> rects;
    for (HWND top : Manager().topLevel)
        if (Window* w = Find(top); w && top != moved && IsShown(*w))
            rects.push_back(w->rect);
    return rects;
}

// Where a window left the screen bare, the desktop shows; what other
// windows lie there they paint again themselves.
void ShowDesktopUncovered(HWND moved, const RECT& before, const RECT& after)
{
    const std::vector<RECT> bare = BareAfterMove(before, after, OtherTopLevelWindows(moved));
    if (bare.empty())
        return;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return;
    for (const RECT& piece : bare)
        FillRect(screen, &piece, GetSysColorBrush(COLOR_BACKGROUND));
    ReleaseDC(nullptr, screen);
}

void ShowPointer(Pointer pointer) { zx::display::CurrentDisplay().showPointer(pointer); }

class MoveSizeLoop {
public:
    MoveSizeLoop(HWND window, bool sizing, bool fromMouse, SizingSides sides, POINT press)
        : m_window(window),
          m_sizing(sizing),
          m_fromMouse(fromMouse),
          m_sides(sides),
          m_anchor(press),
          m_anchored(fromMouse)
    {
        GetWindowRect(window, &m_original);
        m_start = m_current = m_original;
        m_screen = ScreenSize();
        m_grain = ScreenGrain();
        m_step = {m_grain.cx > 1 ? m_grain.cx : kKeyStep, m_grain.cy > 1 ? m_grain.cy : kKeyStep};
        const FrameParts parts = FramePartsOf(window);
        const LONG captionBottom = IsRectEmpty(&parts.caption) ? parts.client.top : parts.caption.bottom;
        m_reach = {kReachInBoxes * CurrentFrameMetrics().captionBoxWidth, std::max<LONG>(captionBottom, m_grain.cy)};
    }

    void run()
    {
        SendMessageA(m_window, WM_ENTERSIZEMOVE, 0, 0);
        if (m_sizing)
            m_limits = AskLimits(m_window);
        SetCapture(m_window);
        showPointer();
        while (IsWindow(m_window) && GetCapture() == m_window) {
            MSG msg;
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (handle(msg))
                break;
        }
        if (GetCapture() == m_window)
            ReleaseCapture();
        if (!m_fromMouse)
            ShowPointer(Pointer::Arrow);
        if (IsWindow(m_window))
            SendMessageA(m_window, WM_EXITSIZEMOVE, 0, 0);
    }

private:
    // True when the message ends the loop. Input other than what steers
    // it is dropped meanwhile; everything else is served.
    bool handle(const MSG& msg)
    {
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            follow(msg.pt);
            return false;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            if (!m_fromMouse)
                return false;
            follow(msg.pt);
            return true;
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_NCLBUTTONDBLCLK:
            return !m_fromMouse; // a click puts a window moved by the keys down
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return key(msg.wParam);
        default:
            break;
        }
        const bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                           (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                           (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONUP);
        if (!input)
            DispatchMessageA(&msg);
        return false;
    }

    bool key(WPARAM virtualKey)
    {
        if (virtualKey == VK_ESCAPE) {
            place(m_original);
            return true;
        }
        if (virtualKey == VK_RETURN)
            return true;
        const POINT step = ArrowStep(virtualKey, m_step);
        if (step.x == 0 && step.y == 0)
            return false;
        if (m_sizing && pickSide(step))
            return false;
        m_anchor = {m_anchor.x - step.x, m_anchor.y - step.y};
        goTo(POINT{m_offset.x + step.x, m_offset.y + step.y});
        return false;
    }

    // Sizing from the keyboard, the first arrow along an axis picks the
    // side it points at; later ones move it. True when this one picked.
    bool pickSide(POINT step)
    {
        const bool horizontal = step.x != 0;
        if (horizontal ? (m_sides.left || m_sides.right) : (m_sides.top || m_sides.bottom))
            return false;
        if (horizontal)
            (step.x < 0 ? m_sides.left : m_sides.right) = true;
        else
            (step.y < 0 ? m_sides.top : m_sides.bottom) = true;
        // What was done so far stays; the pointer starts afresh from here.
        m_start = m_current;
        m_offset = {0, 0};
        m_anchored = false;
        showPointer();
        return true;
    }

    void follow(POINT pointer)
    {
        if (!m_anchored) {
            m_anchor = {pointer.x - m_offset.x, pointer.y - m_offset.y};
            m_anchored = true;
            return;
        }
        goTo(SnapToGrain(POINT{pointer.x - m_anchor.x, pointer.y - m_anchor.y}, m_grain));
    }

    void goTo(POINT offset)
    {
        if (m_sizing && !m_sides.any())
            return;
        m_offset = offset;
        RECT next = m_sizing ? SizedRect(m_start, m_sides, offset, m_limits, m_screen)
                             : MovedRect(m_start, offset, m_screen, m_reach);
        if (EqualRect(&next, &m_current))
            return;
        // The window may change where it goes.
        SendMessageA(m_window, m_sizing ? WM_SIZING : WM_MOVING, m_sizing ? EdgeOfSides(m_sides) : 0,
                     reinterpret_cast<LPARAM>(&next));
        place(next);
    }

    void place(const RECT& r)
    {
        if (EqualRect(&r, &m_current))
            return;
        const RECT before = std::exchange(m_current, r);
        const SIZE size = SizeOf(r);
        SetWindowPos(m_window, nullptr, r.left, r.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowDesktopUncovered(m_window, before, r);
    }

    void showPointer()
    {
        if (m_sizing)
            ShowPointer(PointerForSides(m_sides));
        else if (!m_fromMouse)
            ShowPointer(Pointer::SizeAll);
    }

    HWND m_window;
    bool m_sizing;
    bool m_fromMouse;
    SizingSides m_sides;
    POINT m_anchor;       // where the pointer was when the offset was zero
    bool m_anchored;      // a loop from the keyboard learns it at the first move
    POINT m_offset{0, 0}; // how far from m_start
    RECT m_original{};    // where Escape puts the window back
    RECT m_start{};       // what the offset is measured from
    RECT m_current{};
    SIZE m_screen{};
    SIZE m_grain{};
    SIZE m_step{};
    SIZE m_reach{};
    SizeLimits m_limits;
};

} // namespace

bool CanMoveWindow(HWND window)
{
    const DWORD style = StyleOf(window);
    return MovableTopLevel(window, style) && (style & WS_CAPTION) == WS_CAPTION;
}

bool CanSizeWindow(HWND window)
{
    const DWORD style = StyleOf(window);
    return MovableTopLevel(window, style) && (style & WS_THICKFRAME);
}

void RunMoveSizeLoop(HWND window, WPARAM command, POINT screen)
{
    const bool sizing = (command & 0xFFF0) == SC_SIZE;
    if (sizing ? !CanSizeWindow(window) : !CanMoveWindow(window))
        return;
    const WPARAM part = command & 0x000F;
    const SizingSides sides = sizing ? SidesOfEdge(part) : SizingSides{};
    // A press names its part; a size from the mouse needs a side to move.
    const bool fromMouse = part != 0 && (!sizing || sides.any());
    MoveSizeLoop(window, sizing, fromMouse, sides, screen).run();
}

Pointer PointerForHit(LRESULT hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        return Pointer::SizeWestEast;
    case HTTOP:
    case HTBOTTOM:
        return Pointer::SizeNorthSouth;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return Pointer::SizeNorthWestSouthEast;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return Pointer::SizeNorthEastSouthWest;
    default:
        return Pointer::Arrow;
    }
}

} // namespace zx::user32
