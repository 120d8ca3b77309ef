/*
 * Backs a display with a grid of character cells, handing pixel sizes on to it as whole columns
 * and rows.
 */
#include "platform/display/CellDisplay.h"

namespace zx::display {

CellDisplay::CellDisplay(int columns, int rows)
    : Display(m_cells, {StandardCellFont().cellWidth(), StandardCellFont().cellHeight()}), m_cells(columns, rows)
{
}

void CellDisplay::resizeCanvas(PixelSize size)
{
    m_cells.resize(size.width / grain().width, size.height / grain().height);
}

} // namespace zx::display
