/*
 * Checks the arithmetic that sizes a message box against the screen. MessageBoxTextWidthLimit says
 * how many pixels a text line may take, WrapText breaks the message at that limit, and
 * LayOutMessageBox builds the box around the widest line. Text is measured in pixels, but the
 * finished layout is in dialog units, so it has to be converted before it is compared with the
 * screen.
 */
#include <gtest/gtest.h>

#include "platform/user32/MessageBoxLayout.h"
#include "platform/user32/TextWrap.h"

namespace {

constexpr zx::user32::DialogBaseUnits kCells{5, 16}; // the cell screen: a character is 5 pixels
constexpr int kCharWidth = 5;
constexpr const char* kAccessDenied = "Can't install driver Zavex : Access is denied. (errorcode = 5)";

TEST(MessageBoxTextWidthLimit, WholeCharactersBesideTheMarginsIconAndFrame)
{
    struct Case {
        const char* what;
        int screenWidth;
        bool icon;
        zx::user32::DialogBaseUnits base;
        // In the last case the 45 pixels beside the text at base width 5 are 36 dialog units, or
        // 72 at base width 8. That leaves 568, exactly 71 characters, so the frame costs a whole
        // character and the limit is 70.
        int frameBorder;
        int charWidth;
        int limit;
    } cases[] = {
        {"100 cells with an icon: 45 pixels beside the text", 500, true, kCells, 0, kCharWidth, 91 * kCharWidth},
        {"40 cells with an icon", 200, true, kCells, 0, kCharWidth, 31 * kCharWidth},
        {"40 cells without an icon: 20 pixels beside", 200, false, kCells, 0, kCharWidth, 36 * kCharWidth},
        {"a screen narrower than the margins: one character", 10, true, kCells, 0, kCharWidth, kCharWidth},
        {"a pixel screen with a 3-pixel frame", 640, true, {8, 16}, 3, 8, 70 * 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zx::user32::MessageBoxTextWidthLimit(c.screenWidth, c.icon, c.base, c.frameBorder, c.charWidth),
                  c.limit);
    }
}

// The failure box's text on terminals of several widths: one line where it
// fits, and the box never wider than the screen.
TEST(MessageBoxTextWidthLimit, TheFailureBoxKeepsItsLineWhereItFitsAndTheScreenOtherwise)
{
    // Every character has the same width here, so the 62-character message measures 310 pixels.
    const auto chars = [](std::string_view piece) { return kCharWidth * static_cast<int>(piece.size()); };
    struct Case {
        int columns;
        // The limits are 91, 71, 51 and 31 characters. At 31 the 62-character message breaks after
        // "Zavex :" and again before "5)", which makes three lines.
        std::size_t lines;
    } cases[] = {{100, 1}, {80, 1}, {60, 2}, {40, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns");
        const int screen = c.columns * kCharWidth;
        const int limit = zx::user32::MessageBoxTextWidthLimit(screen, true, kCells, 0, kCharWidth);
        const std::vector<std::string> lines = zx::user32::WrapText(kAccessDenied, limit, chars);
        EXPECT_EQ(lines.size(), c.lines);
        int widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, chars(line));
        const zx::user32::MessageBoxLayout layout = zx::user32::LayOutMessageBox(
            widest, static_cast<int>(lines.size()), chars("Zavex"), 1, true, kCells, zx::user32::ButtonFace::TextLine);
        EXPECT_LE(zx::user32::DialogUnitsToPixels({0, 0, layout.dialog.cx, 0}, kCells).right, screen);
    }
}

// Where buttons have raised edges they are taller than their text line, and
// the box grows by what they add; a cell screen keeps one-row buttons.
TEST(MessageBoxLayout, RaisedButtonsHaveRoomForTheirEdges)
{
    using zx::user32::ButtonFace;
    const auto flat =
        zx::user32::LayOutMessageBox(40 * kCharWidth, 1, 5 * kCharWidth, 2, true, kCells, ButtonFace::TextLine);
    const auto raised =
        zx::user32::LayOutMessageBox(40 * kCharWidth, 1, 5 * kCharWidth, 2, true, kCells, ButtonFace::Raised);
    ASSERT_EQ(flat.buttons.size(), 2u);
    ASSERT_EQ(raised.buttons.size(), 2u);
    const int flatHeight = flat.buttons[0].bottom - flat.buttons[0].top;
    const int raisedHeight = raised.buttons[0].bottom - raised.buttons[0].top;
    // A vertical dialog unit is an eighth of the character height, so 8 units are one 16-pixel
    // row.
    EXPECT_EQ(flatHeight, 8); // one line
    EXPECT_GT(raisedHeight, flatHeight);
    EXPECT_EQ(raised.dialog.cy - flat.dialog.cy, raisedHeight - flatHeight);
    // With equal tops, the added height lies below the buttons' upper edge and the text above
    // keeps its place.
    EXPECT_EQ(raised.buttons[1].top, flat.buttons[1].top);
    EXPECT_EQ(raised.dialog.cx, flat.dialog.cx);
}

} // namespace
