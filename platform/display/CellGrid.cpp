#include "platform/display/CellGrid.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace zx::display {

PixelRect Intersect(PixelRect a, PixelRect b)
{
    PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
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
    int half = size / 2;
    int n = edge - half;
    return n <= 0 ? -((-n) / size) : (n + size - 1) / size;
}

// The code point that starts at text[i], advancing i past it; a malformed
// or cut sequence reads as U+FFFD and costs one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = lead < 0x80             ? 1
                 : (lead & 0xE0) == 0xC0 ? 2
                 : (lead & 0xF0) == 0xE0 ? 3
                 : (lead & 0xF8) == 0xF0 ? 4
                                         : 0;
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length == 1) {
        ++i;
        return lead;
    }
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return U'\uFFFD';
    }
    char32_t ch = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        ch = (ch << 6) | (byte(i + k) & 0x3F);
    }
    if (ch < kSmallest[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ++i;
        return U'\uFFFD';
    }
    i += static_cast<std::size_t>(length);
    return ch;
}

// A picture must not vanish into its cell: a glyph whose colour is the
// cell's background (highlighted text colours outside the highlight bar)
// shows in black or white instead, whichever stands out from it.
Rgb StandingOut(Rgb colour, Rgb background)
{
    if (colour != background)
        return colour;
    const int luminance = (299 * RedOf(background) + 587 * GreenOf(background) + 114 * BlueOf(background)) / 1000;
    return luminance >= 128 ? MakeRgb(0, 0, 0) : MakeRgb(255, 255, 255);
}

} // namespace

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

int CellGrid::width() const { return columns() * m_cellWidth; }
int CellGrid::height() const { return rows() * m_cellHeight; }

void CellGrid::resize(int columns, int rows)
{
    std::lock_guard lock(m_mutex);
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    std::vector<Cell> cells(static_cast<std::size_t>(columns) * rows);
    for (int r = 0; r < std::min(rows, m_rows); ++r)
        for (int c = 0; c < std::min(columns, m_columns); ++c)
            cells[static_cast<std::size_t>(r) * columns + c] = m_cells[static_cast<std::size_t>(r) * m_columns + c];
    m_cells = std::move(cells);
    m_columns = columns;
    m_rows = rows;
    ++m_generation;
}

Cell CellGrid::cell(int column, int row) const
{
    std::lock_guard lock(m_mutex);
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return {};
    return m_cells[static_cast<std::size_t>(row) * m_columns + column];
}

std::uint64_t CellGrid::generation() const
{
    std::lock_guard lock(m_mutex);
    return m_generation;
}

std::vector<Cell> CellGrid::snapshot(int& columns, int& rows, std::uint64_t& generation) const
{
    std::lock_guard lock(m_mutex);
    columns = m_columns;
    rows = m_rows;
    generation = m_generation;
    return m_cells;
}

void AppendUtf8(std::string& out, char32_t ch)
{
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::string CellGrid::toString() const
{
    std::lock_guard lock(m_mutex);
    std::string out;
    for (int r = 0; r < m_rows; ++r) {
        std::string line;
        for (int c = 0; c < m_columns; ++c)
            AppendUtf8(line, m_cells[static_cast<std::size_t>(r) * m_columns + c].ch);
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
        const Cell* previous = nullptr;
        for (int c = 0; c < m_columns; ++c) {
            const Cell& cell = m_cells[static_cast<std::size_t>(r) * m_columns + c];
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
            AppendUtf8(out, cell.ch);
            previous = &cell;
        }
        out += '\n';
    }
    return out;
}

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
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            Cell& cell = at(c, r);
            cell.ch = U' ';
            cell.background = colour;
            cell.attributes = kAttrNone;
        }
    ++m_generation;
}

void CellGrid::drawText(int x, int y, std::string_view text, Rgb foreground, std::optional<Rgb> background,
                        PixelRect clip)
{
    std::lock_guard lock(m_mutex);
    int centreY = y + m_cellHeight / 2;
    if (centreY < 0 || centreY < clip.top || centreY >= clip.bottom)
        return;
    int row = centreY / m_cellHeight;
    if (row >= m_rows)
        return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int centreX = x + static_cast<int>(i) * m_cellWidth + m_cellWidth / 2;
        if (centreX < 0 || centreX < clip.left || centreX >= clip.right)
            continue;
        int column = centreX / m_cellWidth;
        if (column >= m_columns)
            break;
        Cell& cell = at(column, row);
        auto byte = static_cast<unsigned char>(text[i]);
        // Texts are single-byte; the upper half reads as Latin-1.
        cell.ch = byte < 0x20 || byte == 0x7F ? U' ' : static_cast<char32_t>(byte);
        cell.foreground = foreground;
        if (background)
            cell.background = *background;
        cell.attributes &= static_cast<std::uint8_t>(~kAttrUnderline);
    }
    ++m_generation;
}

void CellGrid::invertFocusRect(PixelRect rect, PixelRect clip)
{
    std::lock_guard lock(m_mutex);
    int c0, c1, r0, r1;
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
    for (std::size_t i = 0; i < how.glyph.size(); centreX += m_cellWidth) {
        char32_t ch = NextCodePoint(how.glyph, i);
        if (centreX < 0 || centreX < area.left || centreX >= area.right)
            continue;
        const int column = centreX / m_cellWidth;
        if (column >= m_columns)
            break;
        Cell& cell = at(column, row);
        cell.ch = ch < 0x20 || (ch >= 0x7F && ch < 0xA0) ? U' ' : ch;
        cell.foreground = StandingOut(how.glyphColour, cell.background);
        cell.attributes &= static_cast<std::uint8_t>(~kAttrUnderline);
    }
}

void CellGrid::drawImage(const Image& image, const ImageDraw& how, PixelRect clip)
{
    std::lock_guard lock(m_mutex);
    PixelRect target{how.x, how.y, how.x + (how.source.right - how.source.left),
                     how.y + (how.source.bottom - how.source.top)};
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
                int sx = how.source.left + px - how.x;
                int sy = how.source.top + py - how.y;
                if (sx < how.source.left || sx >= how.source.right || sy < how.source.top || sy >= how.source.bottom ||
                    sx < 0 || sy < 0 || sx >= image.width || sy >= image.height)
                    continue;
                Rgb p = image.at(sx, sy);
                if (how.mask && p == *how.mask)
                    continue;
                if (how.blend50)
                    p = Blend50(p, *how.blend50);
                sumR += RedOf(p);
                sumG += GreenOf(p);
                sumB += BlueOf(p);
                ++n;
            }
        if (n == 0)
            return std::nullopt;
        return MakeRgb(static_cast<int>(sumR / n), static_cast<int>(sumG / n), static_cast<int>(sumB / n));
    };
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            int px = c * m_cellWidth, py = r * m_cellHeight;
            auto top = halfColour(px, py, py + m_cellHeight / 2);
            auto bottom = halfColour(px, py + m_cellHeight / 2, py + m_cellHeight);
            if (!top && !bottom)
                continue;
            Cell& cell = at(c, r);
            Rgb behind = cell.background;
            cell.ch = U'\u2580';
            cell.foreground = top.value_or(behind);
            cell.background = bottom.value_or(behind);
        }
    ++m_generation;
}

} // namespace zx::display
