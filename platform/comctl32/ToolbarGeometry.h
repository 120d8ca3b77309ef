#pragma once
// Where a toolbar's buttons go, as pure functions: buttons side by side in
// lines (a button with TBSTATE_WRAP ends its line), or one under the other
// when the bar stands upright at a side of its frame. Hidden buttons take no
// room.
#include <span>
#include <vector>

#include "platform/comctl32/ToolbarModel.h"

namespace zx::comctl32 {

struct ToolbarMetrics {
    int buttonWidth = 24;
    int buttonHeight = 22;
    int separatorWidth = 8;
    int marginX = 0; // around the buttons, inside the bar
    int marginY = 0;
};

// One rectangle a button (empty for hidden ones), in the bar's coordinates.
std::vector<RECT> LayOutButtons(std::span<const ToolButton> buttons, const ToolbarMetrics& metrics, bool vertical);
// The bar that holds these rectangles and its margins.
SIZE BarSizeFor(std::span<const RECT> rects, const ToolbarMetrics& metrics);
// The button under the point (separators and hidden buttons excluded), or -1.
int ButtonAt(std::span<const ToolButton> buttons, std::span<const RECT> rects, POINT point);
// Line breaks (one flag a button: wrap after it) that keep every line within
// `width` pixels; a line holds at least one button whatever the width.
std::vector<bool> WrapsForWidth(std::span<const ToolButton> buttons, const ToolbarMetrics& metrics, int width);
// The narrowest line width that gives at most `rows` lines.
int WidthForRows(std::span<const ToolButton> buttons, const ToolbarMetrics& metrics, int rows);

} // namespace zx::comctl32
