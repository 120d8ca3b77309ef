#pragma once
// Where things are in a header, as pure functions of its layout: items side
// by side from the left edge, each as high as the header, and a grip round
// each item's right edge that a drag resizes it by.
#include <span>

#include "platform/comctl32/comctl32.h"

namespace zx::comctl32 {

struct HeaderLayout {
    int width = 0; // of the header's client area
    int height = 0;
    std::span<const int> widths; // in display order
};

// A header is a line of text between the edges of a button.
int HeaderHeightFor(int lineHeight, int edge);

RECT HeaderItemRect(const HeaderLayout& layout, int item);
int TotalItemWidth(const HeaderLayout& layout);

struct HeaderHit {
    UINT flags;
    int item; // the item hit, or whose divider was hit; -1 for none
};
// HDM_HITTEST: a divider wins over the item it lies in, the last one first,
// so that a zero-width item can be pulled open.
HeaderHit HitTestHeader(const HeaderLayout& layout, POINT point);

} // namespace zx::comctl32
