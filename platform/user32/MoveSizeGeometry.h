#pragma once
// Where a window goes while it is moved or sized: pure functions of where
// it started, how far the pointer or the keys took it, and its limits.
#include <span>
#include <vector>

#include "platform/user32/user32.h"

namespace zx::user32 {

// The sides of a window that sizing moves.
struct SizingSides {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool any() const { return left || top || right || bottom; }
    friend bool operator==(const SizingSides&, const SizingSides&) = default;
};
// WMSZ_LEFT .. WMSZ_BOTTOMRIGHT and back; 0 for no side.
SizingSides SidesOfEdge(WPARAM edge);
WPARAM EdgeOfSides(SizingSides sides);
// The edge a hit on a sizing ring (HTLEFT .. HTBOTTOMRIGHT) stands for, or 0.
WPARAM SizingEdgeOfHit(LRESULT hit);

struct SizeLimits {
    SIZE minimum{};
    SIZE maximum{};
};
// `start` with its moving sides taken `offset` further, its size kept in
// the limits and each moving side on the screen.
RECT SizedRect(const RECT& start, SizingSides sides, POINT offset, const SizeLimits& limits, SIZE screen);
// `start` taken `offset` further, bound so that at least `reach` of its top
// left stays on the screen, and its top never above it: the caption can
// always be reached again.
RECT MovedRect(const RECT& start, POINT offset, SIZE screen, SIZE reach);
// What a window at `before` covered that neither it, now at `after`, nor
// any of `others` covers: the bare screen it leaves, in pieces that do not
// overlap.
std::vector<RECT> BareAfterMove(const RECT& before, const RECT& after, std::span<const RECT> others);
// An offset rounded to whole steps of the screen's grain.
POINT SnapToGrain(POINT offset, SIZE grain);
// One press of an arrow key, `step` far; zero for any other key.
POINT ArrowStep(WPARAM virtualKey, SIZE step);

} // namespace zx::user32
