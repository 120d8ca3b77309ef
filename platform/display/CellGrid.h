#pragma once
// The screen of character cells that the terminal and headless displays
// share: one cell stands for the pixels of its font's cell. Drawing is
// thread-safe; the terminal's presenter copies the cells out under the same
// lock.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Canvas.h"

namespace zx::display {

// The bits of Cell::attributes.
constexpr std::uint8_t kAttrNone = 0;
constexpr std::uint8_t kAttrBold = 1;
constexpr std::uint8_t kAttrUnderline = 2; // how a focus rectangle shows

// What the second cell of a wide character holds: the character is in the
// first, and a terminal shows it across both.
constexpr char32_t kWideTail = 0;

struct Cell {
    char32_t ch = U' ';
    Rgb foreground = 0x000000;
    Rgb background = 0xFFFFFF;
    // A combining mark shown on the character, 0 for none. Those of the
    // basic plane only, so that a cell stays 16 bytes.
    char16_t mark = 0;
    std::uint8_t attributes = kAttrNone;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// What changed since a presenter last took the cells: all of them, and
// whether the screen lost what it showed (so that all must be shown again).
struct CellChanges {
    std::vector<Cell> cells;
    int columns = 0;
    int rows = 0;
    bool all = false;
};

class CellGrid final : public Canvas {
public:
    CellGrid(int columns, int rows, CellFont font = StandardCellFont());

    int columns() const;
    int rows() const;
    void resize(int columns, int rows);
    Cell cell(int column, int row) const;
    std::vector<Cell> snapshot(int& columns, int& rows, std::uint64_t& generation) const;
    // The screen lost what it showed: the next changes taken are all of it.
    void changedAll();
    // Empty when nothing changed since they were last taken.
    std::optional<CellChanges> takeChanges();

    // The characters, one line per row, trailing blanks removed; a wide
    // character once, as a terminal shows it.
    std::string toString() const;
    // The same, with every change of colours or attributes marked in front of
    // the cell it starts at: {fg=RRGGBB bg=RRGGBB +u +b}.
    std::string toStyledString() const;

    int width() const override;
    int height() const override;
    const Font& font() const override { return m_font; }
    const CellFont& cellFont() const { return m_font; }
    void fillRect(PixelRect rect, Rgb colour) override;
    void drawText(int x, int y, std::string_view text, Rgb foreground, std::optional<Rgb> background,
                  PixelRect clip) override;
    void invertFocusRect(PixelRect rect, PixelRect clip) override;
    void drawImage(const Image& image, const ImageDraw& how, PixelRect clip) override;

private:
    Cell& at(int column, int row) { return m_cells[static_cast<std::size_t>(row) * m_columns + column]; }
    // The cells whose centre lies in the rectangle.
    void cellSpan(PixelRect rect, int& c0, int& c1, int& r0, int& r1) const;
    // About to write cells [c0, c1) of a row: the halves of wide characters
    // the write leaves behind (and one cut at the right edge) become blanks.
    void unpairCut(int row, int c0, int c1);
    // Text of one cell a character; the lock is held.
    void drawAsciiText(int x, int row, std::string_view text, Rgb foreground, std::optional<Rgb> background,
                       PixelRect clip);
    void putCharacter(int column, int row, char32_t ch, int cells, Rgb foreground, std::optional<Rgb> background);
    // An image's glyph, cut to the part of the screen it may cover; the lock is held.
    void drawGlyph(const ImageDraw& how, PixelRect area);

    const CellFont m_font;
    const int m_cellWidth;
    const int m_cellHeight;
    mutable std::mutex m_mutex;
    int m_columns;
    int m_rows;
    std::vector<Cell> m_cells;
    std::uint64_t m_generation = 0;
    std::uint64_t m_takenGeneration = ~std::uint64_t{0};
    bool m_changedAll = false;
};

} // namespace zx::display
