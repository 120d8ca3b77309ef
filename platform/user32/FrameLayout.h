#pragma once
// Where the parts of a window's frame lie, in window coordinates: border,
// caption with its boxes, menu bar, scroll bars, and the client area that
// is left. A pure function of the window's size, styles and the metrics.
#include "platform/user32/user32.h"

namespace zx::user32 {

struct FrameMetrics {
    int border = 0;      // WS_BORDER
    int dialogFrame = 0; // WS_DLGFRAME, WS_EX_DLGMODALFRAME
    int sizingFrame = 0; // WS_THICKFRAME
    int clientEdge = 0;  // WS_EX_CLIENTEDGE
    int captionHeight = 0;
    int captionBoxWidth = 0;
    int menuHeight = 0;
    int verticalScrollWidth = 0;
    int horizontalScrollHeight = 0;
    // A window manager draws the caption and border of captioned top-level windows.
    bool managerFrames = false;
};

struct FrameParts {
    RECT caption{};   // empty when the window has none
    RECT systemBox{}; // the system menu's box at the caption's left
    RECT closeBox{};  // at its right
    RECT menuBar{};
    RECT verticalScroll{};
    RECT horizontalScroll{};
    RECT client{};
    // A sizable window's outer ring sizes it, along one edge or, near a
    // corner, both; none while it is maximised or where the ring is too
    // thin to show.
    int sizingBorder = 0;
    int sizingCorner = 0; // how far from a corner along an edge sizes both ways
};

struct FrameStyle {
    DWORD style = 0;
    DWORD exStyle = 0;
    bool hasMenu = false; // a top-level window with a menu bar
};

// The one frame a window wears at its outside (a client edge may lie inside
// it): a sizing frame wins over a dialog frame, that over a thin border.
enum class OuterFrame { None, Border, Dialog, Sizing };
OuterFrame OuterFrameOf(const FrameStyle& frame);
int OuterFrameThickness(OuterFrame frame, const FrameMetrics& metrics);

// The part of a window's frame it draws itself: all of it, but for a
// captioned top-level window that a window manager frames (tool windows
// keep their own small caption), which draws only its menu bar and bars.
FrameStyle DrawnFrame(const FrameStyle& frame, const FrameMetrics& metrics);
FrameParts LayOutFrame(SIZE window, const FrameStyle& frame, const FrameMetrics& metrics);
// Grows a client rectangle by the frame around it.
void AdjustForFrame(RECT& client, const FrameStyle& frame, const FrameMetrics& metrics);
// From the system metrics of the display.
FrameMetrics CurrentFrameMetrics();

// Hit-test codes (WM_NCHITTEST's answers).
constexpr LRESULT HTERROR = -2;
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTMENU = 5;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;
constexpr LRESULT HTCLOSE = 20;

// What lies at a point in window coordinates: HTLEFT .. HTBOTTOMRIGHT on a
// sizing ring.
LRESULT HitTestFrame(const FrameParts& parts, SIZE window, POINT point);

} // namespace zx::user32
