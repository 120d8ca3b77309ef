// Start-up through AfxWinMain with the framework's command line rules: no
// argument makes a new document, a file name opens that file, a file that
// can't be opened fails start-up (and shutdown still runs).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/user32/extensions.h"
#include "tests/afx/DocumentHarness.h"

namespace {

using namespace doc_test;
namespace fs = std::filesystem;

// Runs the whole program inside the test process and checks what start-up did with its arguments.
// RunProgram empties the event list, the message boxes and the recorded path, calls AfxWinMain,
// and the tests then read those same places. They are shared by every run, so the clearing has to
// come first. The first test skips start-up and feeds CCommandLineInfo directly.
int RunProgram(std::vector<std::string> arguments)
{
    // These pointers lead into the strings of the by-value parameter, which stay alive and in
    // place until AfxWinMain returns.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // The closing null is not counted: two arguments give an argc of 2 and three entries.
    argv.push_back(nullptr);
    Events().clear();
    zx::user32::TakeShownMessageBoxes();
    App().m_strOpenedPath.Empty();
    return AfxWinMain(static_cast<int>(arguments.size()), argv.data());
}

TEST(CommandLine, ParsesTheFirstFileNameAndIgnoresFlags)
{
    struct Case {
        std::vector<const char*> parameters; // after the program's name
        int command;
        const char* file;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, ""},
        {{"trace.txt"}, CCommandLineInfo::FileOpen, "trace.txt"},
        {{"/abs/trace.txt"}, CCommandLineInfo::FileOpen, "/abs/trace.txt"},
        {{"-x", "a.txt", "b.txt"}, CCommandLineInfo::FileOpen, "a.txt"},
        {{"-Embedding"}, CCommandLineInfo::FileNew, ""},
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        // ParseParam gets a flag without its dash, and is told which parameter is last. For "-x",
        // "a.txt", "b.txt" the calls are ("x", true, false), ("a.txt", false, false) and ("b.txt",
        // false, true), and the first file name stays.
        for (std::size_t i = 0; i < c.parameters.size(); ++i) {
            const bool flag = c.parameters[i][0] == '-';
            info.ParseParam(c.parameters[i] + (flag ? 1 : 0), flag, i + 1 == c.parameters.size());
        }
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_STREQ(info.m_strFileName, c.file);
    }
}

TEST(CommandLine, NoArgumentMakesANewDocumentAndTheRunEndsWithTheWindow)
{
    // The test application closes its main window once idle, so the call returns without outside
    // help.
    EXPECT_EQ(RunProgram({"zavexgui"}), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"init", "doc created", "initial update", "view deleted",
                                                  "doc deleted", "exit"}));
    EXPECT_TRUE(App().m_strOpenedPath.IsEmpty());
}

TEST(CommandLine, AFileNameOpensThatFileAsTheDocument)
{
    // mkdtemp writes the real name over the X's, so this must be a writable array.
    char folder[] = "/tmp/zx-cmdline-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/trace.txt";
    std::ofstream(path) << "old";
    EXPECT_EQ(RunProgram({"zavexgui", path}), 0);
    EXPECT_STREQ(App().m_strOpenedPath, path.c_str());
    // The load comes before the initial update, so the view first updates with the file already
    // read.
    EXPECT_EQ(Events(), (std::vector<std::string>{"init", "doc created", "doc loaded", "initial update", "view deleted",
                                                  "doc deleted", "exit"}));
    fs::remove_all(folder);
}

TEST(CommandLine, AfterTheEndOfOptionsAFileNameMayStartWithADash)
{
    char folder[] = "/tmp/zx-cmdline-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The names below are relative, so the folder becomes the current one. That holds for the
    // whole process and must be restored for later tests.
    const fs::path saved = fs::current_path();
    fs::current_path(folder);
    std::ofstream("-trace.txt") << "old";
    std::ofstream("--") << "old";
    struct Case {
        std::vector<std::string> arguments;
        // The first "--" ends the options and a second one is a file name; with nothing after it,
        // no file is opened.
        const char* opened;
    } cases[] = {
        {{"zavexgui", "--", "-trace.txt"}, "-trace.txt"},
        {{"zavexgui", "--", "--"}, "--"},
        {{"zavexgui", "--"}, ""},
        {{"zavexgui", "-x", "--", "-trace.txt"}, "-trace.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunProgram(c.arguments), 0) << c.arguments.back();
        // Only the end is compared, as the recorded path may have the folder in front. An empty
        // ending matches anything, so the next check tells "no file" apart.
        EXPECT_TRUE(std::string(App().m_strOpenedPath).ends_with(c.opened)) << c.arguments.back();
        EXPECT_EQ(std::string(App().m_strOpenedPath).empty(), *c.opened == '\0') << c.arguments.back();
    }
    fs::current_path(saved);
    fs::remove_all(folder);
}

TEST(CommandLine, AFileThatCantBeOpenedFailsStartUpAndShutdownStillRuns)
{
    const std::string missing = "/tmp/zx-cmdline-missing/trace.txt";
    RunProgram({"zavexgui", missing});
    // The view was created before the open failed, so it is deleted too, but it never got its
    // initial update.
    EXPECT_EQ(Events(), (std::vector<std::string>{"init", "doc created", "view deleted", "doc deleted", "exit"}))
        << "no run, but the exit";
    EXPECT_EQ(App().m_pMainWnd, nullptr);
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't open the file \"" + missing + "\": The file cannot be found.");
}

} // namespace
