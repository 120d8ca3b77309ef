// The trace list in a real terminal: tmux runs the demo program; the test
// reads the pane as the user sees it and scrolls with the keyboard.
#include <gtest/gtest.h>

#include "../support/TmuxSession.h"

#include <string>

namespace {

// The pane's lines without the scroll bar's track (a shade at their end)
// and the blanks before it.
std::string WithoutTheBarsTrack(const std::string& pane)
{
    const std::string shade = "\u2591";
    std::string out, line;
    for (char c : pane) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.size() >= shade.size() && line.compare(line.size() - shade.size(), shade.size(), shade) == 0)
            line.erase(line.find_last_not_of(' ', line.size() - shade.size() - 1) + 1);
        out += line + '\n';
        line.clear();
    }
    return out + line;
}

class TraceListTmux : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zavex_test::TmuxSession::Available())
            GTEST_SKIP() << "tmux is not installed";
    }
    // Wide enough for the six columns' 570 pixels.
    void Start() { m_tmux.start("ZAVEX_DISPLAY=tty " ZAVEX_TRACE_LIST_DEMO "; echo exit=\\$?; sleep 60", 120, 24); }
    std::string Pane() { return m_tmux.pane(); }
    bool WaitFor(const std::string& text) { return m_tmux.waitFor(text); }

    zavex_test::TmuxSession m_tmux{"listctrl"};
};

// The lines as a user reads them, every column at its default width.
TEST_F(TraceListTmux, ShowsTheSixColumnsShortensLongTextsAndScrolls)
{
    Start();
    ASSERT_TRUE(WaitFor("Image Name")) << Pane();
    ASSERT_TRUE(WaitFor("__x64_sys_a_very_long_function_na...")) << Pane();
    const std::string pane = WithoutTheBarsTrack(Pane());
    const char* expected[] = {
        " #         Image Name          PID       Call number   Function                                Time           "
        "         \u25B2",
        "0          bash                24020     24            __x64_sys_sched_yield                   12:30:45'123",
        "1          bash                24020     24            __x64_sys_a_very_long_function_na...    12:30:45'123",
    };
    for (const char* line : expected)
        EXPECT_NE(pane.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << pane;
    EXPECT_NE(pane.find("\n2 "), std::string::npos) << pane;
    EXPECT_EQ(pane.find("4999"), std::string::npos) << pane;
    // A UTF-8 name cut between characters, its two wide ones taking two
    // cells each, and the next column where it is on every row.
    EXPECT_NE(
        pane.find(
            "\n3          sl\xC3\xA9-\xE6\x97\xA5\xE6\x9C\xAC-\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9...    24020     24 "),
        std::string::npos)
        << pane;

    m_tmux.sendKeys("End");
    ASSERT_TRUE(WaitFor("4999")) << Pane();
    EXPECT_EQ(Pane().find("\n2 "), std::string::npos) << Pane();

    m_tmux.sendKeys("q");
    EXPECT_TRUE(WaitFor("exit=0")) << Pane();
}

} // namespace
