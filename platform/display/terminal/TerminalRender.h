#pragma once
// Bringing a terminal from the cells it shows to the cells it should show,
// with escape sequences: only changed cells are written.
#include <string>
#include <vector>

#include "platform/display/CellGrid.h"

namespace zx::display {

enum class ColourDepth { TrueColour, Palette256 };

// The xterm 256-colour palette index nearest to the colour (its 6x6x6 cube
// and grey ramp).
int NearestPaletteIndex(Rgb colour);

// Appends what turns `shown` into `wanted` (both columns x rows); an empty
// `shown` means the screen content is unknown and everything is written.
void RenderFrame(const std::vector<Cell>& shown, const std::vector<Cell>& wanted, int columns, int rows,
                 ColourDepth depth, std::string& out);

} // namespace zx::display
