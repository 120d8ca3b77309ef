/*
 * Converts a scroll position to thumb pixels and a dragged thumb back to a position, keeping no
 * state. PosForThumb takes the thumb's size from ThumbOf, so both directions share the same free
 * space and travel. LayOutBar yields the track whose length callers pass to them.
 */
#include "platform/user32/ScrollGeometry.h"

#include <algorithm>

namespace zx::user32 {

// A page of 0 counts as 1, so max itself stays reachable; 0..99 with page 10 ends at 90.
int MaxScrollPos(const ScrollRange& r) { return std::max(r.min, r.max - std::max(r.page, 1) + 1); }

bool NeedsScrolling(const ScrollRange& r)
{
    long long span = static_cast<long long>(r.max) - r.min + 1;
    return span > std::max(r.page, 0) && r.max > r.min;
}

ThumbSpan ThumbOf(const ScrollRange& r, int length, int minThumb)
{
    if (length <= 0)
        return {};
    const long long span = std::max(1LL, static_cast<long long>(r.max) - r.min + 1);
    const long long page = std::clamp<long long>(r.page > 0 ? r.page : 1, 1, span);
    int size = static_cast<int>(length * page / span);
    // Capping the minimum at length keeps clamp's bounds ordered on a short track.
    size = std::clamp(size, std::min(length, minThumb), length);
    const long long travel = MaxScrollPos(r) - r.min;
    const int free = length - size;
    // Length 100, range 0..99, page 10, pos 45, minThumb 16: size 16, offset 84 * 45 / 90 = 42.
    const int offset =
        travel > 0 ? static_cast<int>(
                         free * (static_cast<long long>(std::clamp(r.pos, r.min, MaxScrollPos(r))) - r.min) / travel)
                   : 0;
    return {offset, size};
}

int PosForThumb(const ScrollRange& r, int length, int minThumb, int offset)
{
    const ThumbSpan thumb = ThumbOf(r, length, minThumb);
    const int free = length - thumb.size;
    if (free <= 0)
        return r.min;
    const long long travel = MaxScrollPos(r) - r.min;
    const long long along = std::clamp(offset, 0, free);
    // Adding half of free rounds to the nearest position.
    return r.min + static_cast<int>((along * travel + free / 2) / free);
}

BarPieces LayOutBar(const RECT& bar, bool vertical, int arrowLength)
{
    const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    // A 20-pixel bar with 16-pixel arrows gets two of 10 and an empty track.
    const int arrow = std::clamp(arrowLength, 0, std::max(0, length / 2));
    BarPieces pieces{bar, bar, bar};
    if (vertical) {
        pieces.lineUp.bottom = bar.top + arrow;
        pieces.lineDown.top = bar.bottom - arrow;
        pieces.track = {bar.left, bar.top + arrow, bar.right, bar.bottom - arrow};
    } else {
        pieces.lineUp.right = bar.left + arrow;
        pieces.lineDown.left = bar.right - arrow;
        pieces.track = {bar.left + arrow, bar.top, bar.right - arrow, bar.bottom};
    }
    return pieces;
}

} // namespace zx::user32
