/*
 * Turns pane descriptions into pixel positions, left to right. One function makes rectangles from
 * right edges, the other makes right edges from measured widths; both drop the gap of a pane
 * without width, so their results agree for the same bar width and gap.
 */
#include "platform/comctl32/StatusBarLayout.h"

#include <algorithm>
#include <numeric>

namespace zx::comctl32 {

std::vector<RECT> PaneRects(std::span<const StatusPane> panes, int width, int height, int gap)
{
    std::vector<RECT> rects;
    rects.reserve(panes.size());
    int left = 0;
    int previousRight = 0;
    for (const StatusPane& pane : panes) {
        int right = pane.right < 0 ? width : std::min(pane.right, width);
        if (!rects.empty() && right <= previousRight) {
            // A pane of no width takes no gap either.
            rects.push_back({previousRight, 0, previousRight, height});
            continue;
        }
        // An edge inside the gap gives an empty pane, not a negative width: after an edge of 100
        // with gap 2, edge 101 becomes 102..102.
        right = std::max(right, left);
        rects.push_back({left, 0, right, height});
        previousRight = right;
        left = std::min(width, right + gap);
    }
    return rects;
}

std::vector<int> StretchFirstPane(std::span<const int> widths, int barWidth, int gap)
{
    std::vector<int> rights(widths.size(), -1);
    if (widths.empty())
        return rights;
    // A pane of no width (one with nothing to say) takes no gap either.
    auto room = [&](int paneWidth) { return paneWidth > 0 ? paneWidth + gap : 0; };
    int others = 0;
    for (size_t i = 1; i < widths.size(); ++i)
        others += room(widths[i]);
    // Widths {0, 40, 0, 30} in a bar of 200 with gap 2 leave 200 - 74 = 126, so the edges are 126,
    // 168, 168, 200.
    int right = std::max(0, barWidth - others);
    rights[0] = right;
    for (size_t i = 1; i < widths.size(); ++i) {
        right += room(widths[i]);
        rights[i] = right;
    }
    return rights;
}

} // namespace zx::comctl32
