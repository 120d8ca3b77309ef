/*
 * Converts between a scroll position and the thumb's pixel offset. ThumbOf sizes the thumb by the
 * page's share of the range and spreads the rest of the track over the reachable positions;
 * PosForThumb asks it for the same size and runs the proportion backwards.
 */
#include "platform/user32/ScrollGeometry.h"

#include <algorithm>

namespace zx::user32 {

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
    // std::clamp needs its low bound no greater than its high one, hence the inner min for a track
    // shorter than minThumb.
    size = std::clamp(size, std::min(length, minThumb), length);
    const long long travel = MaxScrollPos(r) - r.min;
    const int free = length - size;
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
    // Adding half of free rounds to the nearest position: for range 0 to 99, page 10 and a
    // 200-pixel track with a 20-pixel thumb, offset 91 gives (91 * 90 + 90) / 180 = 46.
    return r.min + static_cast<int>((along * travel + free / 2) / free);
}

} // namespace zx::user32
