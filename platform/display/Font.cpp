#include "platform/display/Font.h"

#include <algorithm>

#include "platform/display/Characters.h"
#include "platform/kernel32/Utf8.h"

namespace zx::display {

// What one cell of the cell displays stands for, in pixels. The program's
// pixel widths were made for a proportional system font whose average
// character is 5 to 6 pixels wide: a cell of 5 is the widest in which every
// text that fitted there still fits ("Call number" in a 70-pixel column
// with its 12 pixels of margins needs at most 5.27), and the usual column
// widths, multiples of 10, then end on cell edges. 16 down keeps a text
// line, a list row and a 16-pixel image each one cell high.
constexpr int kCellWidth = 5;
constexpr int kCellHeight = 16;

CellFont StandardCellFont() { return CellFont(kCellWidth, kCellHeight); }

std::size_t Font::fitting(std::string_view text, int width) const
{
    std::size_t fit = 0;
    for (std::size_t next; fit < text.size(); fit = next) {
        next = kernel32::NextCharacter(text, fit);
        if (measure(text.substr(0, next)) > width)
            break;
    }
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

namespace {

// Controls show as blanks, one cell each.
int CellsShown(char32_t ch) { return IsControl(ch) ? 1 : CellsOf(ch); }

} // namespace

int CellFont::measure(std::string_view text) const
{
    if (kernel32::IsAscii(text))
        return static_cast<int>(text.size()) * m_cellWidth;
    int cells = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++cells, ++i;
            continue;
        }
        const kernel32::Utf8Character c = kernel32::DecodeUtf8(text, i);
        cells += CellsShown(c.value);
        i += c.length;
    }
    return cells * m_cellWidth;
}

std::size_t CellFont::fitting(std::string_view text, int width) const
{
    if (width < 0 || m_cellWidth <= 0)
        return 0;
    const int room = width / m_cellWidth;
    if (kernel32::IsAscii(text))
        return std::min(text.size(), static_cast<std::size_t>(room));
    int cells = 0;
    std::size_t fit = 0;
    while (fit < text.size()) {
        const kernel32::Utf8Character c = kernel32::DecodeUtf8(text, fit);
        cells += CellsShown(c.value);
        if (cells > room)
            break;
        fit += c.length;
    }
    return fit;
}

} // namespace zx::display
