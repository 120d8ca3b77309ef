// The trace list in a real terminal: tmux runs the demo program; the test
// reads the pane as the user sees it and scrolls with the keyboard.
#include <gtest/gtest.h>

#include "../support/TmuxSession.h"

#include <string>

namespace {

class TraceListTmux : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zavex_test::TmuxSession::Available())
            GTEST_SKIP() << "tmux is not installed";
    }
    void Start() { m_tmux.start("ZAVEX_DISPLAY=tty " ZAVEX_TRACE_LIST_DEMO "; echo exit=\\$?; sleep 60"); }
    std::string Pane() { return m_tmux.pane(); }
    bool WaitFor(const std::string& text) { return m_tmux.waitFor(text); }

    zavex_test::TmuxSession m_tmux{"listctrl"};
};

TEST_F(TraceListTmux, ShowsTheSixColumnsShortensLongTextsAndScrolls)
{
    Start();
    ASSERT_TRUE(WaitFor("Image Name")) << Pane();
    ASSERT_TRUE(WaitFor("__x64_sys_a_very_lo...")) << Pane();
    const std::string pane = Pane();
    EXPECT_NE(pane.find("12:30:4..."), std::string::npos) << pane;
    EXPECT_NE(pane.find("\n2 "), std::string::npos) << pane;
    EXPECT_EQ(pane.find("4999"), std::string::npos) << pane;

    m_tmux.sendKeys("End");
    ASSERT_TRUE(WaitFor("4999")) << Pane();
    EXPECT_EQ(Pane().find("\n2 "), std::string::npos) << Pane();

    m_tmux.sendKeys("q");
    EXPECT_TRUE(WaitFor("exit=0")) << Pane();
}

} // namespace
