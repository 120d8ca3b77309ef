/*
 * Cuts a window's rectangle into frame parts from the outside in, and answers hit tests and size
 * questions from the result. LayOutFrame first lets DrawnFrame strip what a window manager draws,
 * then takes off the outer ring and client edge, caption, menu bar and scroll bars; what remains
 * is the client area. HitTestFrame reads those parts back for a point, and AdjustForFrame runs the
 * same layout to learn how much the frame adds, so the sizes agree with what is laid out.
 */
#include "platform/user32/FrameLayout.h"

#include <algorithm>

#include "platform/display/Display.h"
#include "platform/user32/dialogs.h"

namespace zx::user32 {
namespace {

int FrameThickness(const FrameStyle& f, const FrameMetrics& m)
{
    int thickness = OuterFrameThickness(OuterFrameOf(f), m);
    if (f.exStyle & WS_EX_CLIENTEDGE)
        thickness += m.clientEdge;
    return thickness;
}

// Takes `height` off the top of `area` and gives that strip.
RECT TakeTop(RECT& area, int height)
{
    // A strip never exceeds what is left: asking for 18 from an area 10 high gives 10 and leaves
    // the area empty, not inverted.
    height = std::clamp(height, 0, std::max<LONG>(0, area.bottom - area.top));
    RECT strip{area.left, area.top, area.right, area.top + height};
    area.top += height;
    return strip;
}

// The edge or corner of a sizing ring at `p`, or HTNOWHERE off the ring.
LRESULT SizingEdgeAt(const FrameParts& parts, SIZE window, POINT p)
{
    const int ring = parts.sizingBorder;
    if (ring <= 0)
        return HTNOWHERE;
    const bool left = p.x < ring, right = p.x >= window.cx - ring;
    const bool top = p.y < ring, bottom = p.y >= window.cy - ring;
    if (!left && !right && !top && !bottom)
        return HTNOWHERE;
    // Along the ring, the corner zone reaches further than the ring is thick. With ring 4 and
    // corner 22, the point (10, 2) gives HTTOPLEFT, while (50, 2) in a window 100 wide gives
    // HTTOP. In a window so small that the zones overlap, west wins over east and north over
    // south.
    const int corner = std::max(parts.sizingCorner, ring);
    const bool west = left || ((top || bottom) && p.x < corner);
    const bool east = !west && (right || ((top || bottom) && p.x >= window.cx - corner));
    const bool north = top || ((left || right) && p.y < corner);
    const bool south = !north && (bottom || ((left || right) && p.y >= window.cy - corner));
    if (north)
        return west ? HTTOPLEFT : east ? HTTOPRIGHT : HTTOP;
    if (south)
        return west ? HTBOTTOMLEFT : east ? HTBOTTOMRIGHT : HTBOTTOM;
    return west ? HTLEFT : HTRIGHT;
}

} // namespace

OuterFrame OuterFrameOf(const FrameStyle& f)
{
    if (f.style & WS_THICKFRAME)
        return OuterFrame::Sizing;
    // WS_CAPTION contains the WS_DLGFRAME bit, so a captioned window without a sizing frame lands
    // here.
    if ((f.style & WS_DLGFRAME) || (f.exStyle & WS_EX_DLGMODALFRAME))
        return OuterFrame::Dialog;
    if (f.style & WS_BORDER)
        return OuterFrame::Border;
    return OuterFrame::None;
}

int OuterFrameThickness(OuterFrame frame, const FrameMetrics& m)
{
    switch (frame) {
    case OuterFrame::Sizing:
        return m.sizingFrame;
    case OuterFrame::Dialog:
        return m.dialogFrame;
    case OuterFrame::Border:
        return m.border;
    case OuterFrame::None:
        break;
    }
    return 0;
}

FrameStyle DrawnFrame(const FrameStyle& frame, const FrameMetrics& m)
{
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so it is compared as a whole; a plain
    // border would pass a simple non-zero test.
    const bool managed = m.managerFrames && !(frame.style & WS_CHILD) && (frame.style & WS_CAPTION) == WS_CAPTION &&
                         !(frame.exStyle & WS_EX_TOOLWINDOW);
    if (!managed)
        return frame;
    FrameStyle drawn = frame;
    // Clearing these bits also leaves OuterFrameOf nothing to find, so no ring is counted. The
    // client edge, menu and scroll bars stay.
    drawn.style &= ~(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU);
    drawn.exStyle &= ~WS_EX_DLGMODALFRAME;
    return drawn;
}

FrameParts LayOutFrame(SIZE window, const FrameStyle& frame, const FrameMetrics& m)
{
    const FrameStyle f = DrawnFrame(frame, m);
    FrameParts parts;
    RECT area{0, 0, window.cx, window.cy};
    const int thickness = FrameThickness(f, m);
    InflateRect(&area, -thickness, -thickness);
    // A window smaller than its frame would turn inside out here: 6 wide with a thickness of 4
    // gives left 4 and right 2. Right is raised to 4, which makes the area empty.
    area.right = std::max(area.right, area.left);
    area.bottom = std::max(area.bottom, area.top);
    if ((f.style & WS_CAPTION) == WS_CAPTION) {
        parts.caption = TakeTop(area, m.captionHeight);
        if (f.style & WS_SYSMENU) {
            RECT& c = parts.caption;
            // Half the caption at most, so the two boxes cannot overlap: a caption 40 wide cuts a
            // 24 wide box to 20.
            int box = std::min<int>(m.captionBoxWidth, (c.right - c.left) / 2);
            parts.closeBox = {c.right - box, c.top, c.right, c.bottom};
            // A dialog's frame offers no system box, only the close box.
            if (!(f.exStyle & WS_EX_DLGMODALFRAME))
                parts.systemBox = {c.left, c.top, c.left + box, c.bottom};
        }
    }
    if (f.hasMenu && !(f.style & WS_CHILD))
        parts.menuBar = TakeTop(area, m.menuHeight);
    // Both bars are decided before either takes its space, because the vertical one must stop
    // above the horizontal one. The square where they would meet belongs to neither, and hit tests
    // there give HTBORDER.
    const bool vertical = (f.style & WS_VSCROLL) && area.right - area.left >= m.verticalScrollWidth;
    const bool horizontal = (f.style & WS_HSCROLL) && area.bottom - area.top >= m.horizontalScrollHeight;
    if (vertical) {
        parts.verticalScroll = {area.right - m.verticalScrollWidth, area.top, area.right,
                                area.bottom - (horizontal ? m.horizontalScrollHeight : 0)};
        area.right -= m.verticalScrollWidth;
    }
    if (horizontal) {
        parts.horizontalScroll = {area.left, area.bottom - m.horizontalScrollHeight, area.right, area.bottom};
        area.bottom -= m.horizontalScrollHeight;
    }
    parts.client = area;
    if (OuterFrameOf(f) == OuterFrame::Sizing && !(f.style & WS_MAXIMIZE)) {
        parts.sizingBorder = m.sizingFrame;
        parts.sizingCorner = m.sizingFrame + m.captionHeight;
    }
    return parts;
}

FrameMetrics CurrentFrameMetrics()
{
    FrameMetrics m;
    m.border = GetSystemMetrics(SM_CXBORDER);
    m.dialogFrame = GetSystemMetrics(SM_CXDLGFRAME);
    m.sizingFrame = GetSystemMetrics(SM_CXFRAME);
    m.clientEdge = GetSystemMetrics(SM_CXEDGE);
    m.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    // Three of the font's characters: "[X]" on a cell display.
    m.captionBoxWidth = 3 * LOWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    m.menuHeight = GetSystemMetrics(SM_CYMENU);
    m.verticalScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    m.horizontalScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    m.managerFrames = zx::display::CurrentDisplay().capabilities().managerFrames;
    return m;
}

LRESULT HitTestFrame(const FrameParts& parts, SIZE window, POINT p)
{
    const RECT whole{0, 0, window.cx, window.cy};
    if (!PtInRect(&whole, p))
        return HTNOWHERE;
    // The order matters from here on: the boxes lie inside the caption and must be asked before
    // it. Parts the window lacks are empty rectangles, which PtInRect never matches.
    if (PtInRect(&parts.client, p))
        return HTCLIENT;
    if (const LRESULT edge = SizingEdgeAt(parts, window, p); edge != HTNOWHERE)
        return edge;
    if (PtInRect(&parts.closeBox, p))
        return HTCLOSE;
    if (PtInRect(&parts.systemBox, p))
        return HTSYSMENU;
    if (PtInRect(&parts.caption, p))
        return HTCAPTION;
    if (PtInRect(&parts.menuBar, p))
        return HTMENU;
    if (PtInRect(&parts.verticalScroll, p))
        return HTVSCROLL;
    if (PtInRect(&parts.horizontalScroll, p))
        return HTHSCROLL;
    return HTBORDER;
}

// Frame parts are fixed strips, so a window's frame is the same for any
// size that holds it: measured on a large one.
void AdjustForFrame(RECT& client, const FrameStyle& frame, const FrameMetrics& metrics)
{
    // Large enough that ordinary strips are not cut short. With a sizing frame of 4 and a caption
    // of 18, the client area starts at (4, 22) and ends 4 short of the far sides, so the rectangle
    // grows by 4, 22, 4 and 4.
    constexpr int kLarge = 1 << 14;
    FrameParts parts = LayOutFrame(SIZE{kLarge, kLarge}, frame, metrics);
    client.left -= parts.client.left;
    client.top -= parts.client.top;
    client.right += kLarge - parts.client.right;
    client.bottom += kLarge - parts.client.bottom;
}

} // namespace zx::user32

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    using namespace zx::user32;
    // The rectangle is changed in place, using the metrics of the current display.
    AdjustForFrame(*rect, FrameStyle{style, exStyle, menu != FALSE}, CurrentFrameMetrics());
    return TRUE;
}
