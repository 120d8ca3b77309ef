#include "platform/user32/MessageBoxLayout.h"

#include <algorithm>

#include "platform/user32/TextWrap.h"

namespace zx::user32 {

namespace {

constexpr int kMargins = 4; // two columns of the box's face on either side

} // namespace

MessageBoxLayout LayOutMessageBox(std::string_view text, std::string_view caption, bool icon, int buttons,
                                  int screenColumns)
{
    MessageBoxLayout layout;
    const int iconColumns = icon ? kMessageIconColumns : 0;
    const int buttonColumns = buttons * kMessageButtonColumns + kMargins;
    const int textWidth = std::max(1, screenColumns - kMargins - iconColumns);
    layout.lines = WrapText(text, textWidth, [](std::string_view piece) { return static_cast<int>(piece.size()); });
    int widest = 0;
    for (const std::string& line : layout.lines)
        widest = std::max(widest, static_cast<int>(line.size()));
    layout.columns = std::max({widest + iconColumns + kMargins, static_cast<int>(caption.size()) + kMargins, buttonColumns});
    layout.columns = std::min(layout.columns, std::max(screenColumns, buttonColumns));
    layout.textRow = 2; // below the caption and a blank line
    layout.buttonRow = layout.textRow + static_cast<int>(layout.lines.size()) + 1;
    layout.rows = layout.buttonRow + 2;
    return layout;
}

} // namespace zx::user32
