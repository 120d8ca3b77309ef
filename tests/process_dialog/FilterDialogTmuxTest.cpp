// The process filter dialog in a real terminal: tmux runs the demo
// program; the test reads the pane as the user sees it, clicks the box of
// the "system" row with the mouse and confirms with Enter, or cancels with
// Escape, and finds the terminal given back afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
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

class FilterDialogTmux : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("tmux -V > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        m_socket = "zavex-dialog-" + std::to_string(::getpid());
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
        const std::string script = "ZAVEX_DISPLAY=tty " ZAVEX_FILTER_DIALOG_DEMO "; echo exit=\\$?; sleep 60";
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
    // A press and release of the left button on a cell (0-based), as the
    // terminal reports it in SGR form.
    void ClickCell(int column, int row)
    {
        const std::string at = std::to_string(column + 1) + ";" + std::to_string(row + 1);
        Tmux("send-keys -t demo -l \"$(printf '\\033[<0;" + at + "M')\"");
        Tmux("send-keys -t demo -l \"$(printf '\\033[<0;" + at + "m')\"");
    }
    // Alternate screen and mouse reporting, as tmux sees the pane.
    std::string TerminalModes() { return Tmux("display-message -p -t demo '#{alternate_on} #{mouse_any_flag}'"); }

    std::string m_socket;
    bool m_started = false;
};

TEST_F(FilterDialogTmux, AClickChecksTheSystemRowAndEnterHandsItBack)
{
    Start();
    ASSERT_TRUE(WaitFor("Select processes to spy")) << Pane();
    ASSERT_TRUE(WaitFor("system")) << Pane();
    const std::string pane = Pane();
    EXPECT_NE(pane.find("Image Name"), std::string::npos) << pane;
    EXPECT_NE(pane.find("[ OK ]"), std::string::npos) << pane;
    EXPECT_NE(pane.find("Refresh"), std::string::npos) << pane;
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
    Tmux("send-keys -t demo Enter");
    ASSERT_TRUE(WaitFor("exit=0")) << Pane();
    EXPECT_NE(Pane().find("result=1 selected=2, names="), std::string::npos) << Pane();
    EXPECT_EQ(Pane().find("Select processes to spy"), std::string::npos) << "the dialog's screen is gone\n" << Pane();
    EXPECT_EQ(TerminalModes(), "0 0\n") << "the terminal is given back";
}

TEST_F(FilterDialogTmux, EscapeCancels)
{
    Start();
    ASSERT_TRUE(WaitFor("system")) << Pane();
    Tmux("send-keys -t demo Escape");
    ASSERT_TRUE(WaitFor("exit=0")) << Pane();
    EXPECT_NE(Pane().find("result=2 selected= names=0"), std::string::npos) << Pane();
    EXPECT_EQ(TerminalModes(), "0 0\n");
}

} // namespace
