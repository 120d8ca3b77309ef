/*
 * Shortens a text by dropping characters from its end, one at a time, until the rest fits together
 * with the dots and the margin.
 */
#include "listctrl/TextFitting.h"

#include <algorithm>
#include <cstring>

LPCSTR FitTextToExtent(LPCSTR text, int cxAvailable, int cxMargin, const TextMeasurer& measurer,
                       std::span<char> shortText)
{
    const int length = static_cast<int>(std::strlen(text));
    if (length == 0 || measurer.Extent(text, length) + cxMargin <= cxAvailable)
        return text;

    // A longer text than the buffer holds is shortened from what fits in it.
    const int room = static_cast<int>(shortText.size()) - kEllipsisLength - 1;
    if (room < 1)
        return text;
    const int copied = std::min(length, room);
    std::memcpy(shortText.data(), text, static_cast<std::size_t>(copied));

    const int cxSuffix = measurer.Extent(kEllipsis, kEllipsisMeasuredLength);
    // A 300-character text and a 263-byte buffer give a room of 259, and the first trial measures
    // all 259. A wholly copied text is already known to be too wide, so its trials begin one
    // character shorter.
    int kept = copied < length ? copied + 1 : copied;
    while (kept > 1) {
        --kept;
        if (measurer.Extent(shortText.data(), kept) + cxSuffix + cxMargin <= cxAvailable)
            break;
    }
    std::memcpy(shortText.data() + kept, kEllipsis, sizeof kEllipsis);
    return shortText.data();
}
