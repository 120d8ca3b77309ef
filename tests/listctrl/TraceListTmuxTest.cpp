// The trace list in a real terminal: tmux runs the demo program; the test
// reads the pane as the user sees it and scrolls with the keyboard.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

class TraceListTmux : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("tmux -V > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        m_socket = "zavex-listctrl-" + std::to_string(::getpid());
    }
    void TearDown() override
    {
        if (m_started)
            Tmux("kill-server");
    }
    std::string Tmux(const std::string& arguments)
    {
        return RunCommand("tmux -L " + m_socket + " -f /dev/null " + arguments + " 2>/dev/null");
    }
    void Start()
    {
        const std::string script = "ZAVEX_DISPLAY=tty " ZAVEX_TRACE_LIST_DEMO "; echo exit=\\$?; sleep 60";
        Tmux("new-session -d -s demo -x 80 -y 24 \"sh -c '" + script + "'\"");
        m_started = true;
    }
    std::string Pane() { return Tmux("capture-pane -p -t demo"); }
    bool WaitFor(const std::string& text)
    {
        for (int i = 0; i < 200; ++i) {
            if (Pane().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string m_socket;
    bool m_started = false;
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

    Tmux("send-keys -t demo End");
    ASSERT_TRUE(WaitFor("4999")) << Pane();
    EXPECT_EQ(Pane().find("\n2 "), std::string::npos) << Pane();

    Tmux("send-keys -t demo q");
    EXPECT_TRUE(WaitFor("exit=0")) << Pane();
}

} // namespace
