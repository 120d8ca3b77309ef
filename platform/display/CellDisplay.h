#pragma once
// A display that is a screen of character cells (the terminal, headless):
// windows paint into the cells, which also read back as text.
#include "platform/display/CellGrid.h"
#include "platform/display/Display.h"

namespace zx::display {

class CellDisplay : public Display {
public:
    CellGrid& screen() override { return m_cells; }

protected:
    CellDisplay(int columns, int rows);
    void resizeCanvas(PixelSize size) override;

private:
    // Made before the base uses it: the base only keeps its address.
    CellGrid m_cells;
};

} // namespace zx::display
