/*
 * Works out line breaks, rectangles and sizes from the arguments alone, keeping no state between
 * calls. WrapsForWidth chooses the items that end a line, and WidthForRows tries widths with it
 * until LineCount is low enough. LayOutButtons computes no breaks itself: it follows TBSTATE_WRAP
 * in the button states, so chosen breaks must be stored there before it runs. Its rectangles then
 * feed BarSizeFor and ButtonAt.
 */
#include "platform/comctl32/ToolbarGeometry.h"

#include <algorithm>

namespace zx::comctl32 {
namespace {

int Extent(const ToolButton& button, const ToolbarMetrics& metrics)
{
    if (button.isHidden())
        return 0;
    return button.isSeparator() ? metrics.separatorWidth : metrics.buttonWidth;
}

int LineCount(std::span<const ToolButton> buttons, const std::vector<bool>& wraps)
{
    // A break after the last shown item opens no line.
    int lines = 1;
    bool pending = false;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].isHidden())
            continue;
        // The break waits for the next shown item. A separator that wraps opens no line of its
        // own, since LayOutButtons gives it no width.
        if (pending && !(buttons[i].isSeparator() && wraps[i])) {
            ++lines;
            pending = false;
        }
        if (wraps[i])
            pending = true;
    }
    return lines;
}

} // namespace

std::vector<RECT> LayOutButtons(std::span<const ToolButton> buttons, const ToolbarMetrics& metrics, bool vertical)
{
    std::vector<RECT> rects;
    rects.reserve(buttons.size());
    int x = metrics.marginX;
    int y = metrics.marginY;
    for (const ToolButton& button : buttons) {
        if (button.isHidden()) {
            // The empty rectangle keeps rects parallel to buttons, as ButtonAt pairs them by
            // index. A wrap flag on a hidden button has no effect.
            rects.push_back({x, y, x, y});
            continue;
        }
        if (vertical) {
            // Upright, a separator is a blank slot as tall as a button.
            rects.push_back({x, y, x + metrics.buttonWidth, y + metrics.buttonHeight});
            y += metrics.buttonHeight;
            continue;
        }
        const bool wraps = (button.state & TBSTATE_WRAP) != 0;
        // A separator that breaks the line is the break, not a gap.
        const int width = button.isSeparator() && wraps ? 0 : Extent(button, metrics);
        rects.push_back({x, y, x + width, y + metrics.buttonHeight});
        x += width;
        if (wraps) {
            x = metrics.marginX;
            y += metrics.buttonHeight;
        }
    }
    return rects;
}

SIZE BarSizeFor(std::span<const RECT> rects, const ToolbarMetrics& metrics)
{
    LONG right = 0;
    LONG bottom = 0;
    for (const RECT& r : rects) {
        if (r.right <= r.left)
            continue;
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
    }
    // With nothing visible the bar still keeps the height of one button row.
    if (right == 0)
        return {2 * metrics.marginX, metrics.buttonHeight + 2 * metrics.marginY};
    // The rectangles already start at the near margins, so only the far ones are added.
    return {right + metrics.marginX, bottom + metrics.marginY};
}

int ButtonAt(std::span<const ToolButton> buttons, std::span<const RECT> rects, POINT point)
{
    const size_t n = std::min(buttons.size(), rects.size());
    for (size_t i = 0; i < n; ++i) {
        if (buttons[i].isSeparator() || buttons[i].isHidden())
            continue;
        const RECT& r = rects[i];
        // Right and bottom edges are excluded, so a point on the border of two neighbours belongs
        // to the second one only.
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<bool> WrapsForWidth(std::span<const ToolButton> buttons, const ToolbarMetrics& metrics, int width)
{
    std::vector<bool> wraps(buttons.size(), false);
    const int room = width - 2 * metrics.marginX;
    int used = 0;
    int last = -1; // the last shown item of the current line
    for (size_t i = 0; i < buttons.size(); ++i) {
        const int extent = Extent(buttons[i], metrics);
        if (extent == 0)
            continue;
        // With 24-pixel buttons, no margin and width 50, two buttons use 48; a third would reach
        // 72, so the second gets the break and the third starts the next line with used at 24.
        // Requiring used > 0 lets an oversized item stand alone and ensures that last is a real
        // index below.
        if (used > 0 && used + extent > room) {
            if (buttons[i].isSeparator()) {
                // The separator itself becomes the line break.
                wraps[i] = true;
                used = 0;
                last = -1;
                continue;
            }
            wraps[static_cast<size_t>(last)] = true;
            used = 0;
        }
        used += extent;
        last = static_cast<int>(i);
    }
    return wraps;
}

int WidthForRows(std::span<const ToolButton> buttons, const ToolbarMetrics& metrics, int rows)
{
    int total = 0;
    for (const ToolButton& b : buttons)
        total += Extent(b, metrics);
    const int widest = metrics.buttonWidth + 2 * metrics.marginX;
    // Every width that changes a break lies on a button boundary; step by the
    // smallest item to find the narrowest that still fits.
    const int step = std::max(1, std::min(metrics.buttonWidth, metrics.separatorWidth));
    // Four 24-pixel buttons with 8-pixel separators as the step, no margins and rows 2: widths 24,
    // 32 and 40 give four lines, 48 gives two and is returned. If no width in the loop fits, the
    // result holds everything on one line.
    for (int width = widest; width < total + 2 * metrics.marginX; width += step) {
        if (LineCount(buttons, WrapsForWidth(buttons, metrics, width)) <= std::max(1, rows))
            return width;
    }
    return total + 2 * metrics.marginX;
}

} // namespace zx::comctl32
