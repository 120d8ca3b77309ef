// The save dialog in a real terminal: tmux runs the demo in a folder of its
// own; text pasted from the terminal lands in the name field, a pasted line
// end presses nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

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

} // namespace
