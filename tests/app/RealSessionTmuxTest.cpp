// One whole session on the real driver, as a user has it: start Zavex from
// the real driver's folder, press Start (the dialog opens), tick a small
// workload whose calls are known, let it make them, Stop, Ctrl+S, save,
// quit through File > Exit. Needs root (the driver loads a BPF program).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "tests/app/MainWindowTerminal.h"

namespace {

namespace fs = std::filesystem;
using zavex_test::ColumnOf;
using zavex_test::LineOf;
using zavex_test::MainWindowTerminal;
using zavex_test::RowOf;

// Running, as opposed to gone or ended and waiting to be reaped (a zombie
// holds no files, so no BPF program either).
bool Running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// The processes running this build's real driver file. Other programs on
// the machine may load capture programs of their own at the same time, so
// what is ours is told by the daemon that holds it.
std::vector<pid_t> DaemonsOf(const fs::path& image)
{
    std::vector<pid_t> pids;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        std::error_code error;
        if (fs::equivalent(fs::read_symlink(entry.path() / "exe", error), image, error) && Running(std::stoi(name)))
            pids.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return pids;
}

// The daemon's capture runs: it holds a link of its program to a raw
// tracepoint (it attaches only once a list watches somebody).
bool CaptureAttached(pid_t daemon)
{
    std::error_code ignored;
    const fs::path fdinfo = fs::path("/proc") / std::to_string(daemon) / "fdinfo";
    for (const auto& entry : fs::directory_iterator(fdinfo, ignored)) {
        std::ifstream info(entry.path());
        const std::string text((std::istreambuf_iterator<char>(info)), std::istreambuf_iterator<char>());
        if (text.find("link_type:\traw_tracepoint") != std::string::npos)
            return true;
    }
    return false;
}

// BPF objects of ours pinned in the file system would outlive the daemon.
bool PinnedCaptureObjects()
{
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator("/sys/fs/bpf", ignored))
        if (entry.path().filename().string().find("zavex") != std::string::npos)
            return true;
    return false;
}

std::vector<std::vector<std::string>> ReadRows(const fs::path& path)
{
    std::vector<std::vector<std::string>> rows;
    const std::string text = zavex_test::ReadWholeFile(path);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            break;
        std::vector<std::string> cells;
        const std::string line = text.substr(start, end - start);
        size_t from = 0;
        for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            cells.push_back(line.substr(from, tab - from));
        rows.push_back(cells);
        start = end + 2;
    }
    return rows;
}

class RealSession : public MainWindowTerminal {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the real driver needs root";
        if (!fs::exists(fs::path(ZAVEX_TOOLS_DIR) / "ZAVEX.SYS"))
            GTEST_SKIP() << "the real driver is not built";
        MainWindowTerminal::SetUp();
    }
    void TearDown() override
    {
        if (m_workload > 0) {
            ::kill(m_workload, SIGTERM);
            ::waitpid(m_workload, nullptr, 0);
        }
        MainWindowTerminal::TearDown();
    }
    pid_t StartWorkload()
    {
        const fs::path pidFile = m_dir / "workload.pid";
        m_workload = ::fork();
        if (m_workload == 0) {
            ::execl(ZAVEX_WORKLOAD, ZAVEX_WORKLOAD, pidFile.c_str(), nullptr);
            ::_exit(127);
        }
        for (int i = 0; i < 200 && !fs::exists(pidFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return m_workload;
    }
    pid_t m_workload = 0;
};

TEST_F(RealSession, TheSavedFileHoldsExactlyTheWorkloadsCallsAndNothingIsLeftAfterExit)
{
    const fs::path image = fs::path(ZAVEX_TOOLS_DIR) / "ZAVEX.SYS";
    ASSERT_TRUE(DaemonsOf(image).empty()) << "another session of this build's real driver runs";
    const pid_t workload = StartWorkload();
    ASSERT_GT(workload, 0);
    const std::string pid = std::to_string(workload);

    Start(ZAVEX_TOOLS_DIR);
    ClickButton(kStart);
    ASSERT_TRUE(WaitFor("Select processes to spy")) << "Start with nothing picked opens the dialog\n" << Pane();
    // A typed letter selects the next process whose name starts with it and
    // shows it, once the list has the keyboard: a click on a name gives it.
    {
        const std::string pane = Pane();
        const int first = RowOf(pane, "system");
        ASSERT_GE(first, 0) << pane;
        Click(ColumnOf(LineOf(pane, first), "system") + 1, first);
    }
    // Other tests' workloads may be listed too: ours is the row with its pid.
    auto workloadShown = [&](const std::string& pane) {
        std::istringstream lines(pane);
        for (std::string line; std::getline(lines, line);)
            if (line.find("zavex_test_work") != std::string::npos && line.find(" " + pid + " ") != std::string::npos)
                return true;
        return false;
    };
    for (int i = 0; i < 40 && !workloadShown(Pane()); ++i) {
        Keys("z");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(WaitUntil(workloadShown)) << Pane();
    std::string dialog = Pane();
    int row = RowOf(dialog, "zavex_test_work");
    while (row >= 0 && LineOf(dialog, row).find(pid) == std::string::npos) {
        const std::string rest = dialog.substr(dialog.find('\n', dialog.find(LineOf(dialog, row))) + 1);
        const int next = RowOf(rest, "zavex_test_work");
        row = next < 0 ? -1 : row + 1 + next;
    }
    ASSERT_GE(row, 0) << dialog;
    Click(ColumnOf(LineOf(dialog, row), "\xe2\x98\x90"), row); // its box
    ASSERT_TRUE(WaitUntil([&](const std::string& pane) {
        return LineOf(pane, row).find("\xe2\x98\x91") != std::string::npos;
    })) << Pane();
    Keys("Enter");
    ASSERT_TRUE(WaitUntil([](const std::string& pane) { return pane.find("Select processes") == std::string::npos; }));

    const std::vector<pid_t> daemons = DaemonsOf(image);
    ASSERT_EQ(daemons.size(), 1u) << "the driver runs while capturing";
    // The workload's calls come once: not before the capture runs, which on
    // a loaded machine may be a while after the dialog closed.
    bool attached = false;
    for (int i = 0; i < 400 && !(attached = CaptureAttached(daemons.front())); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(attached) << "the capture never ran";
    ::kill(workload, SIGUSR1);
    ASSERT_TRUE(WaitFor("__x64_sys_sched_yield")) << Pane();
    std::this_thread::sleep_for(std::chrono::milliseconds(600)); // the last batch
    ClickButton(kStop);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    Keys("C-s");
    ASSERT_TRUE(WaitFor("File name:")) << Pane();
    const fs::path saved = m_dir / "session.txt";
    Keys("C-a");
    Keys("-l " + saved.string());
    Keys("Enter");
    ASSERT_TRUE(WaitUntil([&](const std::string&) { return fs::exists(saved) && fs::file_size(saved) > 0; })) << Pane();

    std::map<std::string, int> perFunction;
    for (const auto& cells : ReadRows(saved)) {
        ASSERT_GE(cells.size(), 5u);
        EXPECT_EQ(cells[1], "zavex_test_workload");
        EXPECT_EQ(cells[2], pid) << "only the ticked process is watched";
        ++perFunction[cells[4]];
    }
    EXPECT_EQ(perFunction["__x64_sys_getppid"], 50);
    EXPECT_EQ(perFunction["__x64_sys_sched_yield"], 30);

    OpenMenu("M-f", "Exit");
    Keys("x");
    ASSERT_TRUE(WaitFor("EXIT=0")) << Pane();
    EXPECT_FALSE(ServiceLeft());
    // The kernel frees a BPF program with the last process that holds it.
    EXPECT_TRUE(WaitUntil([&](const std::string&) { return DaemonsOf(image).empty(); })) << "the driver has ended";
    for (pid_t daemon : daemons)
        EXPECT_FALSE(Running(daemon)) << "no process holds our BPF program";
    EXPECT_FALSE(PinnedCaptureObjects());
}

} // namespace
