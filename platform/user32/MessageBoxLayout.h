#pragma once
// How a message box fits its text on a screen of characters: as wide as the
// text needs, wrapped only where a line would not fit on the screen.
#include <string>
#include <string_view>
#include <vector>

namespace zx::user32 {

constexpr int kMessageIconColumns = 5;   // " ! " and a gap
constexpr int kMessageButtonColumns = 10;

struct MessageBoxLayout {
    std::vector<std::string> lines;
    int columns = 0;   // the box's width in characters
    int rows = 0;      // its height in lines
    int textRow = 0;   // the first line of the text
    int buttonRow = 0; // the line of the buttons
};

// A box never gets wider than the screen, unless its buttons alone need more.
MessageBoxLayout LayOutMessageBox(std::string_view text, std::string_view caption, bool icon, int buttons,
                                  int screenColumns);

} // namespace zx::user32
