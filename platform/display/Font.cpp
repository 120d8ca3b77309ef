#include "platform/display/Font.h"

#include <algorithm>

namespace zx::display {

// The cell of the cell displays, in pixels. Pixel widths that the system
// gives (list columns, dialog units through the base units) keep their
// meaning; a cell stands for about one average character of the system font
// the program's layouts were made for.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

CellFont StandardCellFont() { return CellFont(kCellWidth, kCellHeight); }

std::size_t Font::fitting(std::string_view text, int width) const
{
    std::size_t fit = 0;
    while (fit < text.size() && measure(text.substr(0, fit + 1)) <= width)
        ++fit;
    return fit;
}

FontMetrics CellFont::metrics() const
{
    FontMetrics m;
    m.height = m_cellHeight;
    // The baseline sits a quarter of the cell above its bottom.
    m.descent = m_cellHeight / 4;
    m.ascent = m_cellHeight - m.descent;
    m.averageWidth = m_cellWidth;
    m.maxWidth = m_cellWidth;
    m.fixedPitch = true;
    return m;
}

int CellFont::measure(std::string_view text) const { return static_cast<int>(text.size()) * m_cellWidth; }

std::size_t CellFont::fitting(std::string_view text, int width) const
{
    if (width <= 0 || m_cellWidth <= 0)
        return 0;
    return std::min(text.size(), static_cast<std::size_t>(width / m_cellWidth));
}

} // namespace zx::display
