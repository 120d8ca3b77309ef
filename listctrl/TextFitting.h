#pragma once
// Shortening a cell text to the width of its cell: the text itself when it
// fits, otherwise as many leading characters as fit followed by "...".
#include <span>

#include "platform/kernel32/WinTypes.h"

// Measures, in pixels, the first `count` characters of `text` with the
// surface's current font.
class TextMeasurer {
public:
    virtual int Extent(LPCSTR text, int count) const = 0;

protected:
    ~TextMeasurer() = default;
};

// The suffix of a shortened text, and the characters measured for its width:
// the three dots and the terminating zero after them.
inline constexpr char kEllipsis[] = "...";
constexpr int kEllipsisLength = 3;
constexpr int kEllipsisMeasuredLength = 4;

// Returns `text` itself when extent + margin fits `cxAvailable`, otherwise
// the shortened copy written into `shortText` (valid until it is written
// again). The copy keeps at least the first character, and never more than
// `shortText` can hold with the suffix.
LPCSTR FitTextToExtent(LPCSTR text, int cxAvailable, int cxMargin, const TextMeasurer& measurer,
                       std::span<char> shortText);
