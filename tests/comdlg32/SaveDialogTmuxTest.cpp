// The save dialog in a real terminal: tmux runs the demo in a folder of its
// own; text pasted from the terminal lands in the name field, a pasted line
// end presses nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/TmuxSession.h"

namespace {

namespace fs = std::filesystem;

class SaveDialogTmux : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zavex_test::TmuxSession::Available())
            GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/zx-savedlg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!m_folder.empty())
            fs::remove_all(m_folder, ignored);
    }
    void Start()
    {
        m_tmux.start("cd " + m_folder.string() +
                     " && ZAVEX_DISPLAY=tty " ZAVEX_SAVE_DIALOG_DEMO "; echo exit=\\$?; sleep 60");
    }
    fs::path m_folder;
    zavex_test::TmuxSession m_tmux{"savedlg"};
};

TEST_F(SaveDialogTmux, PastedTextGoesIntoTheNameField)
{
    Start();
    ASSERT_TRUE(m_tmux.waitFor("trace.txt")) << m_tmux.pane();
    ASSERT_TRUE(m_tmux.waitFor("Files of type")) << m_tmux.pane();
    // The proposal is selected: the paste replaces it. Its line end is no Enter.
    m_tmux.run("set-buffer -b zx 'pas\nted'");
    m_tmux.run("paste-buffer -p -b zx -t main");
    ASSERT_TRUE(m_tmux.waitFor("pasted")) << m_tmux.pane();
    EXPECT_NE(m_tmux.pane().find("Save As"), std::string::npos) << "the dialog is still open\n" << m_tmux.pane();
    m_tmux.sendKeys("Enter");
    ASSERT_TRUE(m_tmux.waitFor("exit=0")) << m_tmux.pane();
    EXPECT_NE(m_tmux.pane().find("chosen=" + (m_folder / "pasted.txt").string()), std::string::npos) << m_tmux.pane();
}

// Where a text first shows on the pane: its column and row, -1 when not.
std::pair<int, int> CellOf(const std::string& pane, const std::string& text)
{
    std::istringstream lines(pane);
    std::string line;
    for (int row = 0; std::getline(lines, line); ++row)
        if (const auto column = line.find(text); column != std::string::npos)
            return {static_cast<int>(column), row};
    return {-1, -1};
}

TEST_F(SaveDialogTmux, TheFileTypeIsChosenFromItsDropDownListByKeysOrMouse)
{
    std::ofstream(m_folder / "kept.txt") << "t";
    std::ofstream(m_folder / "run.log") << "l";
    Start();
    ASSERT_TRUE(m_tmux.waitFor("kept.txt")) << m_tmux.pane();
    EXPECT_EQ(m_tmux.pane().find("run.log"), std::string::npos) << "txt files first\n" << m_tmux.pane();
    EXPECT_EQ(m_tmux.pane().find("All Files"), std::string::npos) << "the list of types is closed\n" << m_tmux.pane();

    // Keys: Tab to the types, F4 drops them, Down and Enter choose.
    m_tmux.sendKeys("Tab F4");
    ASSERT_TRUE(m_tmux.waitFor("All Files (*.*)")) << m_tmux.pane();
    m_tmux.sendKeys("Down Enter");
    ASSERT_TRUE(m_tmux.waitFor("run.log")) << m_tmux.pane();
    EXPECT_NE(m_tmux.pane().find("Save As"), std::string::npos) << "Enter chose, it did not save\n" << m_tmux.pane();

    // Mouse: a click on the field drops the list, a click on an item chooses it.
    const auto [column, row] = CellOf(m_tmux.pane(), "All Files (*.*)");
    ASSERT_GE(row, 0) << m_tmux.pane();
    m_tmux.clickCell(column + 2, row);
    ASSERT_TRUE(m_tmux.waitFor("txt files(*.txt)")) << m_tmux.pane();
    const auto [itemColumn, itemRow] = CellOf(m_tmux.pane(), "txt files(*.txt)");
    ASSERT_GT(itemRow, row) << "the items show under the field\n" << m_tmux.pane();
    m_tmux.clickCell(itemColumn + 2, itemRow);
    // The list is filled again for the new type: seen whole once run.log has
    // gone and kept.txt is back (a screen read in between may show neither).
    bool refilled = false;
    for (int i = 0; i < 200 && !refilled; ++i) {
        const std::string pane = m_tmux.pane();
        refilled = pane.find("run.log") == std::string::npos && pane.find("kept.txt") != std::string::npos;
        if (!refilled)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(refilled) << "txt files again\n" << m_tmux.pane();

    m_tmux.sendKeys("Escape");
    ASSERT_TRUE(m_tmux.waitFor("exit=0")) << m_tmux.pane();
    EXPECT_NE(m_tmux.pane().find("cancelled error=0"), std::string::npos) << m_tmux.pane();
}

} // namespace
