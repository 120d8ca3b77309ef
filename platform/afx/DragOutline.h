#pragma once
// The outline a dragged bar shows where it would go: four thin popup
// windows along the sides of a screen rectangle, so whatever lies under
// them is drawn again when they go, on every display. Where a line is a
// cell, the sides are drawn with line glyphs, so that even an outline one
// or two cells high reads as a frame and not as a block.
#include <array>

#include "platform/windows.h"

namespace zx::afx {

// The glyph (UTF-8) at a cell of an outline `columns` by `rows` cells, or
// null for a cell inside it. A single row or column is a bar with ends.
const char* CellOutlineGlyph(int column, int row, int columns, int rows);

class DragOutline {
public:
    DragOutline() = default;
    DragOutline(const DragOutline&) = delete;
    DragOutline& operator=(const DragOutline&) = delete;
    ~DragOutline();

    // Shows the outline round `screen`, its sides `thick` thick (at least the
    // smallest step the display shows), owned by `owner`.
    void show(HWND owner, const RECT& screen, int thick);
    void hide();
    bool shown() const { return m_sides[0].window != nullptr; }
    // Where it stands now, for tests.
    const RECT& where() const { return m_where; }

    // A side's window and, on a cell display, its place in the outline's
    // cells, which its painting reads.
    struct Side {
        HWND window = nullptr;
        int column = 0;
        int row = 0;
        int columns = 0; // of the whole outline
        int rows = 0;
    };

private:
    std::array<Side, 4> m_sides{};
    RECT m_where{};
};

} // namespace zx::afx
