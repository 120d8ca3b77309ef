// The outline a dragged toolbar shows on a cell display: a frame of line
// glyphs round the cells where the bar would go, however few rows it has.
#include <string>
#include <vector>

#include "platform/afx/DragOutline.h"
#include "tests/frame/FrameHarness.h"

namespace {

using namespace frame_test;

std::vector<std::string> Drawn(int columns, int rows)
{
    std::vector<std::string> lines;
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int column = 0; column < columns; ++column) {
            const char* glyph = zx::afx::CellOutlineGlyph(column, row, columns, rows);
            line += glyph != nullptr ? glyph : " ";
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(CellOutline, EveryShapeIsAFrameOfLinesWithSpaceInside)
{
    struct Case {
        int columns;
        int rows;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {4, 3, {"┌──┐", "│  │", "└──┘"}},
        {5, 2, {"┌───┐", "└───┘"}}, // a floating toolbar's small frame
        {4, 1, {"├──┤"}},           // the strip along the top or bottom
        {1, 3, {"┬", "│", "┴"}},
        {1, 1, {"□"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Drawn(c.columns, c.rows), c.drawn) << c.columns << " by " << c.rows;
    EXPECT_EQ(zx::afx::CellOutlineGlyph(4, 0, 4, 3), nullptr) << "outside";
    EXPECT_EQ(zx::afx::CellOutlineGlyph(0, -1, 4, 3), nullptr);
}

// The outline as the screen shows it: from its top left corner (or its
// left end, for a single row) the rows of line glyphs down to its bottom.
std::vector<std::u32string> OutlineOnScreen()
{
    Screen(); // painted
    const auto& grid = zx::display::CurrentDisplay().screen();
    for (int y = 0; y < grid.rows(); ++y)
        for (int x = 0; x < grid.columns(); ++x) {
            const char32_t start = grid.cell(x, y).ch;
            if (start != U'┌' && start != U'├')
                continue;
            const auto spanAt = [&](int row) {
                std::u32string span;
                for (int i = x; i < grid.columns(); ++i) {
                    span += grid.cell(i, row).ch;
                    if (i > x && span.back() != U'─')
                        break;
                }
                return span;
            };
            std::vector<std::u32string> rows{spanAt(y)};
            for (int row = y + 1; start == U'┌' && row < grid.rows() && rows.back().front() != U'└'; ++row)
                rows.push_back(spanAt(row));
            return rows;
        }
    return {};
}

std::u32string Line(char32_t first, int between, char32_t last)
{
    return first + std::u32string(static_cast<std::size_t>(between), U'─') + last;
}

TEST_F(FrameTest, DraggedOnCellsTheToolbarShowsAFrameOfLinesWhereItWouldGo)
{
    const auto cell = zx::display::CurrentDisplay().grain();
    const RECT bar = ScreenRectOf(Frame().m_wndToolBar.m_hWnd);
    const RECT client = ScreenRectOf(Frame().m_hWnd);
    using zx::display::MouseAction;
    using zx::display::MouseButton;
    auto& display = zx::display::CurrentDisplay();
    const auto& outline = Frame().GetBarDragOutline();
    const auto cellsAcross = [&](const RECT& r) {
        return static_cast<int>((r.right - r.left + cell.width / 2) / cell.width);
    };
    // Held by a separator, near the bar's left end, so the small frame it would float in lies on the screen.
    RECT separator{};
    Frame().m_wndToolBar.GetItemRect(1, &separator);
    display.deliver(
        zx::display::Mouse(MouseAction::Press, MouseButton::Left, bar.left + separator.left + 1, bar.top + 2));
    Pump();

    // In the middle it would float: the small frame's outline, a caption and a row of buttons high.
    display.deliver(zx::display::Mouse(MouseAction::Move, MouseButton::Left, (client.left + client.right) / 2,
                                       (client.top + client.bottom) / 2));
    Pump();
    ASSERT_TRUE(outline.shown());
    int between = cellsAcross(outline.where()) - 2;
    EXPECT_EQ(OutlineOnScreen(), (std::vector<std::u32string>{Line(U'┌', between, U'┐'), Line(U'└', between, U'┘')}))
        << Screen();

    // Near the top it would dock: the strip along it, one row.
    display.deliver(
        zx::display::Mouse(MouseAction::Move, MouseButton::Left, (client.left + client.right) / 2, bar.top + 2));
    Pump();
    ASSERT_EQ(outline.where().bottom - outline.where().top, cell.height) << "a strip one row high";
    between = cellsAcross(outline.where()) - 2;
    EXPECT_EQ(OutlineOnScreen(), (std::vector<std::u32string>{Line(U'├', between, U'┤')})) << Screen();

    display.deliver(
        zx::display::Mouse(MouseAction::Release, MouseButton::Left, (client.left + client.right) / 2, bar.top + 2));
    Pump();
    EXPECT_FALSE(outline.shown());
    EXPECT_EQ(Frame().m_wndToolBar.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_TOP);
    EXPECT_TRUE(OutlineOnScreen().empty()) << "the outline is gone from the screen\n" << Screen();
}

} // namespace
