#include "platform/user32/MessageBoxLayout.h"

#include <algorithm>

namespace zx::user32 {
namespace {

// A character is four horizontal units, a line eight vertical ones.
constexpr int kChar = 4;
constexpr int kLine = 8;
constexpr int kMargin = 2 * kChar;
constexpr int kIconWidth = 3 * kChar; // the icon's mark
constexpr int kIconGap = 2 * kChar;
constexpr int kButtonWidth = 8 * kChar;
constexpr int kButtonPitch = 10 * kChar; // a button and the gap to the next
constexpr int kRaisedButtonHeight = 14;  // a line and its edges, in vertical units

int UnitsAcross(int pixels, DialogBaseUnits base)
{
    const int perChar = std::max(base.baseX, 1);
    return (pixels * kChar + perChar - 1) / perChar;
}

} // namespace

MessageBoxLayout LayOutMessageBox(int textWidth, int lines, int captionWidth, std::size_t buttons, bool icon,
                                  DialogBaseUnits base, ButtonFace face)
{
    MessageBoxLayout layout;
    const int textLeft = kMargin + (icon ? kIconWidth + kIconGap : 0);
    const int textUnits = UnitsAcross(textWidth, base);
    const int height = std::max(lines, 1) * kLine;
    if (icon)
        layout.icon = {kMargin, kLine, kMargin + kIconWidth, 2 * kLine};
    layout.text = {textLeft, kLine, textLeft + textUnits, kLine + height};
    const int buttonRow = kLine + height + kLine;
    const int count = static_cast<int>(buttons);
    const int width = std::max({textLeft + textUnits + kMargin, UnitsAcross(captionWidth, base) + 2 * kMargin,
                                count * kButtonPitch + 2 * kMargin});
    // The row of buttons is centred, each in its pitch, on whole characters.
    const int left = (width / kChar - count * (kButtonPitch / kChar)) / 2 * kChar + kChar;
    const int buttonHeight = face == ButtonFace::Raised ? kRaisedButtonHeight : kLine;
    for (int i = 0; i < count; ++i)
        layout.buttons.push_back(
            {left + i * kButtonPitch, buttonRow, left + i * kButtonPitch + kButtonWidth, buttonRow + buttonHeight});
    layout.dialog = {width, buttonRow + buttonHeight + kLine};
    return layout;
}

int MessageBoxTextWidthLimit(int screenWidth, bool icon, DialogBaseUnits base, int frameBorder, int charWidth)
{
    const int besideText = 2 * kMargin + (icon ? kIconWidth + kIconGap : 0);
    const int besidePixels = DialogUnitsToPixels({0, 0, besideText, 0}, base).right + 2 * frameBorder;
    const int perChar = std::max(charWidth, 1);
    return std::max(1, (screenWidth - besidePixels) / perChar) * perChar;
}

} // namespace zx::user32
