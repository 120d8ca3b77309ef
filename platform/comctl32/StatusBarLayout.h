#pragma once
// The panes of a status bar and where they go: each pane's right edge is
// given (-1: to the bar's end), and panes lie left to right within the bar.
// Pure, tested without windows.
#include <span>
#include <string>
#include <vector>

#include "platform/comctl32/bars.h"

namespace zx::comctl32 {

struct StatusPane {
    int right = -1;
    std::string text;
    UINT style = 0; // SBT_ flags
};

// The rectangle of each pane in a bar of the given size; `gap` pixels lie
// between neighbours. Edges past the bar are cut at its end. A pane whose
// edge is its left neighbour's has no width and adds no gap.
std::vector<RECT> PaneRects(std::span<const StatusPane> panes, int width, int height, int gap);

// Right edges for panes of these widths where the first pane takes what
// the others leave (the framework's stretching message pane). Widths of the
// others are measured texts; the first keeps at least 0. A pane of width 0
// takes no room at all, its gap included.
std::vector<int> StretchFirstPane(std::span<const int> widths, int barWidth, int gap);

} // namespace zx::comctl32
