/*
 * Computes the rectangles of a window being moved or sized from its arguments alone, without
 * touching a window. Edge codes become side flags, and SizedRect or MovedRect applies the whole
 * offset to the starting rectangle, so that clamping in one step does not carry over into the
 * next. SnapToGrain and ArrowStep shape the offsets beforehand, and BareAfterMove finds what the
 * old place leaves to repaint.
 */
#include "platform/user32/MoveSizeGeometry.h"

#include <algorithm>

#include "platform/gdi32/VisibleRegion.h"
#include "platform/user32/FrameLayout.h"

namespace zx::user32 {
namespace {

// Clamps without asking lo <= hi: lo wins where the range is empty.
int Bound(int value, int lo, int hi) { return std::max(lo, std::min(value, hi)); }

// Moves a side `by` and keeps the length between it and the fixed side in
// the limits; the side goes no further off the screen than it started.
void SizeAlong(LONG& moving, int by, LONG fixed, bool movingIsLow, int minimum, int maximum, int screen)
{
    // A side that started off the screen may stay there: on a screen 640 wide, a right side at 700
    // can go up to 700, one at 600 only up to 640.
    moving = Bound(moving + by, std::min<int>(0, moving), std::max<int>(screen, moving));
    const int length = movingIsLow ? fixed - moving : moving - fixed;
    // The size limits come after the screen's and win over them. With the right side fixed at 100,
    // a left side moved from 50 by 40 leaves a length of 10; a minimum of 60 then puts it at 40. A
    // maximum below the minimum counts as the minimum.
    const int kept = Bound(length, minimum, std::max(minimum, maximum));
    moving = movingIsLow ? fixed - kept : fixed + kept;
}

int RoundToStep(int value, int step)
{
    if (step <= 1)
        return value;
    // Rounds by magnitude so that both directions behave alike: with a step of 8, 4 and -4 give 8
    // and -8, while 3 and -3 give 0.
    const int half = step / 2;
    return (value >= 0 ? (value + half) / step : -((-value + half) / step)) * step;
}

} // namespace

SizingSides SidesOfEdge(WPARAM edge)
{
    switch (edge) {
    case WMSZ_LEFT:
        return {true, false, false, false};
    case WMSZ_RIGHT:
        return {false, false, true, false};
    case WMSZ_TOP:
        return {false, true, false, false};
    case WMSZ_TOPLEFT:
        return {true, true, false, false};
    case WMSZ_TOPRIGHT:
        return {false, true, true, false};
    case WMSZ_BOTTOM:
        return {false, false, false, true};
    case WMSZ_BOTTOMLEFT:
        return {true, false, false, true};
    case WMSZ_BOTTOMRIGHT:
        return {false, false, true, true};
    default:
        return {};
    }
}

WPARAM EdgeOfSides(SizingSides sides)
{
    for (WPARAM edge = WMSZ_LEFT; edge <= WMSZ_BOTTOMRIGHT; ++edge)
        if (SidesOfEdge(edge) == sides)
            return edge;
    // No side at all, or a pair no edge has, such as left with right.
    return 0;
}

WPARAM SizingEdgeOfHit(LRESULT hit)
{
    // The two lists run in the same order.
    if (hit < HTLEFT || hit > HTBOTTOMRIGHT)
        return 0;
    return static_cast<WPARAM>(hit - HTLEFT) + WMSZ_LEFT;
}

RECT SizedRect(const RECT& start, SizingSides sides, POINT offset, const SizeLimits& limits, SIZE screen)
{
    RECT r = start;
    if (sides.left) {
        SizeAlong(r.left, offset.x, r.right, true, limits.minimum.cx, limits.maximum.cx, screen.cx);
    } else if (sides.right) {
        SizeAlong(r.right, offset.x, r.left, false, limits.minimum.cx, limits.maximum.cx, screen.cx);
    }
    if (sides.top) {
        SizeAlong(r.top, offset.y, r.bottom, true, limits.minimum.cy, limits.maximum.cy, screen.cy);
    } else if (sides.bottom) {
        SizeAlong(r.bottom, offset.y, r.top, false, limits.minimum.cy, limits.maximum.cy, screen.cy);
    }
    return r;
}

RECT MovedRect(const RECT& start, POINT offset, SIZE screen, SIZE reach)
{
    const int width = start.right - start.left, height = start.bottom - start.top;
    const int keepX = std::min<int>(reach.cx, width), keepY = std::min<int>(reach.cy, height);
    // With a width of 300, a reach of 72 and a screen 640 wide, left stays between -228 and 568.
    const int left = Bound(start.left + offset.x, keepX - width, screen.cx - keepX);
    // Bound lets the 0 win when the screen is lower than the part to keep.
    const int top = Bound(start.top + offset.y, 0, screen.cy - keepY);
    return RECT{left, top, left + width, top + height};
}

std::vector<RECT> BareAfterMove(const RECT& before, const RECT& after, std::span<const RECT> others)
{
    auto pixels = [](const RECT& r) { return zx::display::PixelRect{r.left, r.top, r.right, r.bottom}; };
    // The window's new place counts as a cover like the others, so a short move leaves only a
    // strip bare.
    std::vector<zx::display::PixelRect> covered{pixels(after)};
    for (const RECT& other : others)
        covered.push_back(pixels(other));
    std::vector<RECT> bare;
    for (const zx::display::PixelRect& piece : zx::gdi32::VisiblePieces(pixels(before), covered))
        bare.push_back(RECT{piece.left, piece.top, piece.right, piece.bottom});
    return bare;
}

POINT SnapToGrain(POINT offset, SIZE grain)
{
    return POINT{RoundToStep(offset.x, grain.cx), RoundToStep(offset.y, grain.cy)};
}

POINT ArrowStep(WPARAM virtualKey, SIZE step)
{
    switch (virtualKey) {
    case VK_LEFT:
        return {-step.cx, 0};
    case VK_RIGHT:
        return {step.cx, 0};
    case VK_UP:
        return {0, -step.cy};
    case VK_DOWN:
        return {0, step.cy};
    default:
        return {0, 0};
    }
}

} // namespace zx::user32
