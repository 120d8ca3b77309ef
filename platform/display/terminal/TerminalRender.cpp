#include "platform/display/terminal/TerminalRender.h"

#include <cstdio>
#include <cstdlib>

#include "platform/kernel32/Utf8.h"

namespace zx::display {
namespace {

// The limits lie about midway between steps. From 115 on the steps are 40 apart: 154 gives 119 /
// 40 = 2 and 155 gives 3.
int CubeLevel(int value)
{
    // Cube steps: 0, 95, 135, 175, 215, 255.
    if (value < 48)
        return 0;
    if (value < 115)
        return 1;
    return (value - 35) / 40;
}

void AppendColour(std::string& out, bool foreground, Rgb colour, ColourDepth depth)
{
    char text[32];
    if (depth == ColourDepth::TrueColour)
        std::snprintf(text, sizeof text, "\x1b[%d;2;%d;%d;%dm", foreground ? 38 : 48, RedOf(colour), GreenOf(colour),
                      BlueOf(colour));
    else
        std::snprintf(text, sizeof text, "\x1b[%d;5;%dm", foreground ? 38 : 48, NearestPaletteIndex(colour));
    out += text;
}

void AppendStyle(std::string& out, const Cell& cell, ColourDepth depth)
{
    // The leading 0 resets everything, so bold or underline from the previous style can't linger.
    // It clears the colours too, which is why both are sent after it.
    out += "\x1b[0";
    if (cell.attributes & kAttrBold)
        out += ";1";
    if (cell.attributes & kAttrUnderline)
        out += ";4";
    out += 'm';
    AppendColour(out, true, cell.foreground, depth);
    AppendColour(out, false, cell.background, depth);
}

bool SameStyle(const Cell& a, const Cell& b)
{
    return a.foreground == b.foreground && a.background == b.background && a.attributes == b.attributes;
}

} // namespace

// Finds the best cube entry and the best grey, then keeps the closer by squared distance. For 128,
// 128, 128 the cube offers 135 at distance 147, the grey ramp 128 at distance 0, so the result is
// 232 + 12 = 244.
int NearestPaletteIndex(Rgb colour)
{
    int r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
    int cr = CubeLevel(r), cg = CubeLevel(g), cb = CubeLevel(b);
    auto distance = [&](int x, int y, int z) { return (x - r) * (x - r) + (y - g) * (y - g) + (z - b) * (z - b); };
    int cubeIndex = 16 + 36 * cr + 6 * cg + cb;
    int cubeDistance = distance(kLevels[cr], kLevels[cg], kLevels[cb]);
    int mean = (r + g + b) / 3;
    // The ramp has 24 greys from 8 to 238 in steps of 10; means outside it are clamped to its
    // ends.
    int grey = mean < 8 ? 0 : mean > 238 ? 23 : (mean - 8) / 10;
    int greyValue = 8 + 10 * grey;
    int greyDistance = distance(greyValue, greyValue, greyValue);
    // A tie goes to the cube.
    return greyDistance < cubeDistance ? 232 + grey : cubeIndex;
}

void RenderFrame(const std::vector<Cell>& shown, const std::vector<Cell>& wanted, int columns, int rows,
                 ColourDepth depth, std::string& out)
{
    bool full = shown.size() != wanted.size();
    const Cell* style = nullptr;
    for (int r = 0; r < rows; ++r) {
        int cursor = -1; // column the terminal's cursor is at in this row, -1 unknown
        for (int c = 0; c < columns; ++c) {
            std::size_t i = static_cast<std::size_t>(r) * columns + c;
            const Cell& cell = wanted[i];
            // The terminal draws a wide character across both its cells, so
            // the second is written with the first, and the first again
            // when only the second changed.
            const bool wide = c + 1 < columns && wanted[i + 1].ch == kWideTail;
            if (cell.ch == kWideTail || (!full && shown[i] == cell && (!wide || shown[i + 1] == wanted[i + 1])))
                continue;
            // Writing the last cell of the last row would scroll on some terminals.
            if (r == rows - 1 && c + (wide ? 1 : 0) == columns - 1 && rows > 1)
                continue;
            if (cursor != c) {
                char move[32];
                std::snprintf(move, sizeof move, "\x1b[%d;%dH", r + 1, c + 1);
                out += move;
            }
            if (!style || !SameStyle(*style, cell)) {
                AppendStyle(out, cell, depth);
                style = &cell;
            }
            kernel32::AppendUtf8(out, cell.ch);
            if (cell.mark != 0)
                kernel32::AppendUtf8(out, cell.mark);
            // Terminals differ on the width of some characters past the
            // Latin and Greek ones: after one, the cursor is placed again.
            cursor = cell.ch < 0x1100 ? c + 1 : -1;
        }
    }
    if (style)
        out += "\x1b[0m";
}

} // namespace zx::display
