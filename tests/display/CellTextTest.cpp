// UTF-8 text on the cell screen: how many cells each character takes, how
// the cell font measures and cuts text, and what the terminal is sent.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/display/CellGrid.h"
#include "platform/display/Characters.h"
#include "platform/display/terminal/TerminalRender.h"

namespace {

using namespace zx::display;
using namespace std::literals;

const CellFont kFont(8, 16);
constexpr PixelRect kWhole{0, 0, 80, 32};

// "日本" and a combining acute accent, spelt out.
constexpr std::string_view kNihon = "\xE6\x97\xA5\xE6\x9C\xAC";
constexpr std::string_view kCombiningAcute = "\xCC\x81";

TEST(CellTextTest, TheCellFontMeasuresAndCutsCharactersNotBytes)
{
    struct Case {
        const char* what;
        std::string text;
        int cells;
    } cases[] = {
        {"ASCII", "cafe", 4},
        {"two-byte letters", "caf\xC3\xA9", 4},
        {"wide characters two each", std::string(kNihon), 4},
        {"a combining mark none", "e" + std::string(kCombiningAcute), 1},
        {"a zero and a control one each", std::string("\0\t", 2), 2},
        {"an ill-formed byte one", "\xC3x", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kFont.measure(c.text), c.cells * 8) << c.what;

    struct Cut {
        std::string text;
        int cells;
        std::size_t bytes;
    } cuts[] = {
        {"caf\xC3\xA9s", 4, 5},      // é whole
        {"caf\xC3\xA9s", 3, 3},      // é left out, not half of it
        {std::string(kNihon), 3, 3}, // the second wide character needs two cells
        {std::string(kNihon), 1, 0}, {"e" + std::string(kCombiningAcute) + "x", 1, 3}, // the mark goes with its letter
    };
    for (const Cut& c : cuts) {
        EXPECT_EQ(kFont.fitting(c.text, c.cells * 8), c.bytes) << c.text << " in " << c.cells;
        const Font& generic = kFont;
        EXPECT_EQ(generic.Font::fitting(c.text, c.cells * 8), c.bytes) << "the general rule agrees: " << c.text;
    }
}

TEST(CellTextTest, TextShowsOneCharacterPerCellAndWideOnesAcrossTwo)
{
    CellGrid grid(10, 2, kFont);
    grid.drawText(0, 0, "caf\xC3\xA9", 0x000000, std::nullopt, kWhole);
    grid.drawText(0, 16, std::string(kNihon) + "!", 0x000000, std::nullopt, kWhole);
    EXPECT_EQ(grid.toString(), "caf\xC3\xA9\n" + std::string(kNihon) + "!\n");
    EXPECT_EQ(grid.cell(3, 0).ch, U'\u00E9');
    EXPECT_EQ(grid.cell(0, 1).ch, U'\u65E5');
    EXPECT_EQ(grid.cell(1, 1).ch, kWideTail);
    EXPECT_EQ(grid.cell(4, 1).ch, U'!') << "after two wide characters, the fifth cell";
}

TEST(CellTextTest, ACombiningMarkRidesOnTheCellBeforeIt)
{
    CellGrid grid(4, 1, kFont);
    const std::string text = "e" + std::string(kCombiningAcute) + "x";
    grid.drawText(0, 0, text, 0x000000, std::nullopt, kWhole);
    EXPECT_EQ(grid.cell(0, 0).mark, u'\u0301');
    EXPECT_EQ(grid.cell(1, 0).ch, U'x');
    EXPECT_EQ(grid.toString(), text + "\n");

    int columns, rows;
    std::uint64_t generation;
    const auto marked = grid.snapshot(columns, rows, generation);
    std::string out;
    RenderFrame({}, marked, columns, rows, ColourDepth::TrueColour, out);
    EXPECT_NE(out.find(text), std::string::npos) << "sent after its character";

    grid.drawText(0, 0, "o", 0x000000, std::nullopt, kWhole);
    EXPECT_EQ(grid.cell(0, 0).mark, 0u) << "a new character takes the cell without it";
    grid.drawText(0, 0, std::string(kCombiningAcute) + "z", 0x000000, std::nullopt, kWhole);
    EXPECT_EQ(grid.toString(), "zx\n") << "a mark with no character before it is left out";
}

TEST(CellTextTest, AWideCharacterIsNeverHalfShown)
{
    struct Case {
        const char* what;
        int x;
        PixelRect clip;
        std::string then; // drawn over it afterwards, at the second cell
        std::u32string_view cells;
    } cases[] = {
        {"whole", 0, kWhole, "", U"\u65E5\0   "sv},
        {"its second cell clipped: a blank", 0, {0, 0, 8, 16}, "", U"     "sv},
        {"at the last column: a blank", 32, kWhole, "", U"     "sv},
        {"its second cell written over", 0, kWhole, "x", U" x   "sv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CellGrid grid(5, 1, kFont);
        grid.drawText(c.x, 0, kNihon.substr(0, 3), 0x000000, 0xFFFFFF, c.clip);
        if (!c.then.empty())
            grid.drawText(8, 0, c.then, 0x000000, std::nullopt, kWhole);
        std::u32string shown;
        for (int column = 0; column < 5; ++column)
            shown += grid.cell(column, 0).ch;
        EXPECT_EQ(shown, c.cells);
    }

    CellGrid grid(5, 1, kFont);
    grid.drawText(8, 0, kNihon.substr(0, 3), 0x000000, std::nullopt, kWhole);
    grid.fillRect({0, 0, 16, 16}, 0xFFFFFF);
    EXPECT_EQ(grid.cell(2, 0).ch, U' ') << "a fill over its first cell takes the second with it";
    grid.drawText(24, 0, kNihon.substr(0, 3), 0x000000, std::nullopt, kWhole);
    grid.resize(4, 1);
    EXPECT_EQ(grid.cell(3, 0).ch, U' ') << "cut by a narrower screen";
}

TEST(CellTextTest, TheTerminalIsSentAWideCharacterOnceAndPlacedAfterIt)
{
    CellGrid grid(4, 2, kFont);
    int columns, rows;
    std::uint64_t generation;
    const auto before = grid.snapshot(columns, rows, generation);
    grid.drawText(0, 0, std::string(kNihon.substr(0, 3)) + "x", 0x000000, std::nullopt, {0, 0, 32, 32});
    const auto after = grid.snapshot(columns, rows, generation);
    std::string out;
    RenderFrame(before, after, columns, rows, ColourDepth::TrueColour, out);
    EXPECT_EQ(out, "\x1b[1;1H\x1b[0m\x1b[38;2;0;0;0m\x1b[48;2;255;255;255m\xE6\x97\xA5\x1b[1;3Hx\x1b[0m");

    // Only the second cell's colour changed: the pair is written again.
    grid.drawText(0, 0, "", 0, std::nullopt, {0, 0, 32, 32});
    auto recoloured = after;
    recoloured[1].background = 0x000080;
    out.clear();
    RenderFrame(after, recoloured, columns, rows, ColourDepth::TrueColour, out);
    EXPECT_NE(out.find("\x1b[1;1H"), std::string::npos);
    EXPECT_NE(out.find("\xE6\x97\xA5"), std::string::npos);
}

TEST(CellTextTest, PrintableTextKeepsCharactersAndBlanksControls)
{
    EXPECT_EQ(PrintableUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(PrintableUtf8("a\x1b]2;x\x07"), "a ]2;x ");
    EXPECT_EQ(PrintableUtf8("\xC2\x9B"), " ") << "a C1 control, UTF-8 encoded";
    EXPECT_EQ(PrintableUtf8("\xC3"), "\xEF\xBF\xBD");
}

} // namespace
