#pragma once
// A display's font: what text measures and how tall a line is. Every text
// the platform draws or measures goes through the font of the surface it is
// drawn on, so system metrics, dialog units and text extents all follow it.
#include <cstdint>
#include <string_view>
#include <vector>

namespace zx::display {

struct FontMetrics {
    int height = 0; // one line, ascent plus descent
    int ascent = 0;
    int descent = 0;
    int averageWidth = 0; // the dialog base unit across
    int maxWidth = 0;
    bool fixedPitch = false;
};

// The picture of one character: coverage from 0 (none) to 255 (full), row
// after row, placed from the pen on the baseline.
struct Glyph {
    int left = 0; // from the pen to the first column
    int top = 0;  // from the baseline up to the first row
    int width = 0;
    int height = 0;
    int advance = 0; // how far the pen moves on
    std::vector<std::uint8_t> coverage;
    std::uint8_t at(int x, int y) const { return coverage[static_cast<std::size_t>(y) * width + x]; }
};

class Font {
public:
    virtual ~Font() = default;
    virtual FontMetrics metrics() const = 0;
    // Pixels across the text, UTF-8: every character counts, a zero
    // included, and an ill-formed byte as one character.
    virtual int measure(std::string_view text) const = 0;
    // The bytes of the longest start of the text that fits within `width`
    // pixels: whole characters only.
    virtual std::size_t fitting(std::string_view text, int width) const;
    // The picture of a character; null in a font without pictures, such as
    // the cell font.
    virtual const Glyph* glyph(char32_t) const { return nullptr; }
};

// The font of a screen of character cells: a character takes the cells a
// terminal gives it (CellsOf), and a cell stands for cellWidth x cellHeight
// pixels.
class CellFont final : public Font {
public:
    constexpr CellFont(int cellWidth, int cellHeight) : m_cellWidth(cellWidth), m_cellHeight(cellHeight) {}
    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    FontMetrics metrics() const override;
    int measure(std::string_view text) const override;
    std::size_t fitting(std::string_view text, int width) const override;

private:
    int m_cellWidth;
    int m_cellHeight;
};

// What one character cell of the terminal and headless screens stands for.
CellFont StandardCellFont();

} // namespace zx::display
