#include "platform/afx/DragOutline.h"

#include <algorithm>

namespace zx::afx {
namespace {

constexpr char kClassName[] = "ZxDragOutline";

void RegisterOutlineClass()
{
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA; // the frame that drags holds the mouse
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNSHADOW + 1));
        wc.lpszClassName = kClassName;
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
}

} // namespace

DragOutline::~DragOutline() { hide(); }

void DragOutline::show(HWND owner, const RECT& screen, int thick)
{
    // Where a line finer than the display's step would vanish, a side is
    // one step (a scroll bar's thickness, a cell on a cell display).
    const int across = std::max(thick, GetSystemMetrics(SM_CXBORDER) > 0 ? 1 : GetSystemMetrics(SM_CXVSCROLL));
    const int down = std::max(thick, GetSystemMetrics(SM_CYBORDER) > 0 ? 1 : GetSystemMetrics(SM_CYHSCROLL));
    const RECT sides[4] = {
        {screen.left, screen.top, screen.right, screen.top + down},
        {screen.left, screen.bottom - down, screen.right, screen.bottom},
        {screen.left, screen.top + down, screen.left + across, screen.bottom - down},
        {screen.right - across, screen.top + down, screen.right, screen.bottom - down},
    };
    RegisterOutlineClass();
    m_where = screen;
    for (std::size_t i = 0; i < m_sides.size(); ++i) {
        const RECT& r = sides[i];
        const int width = std::max<int>(0, r.right - r.left), height = std::max<int>(0, r.bottom - r.top);
        if (m_sides[i] == nullptr) {
            m_sides[i] = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP, r.left, r.top,
                                         width, height, owner, nullptr, nullptr, nullptr);
            if (m_sides[i] != nullptr)
                ShowWindow(m_sides[i], SW_SHOWNA);
        } else {
            SetWindowPos(m_sides[i], HWND_TOP, r.left, r.top, width, height, SWP_NOACTIVATE);
        }
    }
}

void DragOutline::hide()
{
    for (HWND& side : m_sides) {
        if (side != nullptr && IsWindow(side))
            DestroyWindow(side);
        side = nullptr;
    }
    m_where = {};
}

} // namespace zx::afx
