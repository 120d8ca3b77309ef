/*
 * Works out where a row's bar, cells and texts lie, purely from rectangles and widths. Cells form
 * a chain: LabelCellRect gives column 0, and NextCellRect derives each later one from the cell
 * before. Text rectangles are then cut from the cells by fixed insets.
 */
#include "listctrl/RowLayout.h"

#include <algorithm>

namespace {
// Taken off both sides, so the insets match kLabelTextMargin (2 + 2 = 4) and kCellTextMargin (6 +
// 6 = 12); change them together.
constexpr LONG kLabelTextInset = 2;
constexpr LONG kCellTextInset = 6;

RECT Narrowed(const RECT& rect, LONG inset) { return {rect.left + inset, rect.top, rect.right - inset, rect.bottom}; }
} // namespace

RECT RowRectFromLabel(const RECT& bounds, const RECT& label)
{
    return {label.left, bounds.top, bounds.right, bounds.bottom};
}

RECT HighlightRect(const RECT& bounds, const RECT& label, bool clientWidthSel, int cxClient)
{
    RECT bar = RowRectFromLabel(bounds, label);
    if (clientWidthSel && bar.right < cxClient)
        bar.right = cxClient;
    return bar;
}

RECT LabelCellRect(const RECT& label, int cxStateImageOffset)
{
    return {label.left, label.top, label.right - cxStateImageOffset, label.bottom};
}

RECT NextCellRect(const RECT& previous, int columnWidth)
{
    return {previous.right, previous.top, previous.right + columnWidth, previous.bottom};
}

RECT LabelTextRect(const RECT& cell) { return Narrowed(cell, kLabelTextInset); }
RECT CellTextRect(const RECT& cell) { return Narrowed(cell, kCellTextInset); }

UINT CellJustification(int columnFormat, bool shortened)
{
    if (shortened)
        return DT_LEFT;
    switch (columnFormat & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

std::optional<RECT> WidenedRepaintRect(const RECT& clipBox, LONG row0Right, int cxClient)
{
    if (row0Right >= cxClient)
        return std::nullopt;
    // With row 0 ending at 300, a clip starting at 400 is pulled back to 299, while one starting
    // at 100 keeps 100.
    return RECT{std::min(clipBox.left, row0Right - 1), clipBox.top, cxClient, clipBox.bottom};
}
