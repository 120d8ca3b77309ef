/*
 * Paints one row from back to front: the bar, the state image, the small icon, the label, the
 * sub-item texts and last the focus rectangle. The row's state is first reduced to a RowLook,
 * which the later steps follow. The texts pass one after another through the same two buffers, so
 * each must be drawn before the next is read.
 */
#include "listctrl/RowPainter.h"

#include "listctrl/RowLayout.h"
#include "listctrl/RowLook.h"

namespace {

void DrawCellText(RowCanvas& canvas, LPCSTR text, const RECT& cell, int margin, int columnFormat,
                  std::span<char> shortText, bool isLabel)
{
    const RECT textRect = isLabel ? LabelTextRect(cell) : CellTextRect(cell);
    LPCSTR fitted = FitTextToExtent(text, cell.right - cell.left, margin, canvas, shortText);
    // FitTextToExtent returns the very pointer it was given when nothing was cut, so comparing
    // pointers tells whether the text was shortened.
    const UINT justification = isLabel ? DT_LEFT : CellJustification(columnFormat, fitted != text);
    canvas.DrawText(fitted, textRect, justification | kCellTextFormat);
}

} // namespace

void PaintFullRow(int row, const RECT& rcItem, const RowPaintSettings& settings, RowSource& source, RowCanvas& canvas,
                  RowTextBuffers buffers)
{
    int image = 0;
    UINT state = 0;
    buffers.itemText[0] = '\0';
    // A failed read may have left bits in state; clearing them draws the row unselected and
    // without a focus rectangle.
    if (!source.GetRow(row, buffers.itemText, image, state))
        state = 0;
    buffers.itemText.back() = '\0';
    const RowLook look = DecideRowLook(state, settings.style, settings.listHasFocus);

    const RECT bounds = source.GetRowRect(row, LVIR_BOUNDS);
    const RECT label = source.GetRowRect(row, LVIR_LABEL);
    const RECT bar = HighlightRect(bounds, label, settings.clientWidthSel, settings.cxClient);

    COLORREF oldText = 0;
    COLORREF oldBack = 0;
    // The replaced colours are kept so that they can be put back once the row is done.
    if (look.selected) {
        oldText = canvas.SetTextColour(settings.clrHighlightText);
        oldBack = canvas.SetBackColour(settings.clrHighlight);
    }
    canvas.FillSolid(bar, look.selected ? settings.clrHighlight : settings.clrTextBk);

    if (look.stateImage >= 0 && source.HasStateImages())
        canvas.DrawStateImage(look.stateImage, rcItem.left, rcItem.top);

    const RECT icon = source.GetRowRect(row, LVIR_ICON);
    if (source.HasSmallImages() && rcItem.left < rcItem.right - 1) {
        const COLORREF imageColour =
            look.imageColour == ImageColour::Highlight ? settings.clrHighlight : settings.clrBkgnd;
        canvas.DrawSmallImage(image, icon.left, icon.top, settings.clrBkgnd, imageColour, look.imageStyle);
    }

    RECT cell = LabelCellRect(label, settings.cxStateImageOffset);
    DrawCellText(canvas, buffers.itemText.data(), cell, kLabelTextMargin, 0, buffers.shortText, true);

    int format = 0;
    int width = 0;
    for (int column = 1; source.GetColumn(column, format, width); ++column) {
        // Each cell is placed from the one before it, so this step is needed for columns without
        // text too.
        cell = NextCellRect(cell, width);
        // Emptied first, so a read that writes nothing can't repeat the previous column's text.
        buffers.itemText[0] = '\0';
        source.GetCellText(row, column, buffers.itemText);
        buffers.itemText.back() = '\0';
        if (buffers.itemText[0] != '\0')
            DrawCellText(canvas, buffers.itemText.data(), cell, kCellTextMargin, format, buffers.shortText, false);
    }

    if (look.focusRect)
        canvas.DrawFocusRect(bar);
    if (look.selected) {
        canvas.SetTextColour(oldText);
        canvas.SetBackColour(oldBack);
    }
}
