/*
 * Turns a header's item widths into pixel positions. An item's left edge is the sum of the widths
 * before it, and the item rectangles, the total width and the hit test are built on that sum. A
 * negative width counts as zero, so edges never run backwards.
 */
#include "platform/comctl32/HeaderGeometry.h"

#include <algorithm>

namespace zx::comctl32 {
namespace {

constexpr int kDividerGrip = 4;

int ItemLeft(const HeaderLayout& l, int item)
{
    int x = 0;
    for (int i = 0; i < item && i < static_cast<int>(l.widths.size()); ++i)
        x += std::max(0, l.widths[i]);
    return x;
}

int ItemWidth(const HeaderLayout& l, int item)
{
    return item >= 0 && item < static_cast<int>(l.widths.size()) ? std::max(0, l.widths[item]) : 0;
}

} // namespace

int HeaderHeightFor(int lineHeight, int edge) { return lineHeight + 2 * edge; }

RECT HeaderItemRect(const HeaderLayout& l, int item)
{
    const int left = ItemLeft(l, item);
    return {left, 0, left + ItemWidth(l, item), l.height};
}

int TotalItemWidth(const HeaderLayout& l) { return ItemLeft(l, static_cast<int>(l.widths.size())); }

HeaderHit HitTestHeader(const HeaderLayout& l, POINT p)
{
    UINT outside = 0;
    if (p.y < 0)
        outside |= HHT_ABOVE;
    if (p.y >= l.height)
        outside |= HHT_BELOW;
    if (p.x < 0)
        outside |= HHT_TOLEFT;
    if (p.x >= l.width)
        outside |= HHT_TORIGHT;
    if (outside != 0)
        return {outside, -1};
    const int count = static_cast<int>(l.widths.size());
    // The search runs from the last item down because zero-width items share an edge with their
    // neighbour. With widths 50, 0 and 30, items 0 and 1 both end at 50, and x from 46 to 53 gives
    // item 1.
    for (int item = count - 1; item >= 0; --item) {
        const int divider = ItemLeft(l, item + 1);
        if (p.x >= divider - kDividerGrip && p.x < divider + kDividerGrip)
            return {HHT_ONDIVIDER, item};
    }
    for (int item = 0, right = 0; item < count; ++item) {
        right += ItemWidth(l, item);
        if (p.x < right)
            return {HHT_ONHEADER, item};
    }
    return {HHT_NOWHERE, -1};
}

} // namespace zx::comctl32
