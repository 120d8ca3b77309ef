/*
 * Turns drawing in pixels into changes to a grid of character cells. Fills, text, focus rectangles
 * and images reach the cells whose centres they cover, under one mutex; helpers such as unpairCut
 * and putCharacter take no lock and run with it held. Drawing and resizing raise a generation
 * number, from which takeChanges sees whether there is something new to show. A wide character
 * fills two cells, the second holding kWideTail, so unpairCut has to run before cells are
 * overwritten, or half a character could stay behind.
 */
#include "platform/display/CellGrid.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/display/Characters.h"
#include "platform/kernel32/Utf8.h"

namespace zx::display {

using kernel32::AppendUtf8;
using kernel32::DecodeUtf8;

// Without the tests for empty, a default rectangle would stretch the result to the origin: joined
// with {10, 10, 20, 20} it would give {0, 0, 20, 20}.
PixelRect Union(PixelRect a, PixelRect b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

PixelRect Intersect(PixelRect a, PixelRect b)
{
    PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    // Rectangles that don't meet give the default one, so that no negative width or height gets
    // out and all empty results compare equal.
    if (r.empty())
        return {};
    return r;
}

namespace {

// A cell belongs to a rectangle when its centre does: (edge - size / 2) /
// size rounded up is the first cell whose centre size * c + size / 2 is at
// or after the edge.
int FirstCentreInside(int edge, int size)
{
    // With size 8 the centre of cell 0 is at 4: edge 4 gives cell 0, edge 5 gives cell 1. For
    // negative values the division already rounds up, as it cuts toward zero: edge -5 gives n = -9
    // and cell -1, whose centre is at -4.
    int half = size / 2;
    int n = edge - half;
    return n <= 0 ? -((-n) / size) : (n + size - 1) / size;
}

// A cell as text: a wide character once, from its first cell.
void AppendCharacter(std::string& out, const Cell& cell)
{
    if (cell.ch == kWideTail)
        return;
    AppendUtf8(out, cell.ch);
    if (cell.mark != 0)
        AppendUtf8(out, cell.mark);
}

// A cell takes a character, and loses the mark the one before had.
void Show(Cell& cell, char32_t ch)
{
    // Colours and attributes are left for the caller to set.
    cell.ch = ch;
    cell.mark = 0;
}

// A picture must not vanish into its cell: a glyph whose colour is the
// cell's background (highlighted text colours outside the highlight bar)
// shows in black or white instead, whichever stands out from it.
Rgb StandingOut(Rgb colour, Rgb background)
{
    if (colour != background)
        return colour;
    // The weights add up to 1000, so the result stays within 0 to 255. Pure blue gives 29 and so a
    // white glyph.
    const int luminance = (299 * RedOf(background) + 587 * GreenOf(background) + 114 * BlueOf(background)) / 1000;
    return luminance >= 128 ? MakeRgb(0, 0, 0) : MakeRgb(255, 255, 255);
}

} // namespace

// At least one column, one row and one pixel per cell, so that later divisions by the cell size
// are valid and a last column exists. The cells are counted from the corrected sizes, not from the
// arguments.
CellGrid::CellGrid(int columns, int rows, CellFont font)
    : m_font(font),
      m_cellWidth(std::max(font.cellWidth(), 1)),
      m_cellHeight(std::max(font.cellHeight(), 1)),
      m_columns(std::max(columns, 1)),
      m_rows(std::max(rows, 1)),
      m_cells(static_cast<std::size_t>(m_columns) * m_rows)
{
}

int CellGrid::columns() const
{
    std::lock_guard lock(m_mutex);
    return m_columns;
}

int CellGrid::rows() const
{
    std::lock_guard lock(m_mutex);
    return m_rows;
}

// The lock is taken inside columns() and rows(). With 80 columns of 8 pixels the width is 640.
int CellGrid::width() const { return columns() * m_cellWidth; }
int CellGrid::height() const { return rows() * m_cellHeight; }

void CellGrid::resize(int columns, int rows)
{
    std::lock_guard lock(m_mutex);
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // The cells are copied one by one because the row length changes, and with it the position of
    // each row in the vector. Cells that are new keep their default value.
    std::vector<Cell> cells(static_cast<std::size_t>(columns) * rows);
    for (int r = 0; r < std::min(rows, m_rows); ++r)
        for (int c = 0; c < std::min(columns, m_columns); ++c)
            cells[static_cast<std::size_t>(r) * columns + c] = m_cells[static_cast<std::size_t>(r) * m_columns + c];
    m_cells = std::move(cells);
    m_columns = columns;
    m_rows = rows;
    // A narrower grid may cut a wide character in two. With both ends at m_columns only the last
    // test of unpairCut applies, which blanks a first half left in the last column.
    for (int r = 0; r < m_rows; ++r)
        unpairCut(r, m_columns, m_columns);
    ++m_generation;
}

Cell CellGrid::cell(int column, int row) const
{
    std::lock_guard lock(m_mutex);
    // A position outside the grid reads as a default cell.
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return {};
    return m_cells[static_cast<std::size_t>(row) * m_columns + column];
}

// Size, generation and cells are taken under one lock and so belong together; separate calls could
// have a resize between them.
std::vector<Cell> CellGrid::snapshot(int& columns, int& rows, std::uint64_t& generation) const
{
    std::lock_guard lock(m_mutex);
    columns = m_columns;
    rows = m_rows;
    generation = m_generation;
    return m_cells;
}

// Makes the next takeChanges return the grid even if no cell has been drawn since the last one.
void CellGrid::changedAll()
{
    std::lock_guard lock(m_mutex);
    m_changedAll = true;
}

std::optional<CellChanges> CellGrid::takeChanges()
{
    std::lock_guard lock(m_mutex);
    // Nothing is returned when the generation has already been taken and no full redraw was asked
    // for. The record of what was taken belongs to the grid, so a second caller would miss what
    // the first one took.
    if (m_generation == m_takenGeneration && !m_changedAll)
        return std::nullopt;
    m_takenGeneration = m_generation;
    // The exchange hands the full-redraw flag over and clears it, so that each request is reported
    // once.
    return CellChanges{m_cells, m_columns, m_rows, std::exchange(m_changedAll, false)};
}

std::string CellGrid::toString() const
{
    std::lock_guard lock(m_mutex);
    std::string out;
    for (int r = 0; r < m_rows; ++r) {
        std::string line;
        for (int c = 0; c < m_columns; ++c)
            AppendCharacter(line, m_cells[static_cast<std::size_t>(r) * m_columns + c]);
        // Trailing blanks are dropped. In a line of blanks alone nothing is found, npos + 1 wraps
        // to 0 and the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}

std::string CellGrid::toStyledString() const
{
    std::lock_guard lock(m_mutex);
    std::string out;
    for (int r = 0; r < m_rows; ++r) {
        // Starts afresh in each row, so every line of the output begins with a style mark and can
        // be read by itself.
        const Cell* previous = nullptr;
        for (int c = 0; c < m_columns; ++c) {
            const Cell& cell = m_cells[static_cast<std::size_t>(r) * m_columns + c];
            // A mark is written only where colours or attributes differ from the cell to the left.
            // Trailing blanks are kept here, since their background is part of the picture.
            if (!previous || previous->foreground != cell.foreground || previous->background != cell.background ||
                previous->attributes != cell.attributes) {
                char mark[48];
                std::snprintf(mark, sizeof mark, "{fg=%02x%02x%02x bg=%02x%02x%02x%s%s}", RedOf(cell.foreground),
                              GreenOf(cell.foreground), BlueOf(cell.foreground), RedOf(cell.background),
                              GreenOf(cell.background), BlueOf(cell.background),
                              (cell.attributes & kAttrUnderline) ? " +u" : "",
                              (cell.attributes & kAttrBold) ? " +b" : "");
                out += mark;
            }
            AppendCharacter(out, cell);
            previous = &cell;
        }
        out += '\n';
    }
    return out;
}

// Gives half-open ranges cut to the grid; they are empty when c0 >= c1 or r0 >= r1. With cells 8
// wide, a rectangle from 5 to 20 covers column 1 alone: the centres are at 4, 12 and 20, and the
// right edge is outside.
void CellGrid::cellSpan(PixelRect rect, int& c0, int& c1, int& r0, int& r1) const
{
    c0 = std::max(FirstCentreInside(rect.left, m_cellWidth), 0);
    c1 = std::min(FirstCentreInside(rect.right, m_cellWidth), m_columns);
    r0 = std::max(FirstCentreInside(rect.top, m_cellHeight), 0);
    r1 = std::min(FirstCentreInside(rect.bottom, m_cellHeight), m_rows);
}

void CellGrid::fillRect(PixelRect rect, Rgb colour)
{
    std::lock_guard lock(m_mutex);
    int c0, c1, r0, r1;
    cellSpan(rect, c0, c1, r0, r1);
    // The test of c0 and c1 keeps an empty span from reaching unpairCut, which could blank a
    // neighbour although nothing is drawn.
    for (int r = r0; r < r1 && c0 < c1; ++r) {
        unpairCut(r, c0, c1);
        for (int c = c0; c < c1; ++c) {
            Cell& cell = at(c, r);
            Show(cell, U' ');
            cell.background = colour;
            cell.attributes = kAttrNone;
        }
    }
    ++m_generation;
}

// Prepares the cells from c0 up to c1 for overwriting and must see their old content. If c0 holds
// a second half, its first half just before is blanked; if c1 holds one, it is blanked, as its
// first half is about to go. With a wide character in columns 4 and 5, writing column 5 blanks
// column 4. The last test removes a wide character that has no column left for its second half.
void CellGrid::unpairCut(int row, int c0, int c1)
{
    if (c0 > 0 && c0 < m_columns && at(c0, row).ch == kWideTail)
        Show(at(c0 - 1, row), U' ');
    if (c1 < m_columns && at(c1, row).ch == kWideTail)
        Show(at(c1, row), U' ');
    if (c1 == m_columns && c1 > 0 && CellsOf(at(c1 - 1, row).ch) == 2)
        Show(at(c1 - 1, row), U' ');
}

void CellGrid::putCharacter(int column, int row, char32_t ch, int cells, Rgb foreground, std::optional<Rgb> background)
{
    // The caller must have checked that all the cells lie inside the grid.
    unpairCut(row, column, column + cells);
    for (int k = 0; k < cells; ++k) {
        Cell& cell = at(column + k, row);
        Show(cell, k == 0 ? ch : kWideTail);
        cell.foreground = foreground;
        if (background)
            cell.background = *background;
        // Text replaces a focus mark drawn earlier; were the underline left, the next
        // invertFocusRect would remove it instead of setting it. Other attributes stay.
        cell.attributes &= static_cast<std::uint8_t>(~kAttrUnderline);
    }
}

void CellGrid::drawAsciiText(int x, int row, std::string_view text, Rgb foreground, std::optional<Rgb> background,
                             PixelRect clip)
{
    // One character a cell: the cells written are one run, cut at its ends only.
    const int count = static_cast<int>(text.size());
    auto centreOf = [&](int i) { return x + i * m_cellWidth + m_cellWidth / 2; };
    int first = 0;
    // Skips characters whose centre is left of the grid or the clip. With x = -8 and cells 8 wide,
    // the first centre is at -4 and is skipped; the second, at 4, goes to column 0.
    while (first < count && (centreOf(first) < 0 || centreOf(first) < clip.left))
        ++first;
    int end = first;
    while (end < count && centreOf(end) < clip.right && centreOf(end) / m_cellWidth < m_columns)
        ++end;
    ++m_generation;
    if (end <= first)
        return;
    const int column0 = centreOf(first) / m_cellWidth;
    // Wide characters wholly inside the run are overwritten in full, so only its two ends need
    // care.
    unpairCut(row, column0, column0 + (end - first));
    for (int i = first; i < end; ++i) {
        Cell& cell = at(column0 + (i - first), row);
        const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        Show(cell, IsControl(byte) ? U' ' : static_cast<char32_t>(byte));
        cell.foreground = foreground;
        if (background)
            cell.background = *background;
        cell.attributes &= static_cast<std::uint8_t>(~kAttrUnderline);
    }
}

void CellGrid::drawText(int x, int y, std::string_view text, Rgb foreground, std::optional<Rgb> background,
                        PixelRect clip)
{
    std::lock_guard lock(m_mutex);
    int centreY = y + m_cellHeight / 2;
    // The negative case is ruled out before the division, which would round a centre of -4 up into
    // row 0. With y = 10 and cells 16 high the centre is 18, so the text goes to row 1.
    if (centreY < 0 || centreY < clip.top || centreY >= clip.bottom)
        return;
    int row = centreY / m_cellHeight;
    if (row >= m_rows)
        return;
    if (kernel32::IsAscii(text)) {
        drawAsciiText(x, row, text, foreground, background, clip);
        return;
    }
    int left = x;        // of the next character's first cell
    int lastColumn = -1; // where the character just drawn went, -1 when it was not
    for (std::size_t i = 0; i < text.size();) {
        const kernel32::Utf8Character decoded = DecodeUtf8(text, i);
        i += decoded.length;
        const char32_t ch = IsControl(decoded.value) ? U' ' : decoded.value;
        const int cells = CellsOf(ch);
        // A second mark on the same cell is dropped, as is one above 0xFFFF, which the 16-bit
        // field can't hold. After a blank or a character that wasn't drawn, lastColumn is -1 and
        // the mark goes nowhere.
        if (cells == 0) {
            // A combining mark goes on the character before it (one a cell).
            if (lastColumn >= 0 && at(lastColumn, row).mark == 0 && ch <= 0xFFFF)
                at(lastColumn, row).mark = static_cast<char16_t>(ch);
            continue;
        }
        const int centreX = left + m_cellWidth / 2;
        // Moved on before the clip tests, so that a character left out still takes up its space.
        // Resetting lastColumn keeps its marks off an earlier character.
        left += cells * m_cellWidth;
        lastColumn = -1;
        if (centreX < 0 || centreX < clip.left || centreX >= clip.right)
            continue;
        int column = centreX / m_cellWidth;
        if (column >= m_columns)
            break;
        // Half a wide character cannot be shown: cut, it is a blank.
        const bool whole = cells == 1 || (centreX + m_cellWidth < clip.right && column + 1 < m_columns);
        // With cells 8 wide and a clip ending at 20, a wide character centred at 12 would need its
        // second centre, 20, inside; it isn't, so one blank is drawn.
        if (whole) {
            putCharacter(column, row, ch, cells, foreground, background);
            lastColumn = ch == U' ' ? -1 : column;
        } else {
            putCharacter(column, row, U' ', 1, foreground, background);
        }
    }
    ++m_generation;
}

void CellGrid::invertFocusRect(PixelRect rect, PixelRect clip)
{
    std::lock_guard lock(m_mutex);
    int c0, c1, r0, r1;
    // Only an attribute is flipped and characters stay as they are, so wide characters need no
    // unpairing here.
    cellSpan(Intersect(rect, clip), c0, c1, r0, r1);
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c)
            at(c, r).attributes ^= kAttrUnderline;
    ++m_generation;
}

void CellGrid::drawGlyph(const ImageDraw& how, PixelRect area)
{
    // One row: the one holding the vertical centre of the first line, as text is placed.
    const int centreY = how.y + m_cellHeight / 2;
    if (centreY < 0 || centreY < area.top || centreY >= area.bottom || centreY / m_cellHeight >= m_rows)
        return;
    const int row = centreY / m_cellHeight;
    int centreX = how.x + m_cellWidth / 2;
    // The position advances in the loop header, so that code points skipped by the clip still use
    // up their cell.
    for (std::size_t i = 0; i < how.glyph.size(); centreX += m_cellWidth) {
        const kernel32::Utf8Character decoded = DecodeUtf8(how.glyph, i);
        i += decoded.length;
        if (centreX < 0 || centreX < area.left || centreX >= area.right)
            continue;
        const int column = centreX / m_cellWidth;
        if (column >= m_columns)
            break;
        unpairCut(row, column, column + 1);
        Cell& cell = at(column, row);
        // Each code point has exactly one cell, so a wide character, a combining mark or a control
        // character becomes a blank.
        Show(cell, IsControl(decoded.value) || CellsOf(decoded.value) != 1 ? U' ' : decoded.value);
        cell.foreground = StandingOut(how.glyphColour, cell.background);
        cell.attributes &= static_cast<std::uint8_t>(~kAttrUnderline);
    }
}

void CellGrid::drawImage(const Image& image, const ImageDraw& how, PixelRect clip)
{
    std::lock_guard lock(m_mutex);
    // The target has the size of the source part, as images are not scaled.
    PixelRect target{how.x, how.y, how.x + (how.source.right - how.source.left),
                     how.y + (how.source.bottom - how.source.top)};
    // A glyph takes the place of the pixels, but only within the area the image would have
    // covered.
    if (!how.glyph.empty()) {
        drawGlyph(how, Intersect(target, clip));
        ++m_generation;
        return;
    }
    int c0, c1, r0, r1;
    cellSpan(Intersect(target, clip), c0, c1, r0, r1);
    // Each cell shows its upper and lower half as the two colours of an
    // upper half block, each the mean of the drawn pixels of that half.
    auto halfColour = [&](int px0, int py0, int py1) -> std::optional<Rgb> {
        long sumR = 0, sumG = 0, sumB = 0, n = 0;
        for (int py = py0; py < py1; ++py)
            for (int px = px0; px < px0 + m_cellWidth; ++px) {
                // Maps a pixel of the grid back into the image: with the image at x = 16 and a
                // source starting at 32, pixel 20 reads column 36. Positions outside the source
                // part or the image are skipped.
                int sx = how.source.left + px - how.x;
                int sy = how.source.top + py - how.y;
                if (sx < how.source.left || sx >= how.source.right || sy < how.source.top || sy >= how.source.bottom ||
                    sx < 0 || sy < 0 || sx >= image.width || sy >= image.height)
                    continue;
                Rgb p = image.at(sx, sy);
                // Compared before blending, because the mask names a colour of the image itself.
                if (how.mask && p == *how.mask)
                    continue;
                if (how.blend50)
                    p = Blend50(p, *how.blend50);
                sumR += RedOf(p);
                sumG += GreenOf(p);
                sumB += BlueOf(p);
                ++n;
            }
        // No drawn pixel in this half: there is no mean to take, and the caller falls back to the
        // cell's background.
        if (n == 0)
            return std::nullopt;
        return MakeRgb(static_cast<int>(sumR / n), static_cast<int>(sumG / n), static_cast<int>(sumB / n));
    };
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            int px = c * m_cellWidth, py = r * m_cellHeight;
            auto top = halfColour(px, py, py + m_cellHeight / 2);
            auto bottom = halfColour(px, py + m_cellHeight / 2, py + m_cellHeight);
            // A cell in which nothing is drawn keeps its text and colours.
            if (!top && !bottom)
                continue;
            unpairCut(r, c, c + 1);
            Cell& cell = at(c, r);
            // Saved before the background is overwritten, since either half may need it: a half
            // without drawn pixels goes on showing the colour that was there.
            Rgb behind = cell.background;
            Show(cell, U'\u2580');
            cell.foreground = top.value_or(behind);
            cell.background = bottom.value_or(behind);
        }
    ++m_generation;
}

} // namespace zx::display
