#pragma once
// Where a menu's entries lie: the titles along a menu bar, the rows of a
// popup with their check, label and key-label columns. Pure functions of
// the entries, a text measure and the display's metrics.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user32/MenuStore.h"

namespace zx::user32 {

using MeasureText = std::function<int(std::string_view)>;

struct MenuMetrics {
    int itemHeight = 0; // a row or the bar
    int charWidth = 0;  // the font's average character
    SIZE frame{};       // a popup's frame on each side
    // Where edges are finer than the screen shows, the frame is a cell of
    // line glyphs each side, and separators are lines of them that meet it.
    bool frameOfGlyphs = false;
};

// One rectangle per entry, in the bar's coordinates (left to right from 0).
std::vector<RECT> LayOutMenuBar(const std::vector<MenuItem>& items, const MeasureText& measure,
                                const MenuMetrics& metrics);
// The entry under x in the bar, or -1.
int MenuBarItemAt(const std::vector<RECT>& titles, POINT point);

struct PopupLayout {
    SIZE size{}; // the frame included
    SIZE frame{};
    bool frameOfGlyphs = false;
    std::vector<RECT> rows; // in the popup's coordinates, inside the frame
    int labelLeft = 0;      // after the check column
    int keyRight = 0;       // key labels end here (right-aligned)
};
PopupLayout LayOutPopup(const std::vector<MenuItem>& items, const MeasureText& measure, const MenuMetrics& metrics);
int PopupRowAt(const PopupLayout& layout, POINT point);

// Where a popup of `size` goes: at `wanted` when it fits, else moved left
// and up so that it stays on a screen of `screen`.
POINT PlacePopup(POINT wanted, SIZE size, SIZE screen);

// Keyboard walking over a popup's rows: the next row in `step` direction
// (wrapping) that is not a separator, or -1 when there is none.
int NextSelectableRow(const std::vector<MenuItem>& items, int from, int step);
// The rows whose access key is `key` (lower case).
std::vector<int> RowsWithAccessKey(const std::vector<MenuItem>& items, char key);

} // namespace zx::user32
