#pragma once
// The rectangles of an owner-drawn row: its highlight bar, its label and the
// cells that follow the label side by side, and where their texts go.
#include <optional>

#include "platform/comctl32/comctl32.h"

// Margins given to the text shortening: the label's and the other cells'.
constexpr int kLabelTextMargin = 4;
constexpr int kCellTextMargin = 12;
// Single line, vertically centred, unclipped, no prefix characters.
constexpr UINT kCellTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX;

// A row's rectangle as the focus shows it: its bounds from its label's left
// edge on.
RECT RowRectFromLabel(const RECT& bounds, const RECT& label);

// The highlight bar: the row from its label on, reaching the client area's
// right edge when that lies further right.
RECT HighlightRect(const RECT& bounds, const RECT& label, bool clientWidthSel, int cxClient);

// Column 0's cell: the label, less the state image offset at its right.
RECT LabelCellRect(const RECT& label, int cxStateImageOffset);

// The cell of the next column: from the previous cell's right edge, as wide
// as its column, as high as the label.
RECT NextCellRect(const RECT& previous, int columnWidth);

RECT LabelTextRect(const RECT& cell);
RECT CellTextRect(const RECT& cell);

// The horizontal alignment of a cell text: the column's, unless the text was
// shortened, which is always drawn left-aligned.
UINT CellJustification(int columnFormat, bool shortened);

// The rectangle to add to a pending repaint so that it reaches the client
// area's right edge: none while row 0 itself reaches it.
std::optional<RECT> WidenedRepaintRect(const RECT& clipBox, LONG row0Right, int cxClient);
