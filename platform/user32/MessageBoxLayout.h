#pragma once
// A message box as a dialog template: where its icon, text and buttons go,
// in dialog units, from the measured text. Pure arithmetic.
#include <string>
#include <vector>

#include "platform/user32/DialogLayout.h"

namespace zx::user32 {

struct MessageBoxLayout {
    RECT icon{}; // empty without an icon
    RECT text{};
    std::vector<RECT> buttons;
    SIZE dialog{};
};

// How tall a button is: a line of text where a button is a row of cells,
// room for its raised edges around the text where the display draws edges.
enum class ButtonFace { TextLine, Raised };

// textWidth and captionWidth in pixels; the text has `lines` lines.
MessageBoxLayout LayOutMessageBox(int textWidth, int lines, int captionWidth, std::size_t buttons, bool icon,
                                  DialogBaseUnits base, ButtonFace face);

// The widest a box's text may be, in pixels, for the box with its margins,
// icon and frame (frameBorder on each side) to fit on a screen screenWidth
// pixels wide: whole characters of charWidth pixels, at least one. A text
// is wrapped only where it would be wider.
int MessageBoxTextWidthLimit(int screenWidth, bool icon, DialogBaseUnits base, int frameBorder, int charWidth);

} // namespace zx::user32
