#include "platform/user32/FrameEdges.h"

#include <algorithm>

namespace zx::user32 {
namespace {

// Two lines make a raised or sunken edge; thinner rings get the outer one.
constexpr int kEdgeLines = 2;

// Fills a ring `width` pixels wide inside `r` and leaves `r` inside it.
void FillRing(HDC dc, RECT& r, int width, int colour)
{
    if (width <= 0)
        return;
    HBRUSH brush = GetSysColorBrush(colour);
    const RECT sides[] = {{r.left, r.top, r.right, r.top + width},
                          {r.left, r.bottom - width, r.right, r.bottom},
                          {r.left, r.top + width, r.left + width, r.bottom - width},
                          {r.right - width, r.top + width, r.right, r.bottom - width}};
    for (const RECT& side : sides)
        FillRect(dc, &side, brush);
    InflateRect(&r, -width, -width);
}

// An edge of up to two lines, the rest of `thickness` filled with `fill`.
void EdgeRing(HDC dc, RECT& r, int thickness, UINT twoLines, UINT outerLine, int fill)
{
    if (thickness <= 0)
        return;
    DrawEdge(dc, &r, thickness >= kEdgeLines ? twoLines : outerLine, BF_RECT | BF_ADJUST);
    FillRing(dc, r, thickness - kEdgeLines, fill);
}

// The close box's cross, two pixels wide on each diagonal.
void DrawCross(HDC dc, const RECT& face, COLORREF colour)
{
    const int side = std::min(face.right - face.left - 1, face.bottom - face.top);
    if (side <= 0)
        return;
    const int left = face.left + (face.right - face.left - side - 1) / 2;
    const int top = face.top + (face.bottom - face.top - side) / 2;
    for (int i = 0; i < side; ++i)
        for (int x : {left + i, left + i + 1, left + side - 1 - i, left + side - i})
            SetPixel(dc, x, top + i, colour);
}

// The system box's bar, as wide as the face leaves room for.
void DrawBar(HDC dc, const RECT& face, int colour)
{
    const int middle = (face.top + face.bottom) / 2;
    const RECT bar{face.left + 1, middle - 1, face.right - 1, middle + 1};
    FillRect(dc, &bar, GetSysColorBrush(colour));
}

} // namespace

bool DisplayShowsEdges() { return GetSystemMetrics(SM_CXEDGE) > 0; }

void PaintFrameEdges(HDC dc, SIZE window, const FrameStyle& frame, const FrameMetrics& metrics, bool active)
{
    RECT r{0, 0, window.cx, window.cy};
    const OuterFrame outer = OuterFrameOf(DrawnFrame(frame, metrics));
    const int thickness = OuterFrameThickness(outer, metrics);
    switch (outer) {
    case OuterFrame::Sizing:
        EdgeRing(dc, r, thickness, EDGE_RAISED, BDR_RAISEDOUTER, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        break;
    case OuterFrame::Dialog:
        EdgeRing(dc, r, thickness, EDGE_RAISED, BDR_RAISEDOUTER, COLOR_3DFACE);
        break;
    case OuterFrame::Border:
        FillRing(dc, r, thickness, COLOR_WINDOWFRAME);
        break;
    case OuterFrame::None:
        break;
    }
    if (frame.exStyle & WS_EX_CLIENTEDGE)
        EdgeRing(dc, r, metrics.clientEdge, EDGE_SUNKEN, BDR_SUNKENOUTER, COLOR_3DFACE);
}

CaptionColours CaptionColoursOf(bool active)
{
    if (active)
        return {COLOR_ACTIVECAPTION, COLOR_CAPTIONTEXT};
    return {COLOR_INACTIVECAPTION, COLOR_INACTIVECAPTIONTEXT};
}

void PaintCaptionBox(HDC dc, const RECT& box, CaptionBox which, bool sunken)
{
    // A button a little smaller than the bar, at the box's outer side, as
    // wide as it is high and one pixel more.
    constexpr int kMargin = 2;
    const int height = box.bottom - box.top - 2 * kMargin;
    const int width = std::min<int>(height + 2, box.right - box.left - kMargin);
    if (height <= 2 * kEdgeLines || width <= 2 * kEdgeLines)
        return;
    RECT button{box.left + kMargin, box.top + kMargin, box.left + kMargin + width, box.bottom - kMargin};
    if (which == CaptionBox::Close)
        button = {box.right - kMargin - width, box.top + kMargin, box.right - kMargin, box.bottom - kMargin};
    DrawEdge(dc, &button, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    InflateRect(&button, -1, -1);
    if (sunken)
        OffsetRect(&button, 1, 1);
    if (which == CaptionBox::Close)
        DrawCross(dc, button, GetSysColor(COLOR_BTNTEXT));
    else
        DrawBar(dc, button, COLOR_BTNTEXT);
}

} // namespace zx::user32
