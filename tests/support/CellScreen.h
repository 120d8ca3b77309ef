#pragma once
// A screen of character cells of a test's own, with a device context that
// draws on all of it: what drawing code shows a user, read back as text and
// colours, without a display or a window. Cells are 8 x 16 pixels unless a
// test asks otherwise, so its cases can be counted in whole characters.
#include <string>

#include "platform/display/CellGrid.h"
#include "platform/gdi32/DeviceContext.h"

namespace zavex_test {

class CellScreen {
public:
    CellScreen(int columns, int rows, zx::display::CellFont font = zx::display::CellFont(8, 16))
        : m_grid(columns, rows, font),
          m_dc(zx::gdi::CreateScreenDC(m_grid, POINT{0, 0}, {0, 0, m_grid.width(), m_grid.height()}, nullptr))
    {
    }
    ~CellScreen() { zx::gdi::ReleaseScreenDC(m_dc); }
    CellScreen(const CellScreen&) = delete;
    CellScreen& operator=(const CellScreen&) = delete;

    HDC dc() const { return m_dc; }
    zx::display::CellGrid& grid() { return m_grid; }
    const zx::display::CellGrid& grid() const { return m_grid; }
    zx::display::Cell Cell(int column, int row = 0) const { return m_grid.cell(column, row); }
    // The column that shows pixel x.
    int ColumnAt(int x) const { return x / m_grid.cellFont().cellWidth(); }
    void Fill(COLORREF colour) { m_grid.fillRect({0, 0, m_grid.width(), m_grid.height()}, colour); }

    // Every line, or one, trailing blanks removed.
    std::string Text() const { return m_grid.ToString(); }
    std::string Line(int row) const
    {
        const std::string text = Text();
        std::size_t start = 0;
        for (int i = 0; i < row; ++i)
            start = text.find('\n', start) + 1;
        return text.substr(start, text.find('\n', start) - start);
    }

private:
    zx::display::CellGrid m_grid;
    HDC m_dc;
};

} // namespace zavex_test
