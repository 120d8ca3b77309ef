#pragma once
// zavexgui in a real terminal (tmux), started from a driver folder with a
// private service database, driven by keys and mouse reports as a user
// drives it, read back from the pane.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/TmuxSession.h"

namespace zavex_test {

namespace fs = std::filesystem;

// The pane's column of the n-th occurrence of a glyph in a line (code
// points counted, as the terminal counts cells), or -1.
inline int ColumnOf(const std::string& line, const std::string& glyph)
{
    const size_t at = line.find(glyph);
    if (at == std::string::npos)
        return -1;
    int column = 0;
    for (size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80)
            ++column;
    return column;
}

inline std::string LineOf(const std::string& pane, int row)
{
    std::istringstream in(pane);
    std::string line;
    for (int i = 0; std::getline(in, line); ++i)
        if (i == row)
            return line;
    return {};
}

// The first row of the pane holding the text, or -1.
inline int RowOf(const std::string& pane, const std::string& text)
{
    std::istringstream in(pane);
    std::string line;
    for (int i = 0; std::getline(in, line); ++i)
        if (line.find(text) != std::string::npos)
            return i;
    return -1;
}

inline std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MainWindowTerminal : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TmuxSession::Available())
            GTEST_SKIP() << "tmux is not installed";
        std::string pattern = (fs::temp_directory_path() / "zavex-main-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        fs::create_directories(m_dir / "run");
        fs::permissions(m_dir / "run", fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override
    {
        m_tmux.stop();
        if (!m_dir.empty()) {
            // Whatever a failing test left in its private database goes too,
            // its daemon first: deleting an entry leaves a running one running.
            const std::string sc = "ZAVEX_RUNTIME_DIR=" + (m_dir / "run").string() + " " ZAVEX_TOOLS_DIR "/zavex-sc ";
            std::system((sc + "stop ZAVEX > /dev/null 2>&1; " + sc + "delete ZAVEX > /dev/null 2>&1").c_str());
            std::error_code ignored;
            fs::remove_all(m_dir, ignored);
        }
    }

    // A copy of the sim driver's folder, as a user would start Zavex from.
    fs::path SimFolder()
    {
        fs::path folder = m_dir / "driver";
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(ZAVEX_SIM_DRIVER_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
        return folder;
    }

    void Start(const fs::path& folder, int columns = 110, int rows = 30)
    {
        Launch(folder, columns, rows);
        ASSERT_TRUE(m_tmux.waitFor("Ready")) << m_tmux.pane();
    }
    // zavexgui started in the folder, without waiting for its main window.
    void Launch(const fs::path& folder, int columns = 110, int rows = 30)
    {
        m_tmux.start("cd " + folder.string() + " && ZAVEX_RUNTIME_DIR=" + (m_dir / "run").string() +
                         " ZAVEX_DISPLAY=tty " ZAVEX_TOOLS_DIR "/zavexgui; echo EXIT=\\$?; sleep 120",
                     columns, rows);
    }

    std::string Pane() const { return m_tmux.pane(); }
    bool WaitFor(const std::string& text) const { return m_tmux.waitFor(text); }
    bool WaitUntil(const std::function<bool(const std::string&)>& done, int tries = 200) const
    {
        for (int i = 0; i < tries; ++i) {
            if (done(Pane()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void Keys(const std::string& keys) const { m_tmux.sendKeys(keys); }
    // Alt and a letter reach a terminal program as Escape and the letter; on
    // a busy machine the two can come far enough apart to read as two keys,
    // so the menu is asked for again until it shows the entry.
    void OpenMenu(const std::string& altKey, const std::string& entry) const
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Keys(altKey);
            if (WaitUntil([&](const std::string& pane) { return pane.find(entry) != std::string::npos; }, 40))
                return;
            Keys("Escape");
        }
        ADD_FAILURE() << "the menu with " << entry << " did not open\n" << Pane();
    }
    void Click(int column, int row) const { m_tmux.clickCell(column, row); }
    // The pointer resting on a cell (a motion report without buttons).
    void Hover(int column, int row) const
    {
        const std::string at = std::to_string(column + 1) + ";" + std::to_string(row + 1);
        m_tmux.run("send-keys -t main -l \"$(printf '\\033[<35;" + at + "M')\"");
    }
    // The toolbar is the line with Save's glyph; its buttons are found by their glyphs.
    int ToolbarRow() const { return RowOf(Pane(), kSave); }
    int ButtonColumn(const std::string& glyph) const { return ColumnOf(LineOf(Pane(), ToolbarRow()), glyph); }
    void ClickButton(const std::string& glyph) const { Click(ButtonColumn(glyph), ToolbarRow()); }
    void HoverButton(const std::string& glyph) const { Hover(ButtonColumn(glyph), ToolbarRow()); }

    // Start, the first listed process ticked and confirmed.
    void CaptureTheFirstProcess() const
    {
        ClickButton(kStart);
        ASSERT_TRUE(WaitFor("Select processes to spy")) << Pane();
        // The list may fill after the dialog's title shows.
        ASSERT_TRUE(WaitFor("\xe2\x98\x90")) << Pane();
        const std::string dialog = Pane();
        const int firstRow = RowOf(dialog, "\xe2\x98\x90"); // ☐
        ASSERT_GE(firstRow, 0) << dialog;
        Click(ColumnOf(LineOf(dialog, firstRow), "\xe2\x98\x90"), firstRow);
        ASSERT_TRUE(WaitFor("\xe2\x98\x91")) << Pane(); // ☑
        Keys("Enter");
    }

    bool ServiceLeft() const
    {
        return std::system(("ZAVEX_RUNTIME_DIR=" + (m_dir / "run").string() +
                            " " ZAVEX_TOOLS_DIR "/zavex-sc query ZAVEX > /dev/null 2>&1")
                               .c_str()) == 0;
    }

    // Ends zavexgui as a termination signal does (it closes the main window
    // in order) and returns its exit status as the shell reports it.
    std::string Terminate(const char* signal = "TERM") const
    {
        const std::string shell = m_tmux.run("list-panes -t main -F '#{pane_pid}'");
        std::system(
            ("pkill -" + std::string(signal) + " -x zavexgui -P " + std::to_string(std::atoi(shell.c_str()))).c_str());
        if (!WaitFor("EXIT="))
            return "still running";
        const std::string pane = Pane();
        const size_t at = pane.find("EXIT=");
        return pane.substr(at, pane.find('\n', at) - at);
    }

    static constexpr const char* kSave = "\xe2\x96\xa3";   // ▣
    static constexpr const char* kStart = "\xe2\x96\xb6";  // ▶
    static constexpr const char* kStop = "\xe2\x96\xa0";   // ■
    static constexpr const char* kFilter = "\xe2\x96\xbd"; // ▽
    static constexpr const char* kClear = "\xe2\x9c\x95";  // ✕
    static constexpr const char* kAbout = "?";

    fs::path m_dir;
    TmuxSession m_tmux{"main-window"};
};

} // namespace zavex_test
