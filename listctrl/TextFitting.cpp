#include "listctrl/TextFitting.h"

#include <algorithm>
#include <cstring>

#include "platform/user32/characters.h"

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

    // Characters are dropped whole, from the end; the first one always stays.
    auto previous = [text](int end) { return static_cast<int>(CharPrevA(text, text + end) - text); };
    const int first = static_cast<int>(CharNextA(text) - text);
    if (first > copied)
        return text;
    const int cxSuffix = measurer.Extent(kEllipsis, kEllipsisMeasuredLength);
    // The whole characters of the copy, less the last when that is the
    // whole text, which is known not to fit.
    int kept = 0;
    for (int next; (next = static_cast<int>(CharNextA(text + kept) - text)) <= copied && next > kept;)
        kept = next;
    if (kept == length)
        kept = previous(kept);
    while (kept > first && measurer.Extent(shortText.data(), kept) + cxSuffix + cxMargin > cxAvailable)
        kept = previous(kept);
    kept = std::max(kept, first);
    std::memcpy(shortText.data() + kept, kEllipsis, sizeof kEllipsis);
    return shortText.data();
}
