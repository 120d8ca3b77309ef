// The process filter dialog in a real terminal: tmux runs the demo
// program; the test reads the pane as the user sees it, clicks the box of
// the "system" row with the mouse (or ticks the focused row with Space) and
// confirms with Enter, or cancels with Escape, and finds the terminal given
// back afterwards.
#include <gtest/gtest.h>

#include "../support/TmuxSession.h"

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

class FilterDialogTmux : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zavex_test::TmuxSession::Available())
            GTEST_SKIP() << "tmux is not installed";
    }
    void Start() { m_tmux.start("ZAVEX_DISPLAY=tty " ZAVEX_FILTER_DIALOG_DEMO "; echo exit=\\$?; sleep 60"); }
    std::string Pane() { return m_tmux.pane(); }
    // The pane with its colours and attributes as escape sequences.
    std::string StyledPane() { return m_tmux.run("capture-pane -e -p -t main"); }
    bool WaitForStyled(const std::regex& pattern, bool present, std::smatch& match)
    {
        for (int i = 0; i < 200; ++i) {
            m_styled = StyledPane();
            if (std::regex_search(m_styled, match, pattern) == present)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool WaitFor(const std::string& text) { return m_tmux.waitFor(text); }
    void ClickCell(int column, int row) { m_tmux.clickCell(column, row); }
    // Alternate screen and mouse reporting, as tmux sees the pane.
    std::string TerminalModes() { return m_tmux.run("display-message -p -t main '#{alternate_on} #{mouse_any_flag}'"); }

    zavex_test::TmuxSession m_tmux{"dialog"};
    std::string m_styled; // the last styled pane looked at; a match points into it
};

TEST_F(FilterDialogTmux, AClickChecksTheSystemRowAndEnterHandsItBack)
{
    Start();
    ASSERT_TRUE(WaitFor("Select processes to spy")) << Pane();
    ASSERT_TRUE(WaitFor("system")) << Pane();
    // The list's rows, its header and the buttons paint one after another.
    for (const char* part : {"Image Name", "[ OK ]", "Refresh"})
        EXPECT_TRUE(WaitFor(part)) << part << "\n" << Pane();
    const std::string pane = Pane();
    EXPECT_EQ(TerminalModes(), "1 1\n");

    // The box stands in the two cells before the name.
    std::istringstream lines(pane);
    std::string line;
    int row = 0, column = -1;
    for (; std::getline(lines, line); ++row)
        if (auto at = line.find("system"); at != std::string::npos) {
            column = static_cast<int>(at);
            break;
        }
    ASSERT_GE(column, 2) << pane;
    // Column counting above is in bytes; the box glyphs before the name are
    // several bytes each, so count the cells of the line up to the name.
    int cells = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(column); ++i)
        cells += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    ClickCell(cells - 2, row);
    m_tmux.sendKeys("Enter");
    ASSERT_TRUE(WaitFor("exit=0")) << Pane();
    EXPECT_NE(Pane().find("result=1 selected=2, names="), std::string::npos) << Pane();
    EXPECT_EQ(Pane().find("Select processes to spy"), std::string::npos) << "the dialog's screen is gone\n" << Pane();
    EXPECT_EQ(TerminalModes(), "0 0\n") << "the terminal is given back";
}

TEST_F(FilterDialogTmux, TheKeyboardAloneTicksARowAndHandsItBack)
{
    Start();
    ASSERT_TRUE(WaitFor("system")) << Pane();
    // The focus shows as underlined cells; each key waits to see it move.
    const std::regex okFocused(R"(\x1b\[4m[^\n]*\[ OK \])");
    // The underlined name, then the PID cell after the colour changes.
    const std::regex rowFocused(R"(\x1b\[4m *([^ \x1b]+) *(?:\x1b\[[0-9;]*m)* *([0-9]+))");
    std::smatch focused;
    ASSERT_TRUE(WaitForStyled(okFocused, true, focused)) << StyledPane();
    m_tmux.sendKeys("Tab");
    ASSERT_TRUE(WaitForStyled(okFocused, false, focused)) << StyledPane();
    m_tmux.sendKeys("Tab");
    ASSERT_TRUE(WaitForStyled(rowFocused, true, focused)) << "the list shows its focused row\n" << StyledPane();
    const std::string pid = focused[2];

    m_tmux.sendKeys("Space");
    ASSERT_TRUE(WaitFor("☑")) << Pane();
    m_tmux.sendKeys("Enter");
    ASSERT_TRUE(WaitFor("exit=0")) << Pane();
    EXPECT_NE(Pane().find("result=1 selected=" + pid + ", names="), std::string::npos) << Pane();
}

TEST_F(FilterDialogTmux, KeysTypedAheadInOneBurstActAsIfTypedSlowly)
{
    Start();
    ASSERT_TRUE(WaitFor("system")) << Pane();
    // From OK the Tabs reach Cancel, then the list, whose first row Space
    // ticks; Enter then confirms.
    m_tmux.sendKeys("Tab Tab Space Enter");
    ASSERT_TRUE(WaitFor("exit=0")) << Pane();
    EXPECT_NE(Pane().find("result=1 selected=2, names="), std::string::npos) << Pane();
}

TEST_F(FilterDialogTmux, EscapeCancels)
{
    Start();
    ASSERT_TRUE(WaitFor("system")) << Pane();
    m_tmux.sendKeys("Escape");
    ASSERT_TRUE(WaitFor("exit=0")) << Pane();
    EXPECT_NE(Pane().find("result=2 selected= names=0"), std::string::npos) << Pane();
    EXPECT_EQ(TerminalModes(), "0 0\n");
}

} // namespace
