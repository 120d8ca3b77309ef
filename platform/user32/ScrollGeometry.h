#pragma once
// A scroll bar's thumb within its track, and the position a dragged thumb
// stands for: pure arithmetic over the bar's range, page and position.
#include "platform/user32/user32.h"

namespace zx::user32 {

struct ScrollRange {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
};

// The largest position the range allows: max - page + 1, at least min.
int MaxScrollPos(const ScrollRange& r);
// Whether the range has more than a page to scroll.
bool NeedsScrolling(const ScrollRange& r);
// The thumb along a track of `length` pixels: offset and size, the size at
// least `minThumb` (and never more than the track).
struct ThumbSpan {
    int offset = 0;
    int size = 0;
};
ThumbSpan ThumbOf(const ScrollRange& r, int length, int minThumb);
// The position whose thumb starts at `offset` along the track.
int PosForThumb(const ScrollRange& r, int length, int minThumb, int offset);

// A bar's pieces: an arrow button at each end, `arrowLength` long (less, in
// halves, when the bar is too short for both), and the track between them.
struct BarPieces {
    RECT lineUp{};   // the top or left arrow
    RECT lineDown{}; // the bottom or right arrow
    RECT track{};
};
BarPieces LayOutBar(const RECT& bar, bool vertical, int arrowLength);

} // namespace zx::user32
