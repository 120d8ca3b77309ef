// The terminal backend in a real terminal: tmux runs a shell that records
// the terminal settings, runs the probe, and records them again. The test
// reads the pane as the user would see it.
#include <gtest/gtest.h>

#include "../support/TmuxSession.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TerminalTmuxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zavex_test::TmuxSession::Available())
            GTEST_SKIP() << "tmux is not installed";
        std::string pattern = (fs::temp_directory_path() / "zavex-tty-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }
    std::string Tmux(const std::string& arguments) { return m_tmux.run(arguments); }
    void Start(int columns = 80, int rows = 24, const std::string& mode = "")
    {
        std::string d = m_dir.string();
        std::string script = "stty -g > " + d + "/before; echo BEFORE-MARK; ZAVEX_DISPLAY=tty " ZAVEX_TTY_PROBE " " +
                             d + "/pid " + mode + "; echo exit=\\$?; stty -g > " + d +
                             "/after; echo AFTER-MARK; sleep 60";
        m_tmux.start(script, columns, rows);
    }
    std::string Pane() { return m_tmux.pane(); }
    bool WaitFor(const std::string& text) { return m_tmux.waitFor(text); }
    void ExpectTerminalAsFound(const std::string& exit)
    {
        ASSERT_TRUE(WaitFor("AFTER-MARK")) << Pane();
        std::string pane = Pane();
        EXPECT_NE(pane.find(exit), std::string::npos) << pane;
        EXPECT_EQ(pane.find("ZAVEX PROBE"), std::string::npos) << "the alternate screen is left";
        EXPECT_NE(pane.find("BEFORE-MARK"), std::string::npos) << "the shell's screen is back";
        EXPECT_EQ(ReadFile(m_dir / "before"), ReadFile(m_dir / "after")) << "terminal modes restored";
    }
    fs::path m_dir;
    zavex_test::TmuxSession m_tmux{"tty"};
};

TEST_F(TerminalTmuxTest, DrawsResizesAndRestoresTheTerminalOnNormalExit)
{
    Start();
    ASSERT_TRUE(WaitFor("ZAVEX PROBE 80x24")) << Pane();
    // A frame may reach the terminal before every window has painted.
    EXPECT_TRUE(WaitFor("a selected row that is far too long for its column")) << Pane();
    EXPECT_TRUE(WaitFor("[X]\n")) << Pane();
    std::string pane = Pane();
    // The frame's caption: the system box, the window text, the close box at the right edge.
    EXPECT_EQ(pane.substr(0, pane.find('\n')).find("[-] Probe"), 0u) << pane;
    Tmux("resize-window -t main -x 100 -y 30");
    ASSERT_TRUE(WaitFor("ZAVEX PROBE 100x30")) << Pane();
    Tmux("resize-window -t main -x 40 -y 10");
    ASSERT_TRUE(WaitFor("ZAVEX PROBE 40x10")) << Pane();
    EXPECT_TRUE(WaitFor("a selected row that is far too long f...")) << Pane();
    Tmux("send-keys -t main q");
    ExpectTerminalAsFound("exit=0");
}

TEST_F(TerminalTmuxTest, MessageBoxIsModalOnTheTerminalAndClosesWithEnter)
{
    Start();
    ASSERT_TRUE(WaitFor("ZAVEX PROBE 80x24")) << Pane();
    Tmux("send-keys -t main m");
    ASSERT_TRUE(WaitFor("Probe message")) << Pane();
    for (const char* part : {" ! ", "OK", "Zavex"})
        EXPECT_TRUE(WaitFor(part)) << part << "\n" << Pane();
    Tmux("send-keys -t main q"); // the box has the keyboard: this goes nowhere
    Tmux("send-keys -t main Enter");
    ASSERT_TRUE(WaitFor("box closed")) << Pane();
    Tmux("send-keys -t main q");
    ExpectTerminalAsFound("exit=0");
}

TEST_F(TerminalTmuxTest, AMessageBoxIsAsWideAsItsTextNeedsUpToTheScreen)
{
    struct {
        int columns, rows;
        const char* shown; // a line of the box as the pane shows it
    } const cases[] = {
        {100, 30, "Can't install driver Zavex : Access is denied. (errorcode = 5)"},
        {40, 10, "Access is denied. (errorcode ="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        Start(c.columns, c.rows);
        ASSERT_TRUE(WaitFor("ZAVEX PROBE " + std::to_string(c.columns) + "x" + std::to_string(c.rows))) << Pane();
        Tmux("send-keys -t main e");
        ASSERT_TRUE(WaitFor(c.shown)) << Pane();
        EXPECT_TRUE(WaitFor("OK")) << Pane();
        Tmux("send-keys -t main Enter");
        ASSERT_TRUE(WaitFor("box closed")) << Pane();
        Tmux("send-keys -t main q");
        ExpectTerminalAsFound("exit=0");
        m_tmux.stop();
    }
}

// Raw mode: the main window's accelerator and menu keys reach the program as
// keys with the modifiers GetKeyState reports, none as a signal or as flow
// control (the program would stop or freeze on those).
TEST_F(TerminalTmuxTest, TheMainWindowsKeysReachTheProgramWithTheirModifiers)
{
    Start();
    ASSERT_TRUE(WaitFor("ZAVEX PROBE 80x24")) << Pane();
    struct Case {
        const char* tmuxKey;
        const char* shown;
    } cases[] = {
        {"C-n", "key 4E ctrl"},   {"C-o", "key 4F ctrl"},  {"C-s", "key 53 ctrl"},   {"C-z", "key 5A ctrl"},
        {"C-x", "key 58 ctrl"},   {"C-c", "key 43 ctrl"},  {"C-v", "key 56 ctrl"},   {"M-BSpace", "key 08 alt"},
        {"S-DC", "key 2E shift"}, {"C-IC", "key 2D ctrl"}, {"S-IC", "key 2D shift"}, {"F6", "key 75"},
        {"S-F6", "key 75 shift"}, {"F10", "key 79"},       {"M-f", "key 46 alt"},
    };
    for (const Case& c : cases) {
        Tmux(std::string("send-keys -t main ") + c.tmuxKey);
        EXPECT_TRUE(WaitFor(std::string(c.shown) + "\n")) << c.tmuxKey << "\n" << Pane();
    }
    Tmux("send-keys -t main q");
    ExpectTerminalAsFound("exit=0");
}

TEST_F(TerminalTmuxTest, TheWindowTitleBecomesTheTerminalsTitleWithoutItsControlCharacters)
{
    Start();
    ASSERT_TRUE(WaitFor("ZAVEX PROBE 80x24")) << Pane();
    EXPECT_EQ(Tmux("display-message -p -t main '#{pane_title}'").rfind("Probe", 0), 0u) << "the first caption";
    Tmux("send-keys -t main t");
    std::string title;
    for (int i = 0; i < 100 && title.rfind("Zavex probe", 0) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        title = Tmux("display-message -p -t main '#{pane_title}'");
    }
    // A title sequence inside the caption would have made the title "injected".
    EXPECT_EQ(title.rfind("Zavex probe", 0), 0u) << title;
    Tmux("send-keys -t main q");
    ExpectTerminalAsFound("exit=0");
}

TEST_F(TerminalTmuxTest, RestoresTheTerminalAfterACrash)
{
    for (const char* key : {"a", "s"}) {
        SCOPED_TRACE(key);
        m_tmux.stop();
        Start();
        ASSERT_TRUE(WaitFor("ZAVEX PROBE 80x24")) << Pane();
        Tmux(std::string("send-keys -t main ") + key);
        ExpectTerminalAsFound(key[0] == 'a' ? "exit=134" : "exit=139");
    }
}

TEST_F(TerminalTmuxTest, TerminationSignalClosesTheProgramInOrder)
{
    Start();
    ASSERT_TRUE(WaitFor("ZAVEX PROBE 80x24")) << Pane();
    int pid = std::atoi(ReadFile(m_dir / "pid").c_str());
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    ExpectTerminalAsFound("exit=0");
}

TEST_F(TerminalTmuxTest, TerminationSignalAlsoEndsAnOpenMessageBox)
{
    Start();
    ASSERT_TRUE(WaitFor("ZAVEX PROBE 80x24")) << Pane();
    Tmux("send-keys -t main m");
    ASSERT_TRUE(WaitFor("Probe message")) << Pane();
    int pid = std::atoi(ReadFile(m_dir / "pid").c_str());
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    ExpectTerminalAsFound("exit=0");
}

// A second termination signal, while the first one's orderly close waits
// on a box, ends the program by the signal with the terminal put back.
TEST_F(TerminalTmuxTest, ASecondTerminationSignalEndsTheProgramWithTheTerminalRestored)
{
    Start(80, 24, "box-at-exit");
    ASSERT_TRUE(WaitFor("ZAVEX PROBE 80x24")) << Pane();
    const pid_t pid = std::atoi(ReadFile(m_dir / "pid").c_str());
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitFor("Probe failure")) << Pane();
    ::kill(pid, SIGTERM);
    ExpectTerminalAsFound("exit=143");
}

// Closing the terminal ends the program even when its shutdown has a box
// to show: nobody is left to answer it, so it must not wait for an answer.
TEST_F(TerminalTmuxTest, AHangUpNeverLeavesTheProgramWaitingOnABox)
{
    Start(80, 24, "box-at-exit");
    ASSERT_TRUE(WaitFor("ZAVEX PROBE 80x24")) << Pane();
    const pid_t pid = std::atoi(ReadFile(m_dir / "pid").c_str());
    ASSERT_GT(pid, 0);
    m_tmux.stop();
    bool gone = false;
    for (int i = 0; i < 1000 && !gone; ++i) {
        gone = ::kill(pid, 0) != 0;
        if (!gone)
            ::usleep(10000);
    }
    EXPECT_TRUE(gone) << "the program still waits after its terminal hung up";
    if (!gone)
        ::kill(pid, SIGKILL);
}

} // namespace
