// The main window in a real terminal, with the sim driver: what a user
// sees and what the keys and the mouse do.
#include <algorithm>
#include <cctype>
#include <functional>

#include "tests/app/MainWindowTerminal.h"

namespace {

namespace fs = std::filesystem;
using zavex_test::LineOf;
using zavex_test::MainWindowTerminal;
using zavex_test::RowOf;

TEST_F(MainWindowTerminal, ShowsTheToolbarTheListAndReadyAndATerminationRemovesTheDriver)
{
    Start(SimFolder());
    const std::string pane = Pane();
    // ButtonColumn gives -1 for a glyph that is not on the toolbar line, and column 0 is a valid
    // place, hence at least 0.
    for (const char* glyph : {kSave, kStart, kStop, kFilter, kClear, kAbout})
        EXPECT_GE(ButtonColumn(glyph), 0) << glyph << "\n" << pane;
    EXPECT_LT(ButtonColumn(kSave), ButtonColumn(kStart));
    EXPECT_LT(ButtonColumn(kStart), ButtonColumn(kStop));
    EXPECT_LT(ButtonColumn(kFilter), ButtonColumn(kClear));
    EXPECT_LT(ButtonColumn(kClear), ButtonColumn(kAbout));
    const int header = RowOf(pane, "Image Name");
    ASSERT_GE(header, 0) << pane;
    for (const char* title : {"PID", "Call number", "Function", "Time"})
        EXPECT_NE(LineOf(pane, header).find(title), std::string::npos) << title;
    EXPECT_TRUE(ServiceLeft()) << "the driver runs while the window is open";

    // The text is what the shell printed after zavexgui ended. A process killed outright by
    // SIGTERM would be reported as 128 + 15, EXIT=143, so EXIT=0 means the window was closed in
    // order and the service can be checked at once.
    EXPECT_EQ(Terminate(), "EXIT=0");
    EXPECT_FALSE(ServiceLeft());
}

TEST_F(MainWindowTerminal, ThePointerOnStopShowsItsPromptAndThenItsTooltip)
{
    Start(SimFolder());
    const int below = ToolbarRow() + 1;
    HoverButton(kStop);
    ASSERT_TRUE(WaitFor("Stop spying")) << Pane();
    // The tip comes after a pause, on the line below the pointer.
    ASSERT_TRUE(WaitUntil([&](const std::string& pane) {
        // Searches that one line because the status prompt "Stop spying" contains "Stop " too and
        // would match anywhere in the pane before the tip has come.
        return LineOf(pane, below).find("Stop ") != std::string::npos;
    })) << Pane();
    HoverButton(kAbout);
    EXPECT_TRUE(WaitFor("Display program information, version number and copyright")) << Pane();
    EXPECT_TRUE(
        WaitUntil([&](const std::string& pane) { return LineOf(pane, below).find("About") != std::string::npos; }));
    Hover(40, 12);
    EXPECT_TRUE(WaitUntil([](const std::string& pane) { return pane.find("Stop spying") == std::string::npos; }));
    EXPECT_TRUE(WaitFor("Ready"));
}

TEST_F(MainWindowTerminal, TheEditAndPaneKeysDoNothingAndCtrlCDoesNotInterrupt)
{
    Start(SimFolder());
    const std::string before = Pane();
    // In tmux key names C is Ctrl, S is Shift, M is Alt, IC is Insert and DC is Delete. Had Ctrl+C
    // come through as an interrupt, zavexgui would have ended and the shell's EXIT= line would
    // have changed the pane.
    Keys("C-z C-x C-c C-v F6 S-F6 M-BSpace S-DC C-IC S-IC");
    // Nothing is expected to appear, so there is no text to wait for and a fixed pause has to do.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(Pane(), before) << "nothing changed on the screen";
    EXPECT_TRUE(ServiceLeft()) << "still running";
    EXPECT_EQ(Terminate(), "EXIT=0");
}

TEST_F(MainWindowTerminal, CtrlSSavesAndSavesAgainToTheSameFileWithoutAsking)
{
    const fs::path folder = SimFolder();
    Start(folder);
    Keys("C-s");
    ASSERT_TRUE(WaitFor("File name:")) << Pane();
    EXPECT_TRUE(WaitFor("trace.txt")) << "the name proposed";
    Keys("Enter");
    ASSERT_TRUE(WaitUntil([&](const std::string&) { return fs::exists(folder / "trace.txt"); })) << Pane();
    // The dialog has to be gone before the second save, or its leftover text would be taken for a
    // second dialog.
    ASSERT_TRUE(WaitUntil([](const std::string& pane) { return pane.find("File name:") == std::string::npos; }));

    // Save again: no dialog, the same file written anew (the empty list
    // makes it empty again).
    std::ofstream(folder / "trace.txt") << "left from before";
    Keys("C-s");
    // The 16 bytes written above were in the file before Ctrl+S was sent, as the temporary stream
    // closes at the end of its statement; a size of 0 therefore comes from the new save. file_size
    // throws for a missing file, which the wait for trace.txt has ruled out.
    EXPECT_TRUE(WaitUntil([&](const std::string&) { return fs::file_size(folder / "trace.txt") == 0; })) << Pane();
    EXPECT_EQ(Pane().find("File name:"), std::string::npos);
    EXPECT_EQ(Terminate(), "EXIT=0");
}

// The status line: the one that reads "Ready" (the pointer off the bars).
std::string StatusLine(const std::string& pane) { return LineOf(pane, RowOf(pane, "Ready")); }

// The highest row number at the start of a line, or -1.
int NewestRowNumber(const std::string& pane)
{
    int best = -1;
    std::istringstream in(pane);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            best = std::max(best, std::atoi(line.c_str()));
    return best;
}

// The cells of columns [left, right] of a line, counted as the terminal
// counts them (a code point a cell).
std::string CellsOf(const std::string& line, int left, int right)
{
    std::string cells;
    int column = -1;
    for (unsigned char byte : line) {
        if ((byte & 0xC0) != 0x80)
            ++column;
        if (column >= left && column <= right)
            cells += static_cast<char>(byte);
    }
    return cells;
}

// The box of rows [top, bottom] and columns [left, right] of a pane.
struct CellBox {
    int top, bottom, left, right;
    std::string of(const std::string& pane) const
    {
        std::string cells;
        for (int row = top; row <= bottom; ++row)
            cells += CellsOf(LineOf(pane, row), left, right) + "\n";
        return cells;
    }
};

// A window above the list stays as it was drawn while rows come in under
// it and beside it. A row that paints over it shows only until it paints
// again, so the pane is read as often as it can be, for a second and until
// rows have come in meanwhile (a loaded machine may be slow).
void ExpectKeptWhileRowsCome(const std::function<std::string()>& pane, const CellBox& box, const std::string& opened)
{
    const std::string drawn = box.of(opened);
    const int rowsBefore = NewestRowNumber(opened);
    std::string last = opened;
    const auto start = std::chrono::steady_clock::now();
    auto watched = [&] {
        const auto now = std::chrono::steady_clock::now();
        const bool rowsCame = NewestRowNumber(last) > rowsBefore;
        return (now - start >= std::chrono::seconds(1) && rowsCame) || now - start >= std::chrono::seconds(20);
    };
    while (!watched()) {
        last = pane();
        ASSERT_EQ(box.of(last), drawn) << last;
    }
    EXPECT_GT(NewestRowNumber(last), rowsBefore) << "rows came in meanwhile\n" << last;
}

// The View menu opened during a capture: neither the list nor the toolbar
// paints over any of its cells.
TEST_F(MainWindowTerminal, AMenuOpenDuringACaptureKeepsEveryCellWhileRowsComeUnderIt)
{
    Start(SimFolder());
    CaptureTheFirstProcess();
    ASSERT_TRUE(WaitFor("__x64_sys_read")) << Pane();
    OpenMenu("M-v", "Auto Scroll");
    ASSERT_TRUE(WaitFor("\xe2\x94\x98")) << Pane(); // its bottom-right corner
    const std::string opened = Pane();
    const int top = RowOf(opened, "\xe2\x94\x8c");    // ┌
    const int bottom = RowOf(opened, "\xe2\x94\x94"); // └
    ASSERT_GE(top, 0) << opened;
    ASSERT_GT(bottom, top) << opened;
    const CellBox menu{top, bottom, zavex_test::ColumnOf(LineOf(opened, top), "\xe2\x94\x8c"),
                       zavex_test::ColumnOf(LineOf(opened, top), "\xe2\x94\x90")}; // ┐
    ASSERT_NE(menu.of(opened).find("Auto Scroll"), std::string::npos) << opened;
    ExpectKeptWhileRowsCome([this] { return Pane(); }, menu, opened);
    Keys("Escape");
    EXPECT_EQ(Terminate(), "EXIT=0");
}

// The About box during a capture: the rows go on behind it, and none of
// them paints over it.
TEST_F(MainWindowTerminal, TheAboutBoxOpensDuringACaptureAndTheRowsKeepComingBehindIt)
{
    Start(SimFolder());
    CaptureTheFirstProcess();
    ASSERT_TRUE(WaitFor("__x64_sys_read")) << Pane();

    ClickButton(kAbout);
    ASSERT_TRUE(WaitFor("About Zavex")) << Pane();
    // The caption may show a frame before the box's labels do.
    ASSERT_TRUE(WaitFor("issue tracker")) << Pane();
    const std::string opened = Pane();
    const int top = RowOf(opened, "About Zavex");
    const int bottom = RowOf(opened, "issue tracker");
    ASSERT_GT(bottom, top) << opened;
    const CellBox box{top, bottom, zavex_test::ColumnOf(LineOf(opened, top), "About Zavex"),
                      zavex_test::ColumnOf(LineOf(opened, top), "[X]") + 2};
    ASSERT_NE(box.of(opened).find("Zavex GUI Version 1.0(beta)"), std::string::npos) << opened;
    ExpectKeptWhileRowsCome([this] { return Pane(); }, box, opened);
    Keys("Escape");
    EXPECT_TRUE(WaitUntil([](const std::string& pane) { return pane.find("About Zavex") == std::string::npos; }));
    EXPECT_EQ(Terminate(), "EXIT=0");
    EXPECT_FALSE(ServiceLeft());
}

// Chosen from the menu, the box opens as the menu's popup closes over the
// list: the column titles it uncovered come back behind the box and stay.
TEST_F(MainWindowTerminal, TheAboutBoxFromTheHelpMenuLeavesTheColumnTitlesInSight)
{
    Start(SimFolder());
    // Taken before the menu opens, so that the later checks look at the row where the titles
    // belong even while it is covered.
    const int header = RowOf(Pane(), "Image Name");
    ASSERT_GE(header, 0) << Pane();
    Keys("M-h");
    ASSERT_TRUE(WaitFor("About ZavexGui...")) << Pane();
    Keys("Enter");
    ASSERT_TRUE(WaitFor("Zavex GUI Version 1.0(beta)")) << Pane();
    EXPECT_TRUE(WaitUntil([&](const std::string& pane) {
        return LineOf(pane, header).find("Call number") != std::string::npos;
    })) << Pane();
    Keys("Enter");
    ASSERT_TRUE(WaitUntil([](const std::string& pane) { return pane.find("About Zavex") == std::string::npos; }));
    EXPECT_NE(LineOf(Pane(), header).find("Image Name"), std::string::npos) << Pane();
    EXPECT_EQ(Terminate(), "EXIT=0");
}

// The sim's small default workload loses nothing: the pane beside "Ready"
// stays empty while it runs and after Stop.
TEST_F(MainWindowTerminal, ACaptureThatKeepsUpLeavesTheLossPaneEmpty)
{
    const fs::path folder = SimFolder();
    Start(folder);
    CaptureTheFirstProcess();
    ASSERT_TRUE(WaitFor("__x64_sys_read")) << Pane();
    Hover(40, 12);
    ASSERT_TRUE(WaitFor("Ready")) << Pane();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(StatusLine(Pane()).find("lost"), std::string::npos) << Pane();
    ClickButton(kStop);
    // Moves the pointer off Stop, whose prompt would stand in Ready's place. StatusLine needs that
    // word: without it RowOf gives -1, LineOf an empty string, and the check for "lost" would pass
    // without looking at anything.
    Hover(40, 12);
    ASSERT_TRUE(WaitFor("Ready")) << Pane();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(StatusLine(Pane()).find("lost"), std::string::npos) << Pane();
    EXPECT_EQ(Terminate(), "EXIT=0");
}

// A workload far above what the reader takes is told beside "Ready" while it
// runs and once more after Stop.
TEST_F(MainWindowTerminal, AnOverloadedCaptureShowsItsLossesOnTheStatusLineAndOnceMoreAfterStop)
{
    const fs::path folder = SimFolder();
    // Goes into this test's own copy of the driver folder, replacing a script copied with it, and
    // must be there before Start launches the program.
    std::ofstream(folder / "zavex-sim.script", std::ios::trunc) << "call 3 x100000\ncall 3 x100000\nsleep 1\n";
    Start(folder);
    CaptureTheFirstProcess();
    Hover(40, 12);
    ASSERT_TRUE(WaitUntil([](const std::string& pane) {
        const std::string status = StatusLine(pane);
        // The notice after Stop contains "lost " as well: "capture lost 5" passes the first test,
        // so the second one keeps to the notice of a running capture.
        return status.find("lost ") != std::string::npos && status.find("capture lost") == std::string::npos;
    })) << Pane();
    ClickButton(kStop);
    Hover(40, 12);
    EXPECT_TRUE(WaitUntil([](const std::string& pane) {
        return StatusLine(pane).find("capture lost ") != std::string::npos;
    })) << Pane();
    EXPECT_EQ(Terminate(), "EXIT=0");
}

} // namespace

namespace {

TEST_F(MainWindowTerminal, FileExitQuitsAndTheCaptionStaysZavexAfterSaveNewAndOpen)
{
    const fs::path folder = SimFolder();
    Start(folder);
    // The top line must name Zavex and not the saved trace.txt, and the terminal's own title must
    // begin with Zavex: find returns 0 just for a match at the start.
    auto captionIsZavex = [this] {
        const std::string caption = LineOf(Pane(), 0);
        return caption.find("Zavex") != std::string::npos && caption.find("trace") == std::string::npos &&
               m_tmux.run("display -p -t main '#{pane_title}'").find("Zavex") == 0;
    };
    EXPECT_TRUE(captionIsZavex()) << Pane();
    Keys("C-s");
    ASSERT_TRUE(WaitFor("File name:")) << Pane();
    Keys("Enter");
    ASSERT_TRUE(WaitUntil([&](const std::string&) { return fs::exists(folder / "trace.txt"); }));
    EXPECT_TRUE(captionIsZavex()) << "after Save\n" << Pane();
    Keys("C-n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(captionIsZavex()) << "after New\n" << Pane();
    Keys("C-o");
    ASSERT_TRUE(WaitFor("File name:")) << Pane();
    // The -l makes tmux send the characters as they are and not look them up as key names.
    Keys("-l trace.txt");
    Keys("Enter");
    ASSERT_TRUE(WaitUntil([](const std::string& pane) { return pane.find("File name:") == std::string::npos; }))
        << Pane();
    EXPECT_TRUE(captionIsZavex()) << "after Open\n" << Pane();

    OpenMenu("M-f", "Exit");
    Keys("x");
    // Printed after the program has ended, so the service check that follows does not race with
    // its shutdown.
    ASSERT_TRUE(WaitFor("EXIT=0")) << Pane();
    EXPECT_FALSE(ServiceLeft());
}

TEST_F(MainWindowTerminal, WithTheToolbarHiddenOnlyAutoScrollStaysInReach)
{
    Start(SimFolder());
    Keys("M-v");
    ASSERT_TRUE(WaitFor("Auto Scroll")) << Pane();
    Keys("t");
    ASSERT_TRUE(WaitUntil([](const std::string& pane) { return pane.find(kStart) == std::string::npos; })) << Pane();
    // The menus offer no trace command; Auto Scroll is still there and flips.
    for (const char* menu : {"M-f", "M-e", "M-v", "M-h"}) {
        Keys(menu);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string pane = Pane();
        for (const char* command : {"Start", "Stop", "filter", "Clear"})
            EXPECT_EQ(pane.find(command), std::string::npos) << menu << " " << command << "\n" << pane;
        Keys("Escape");
        // Alt and a letter arrive as Escape and the letter, so an Escape sent right before the
        // next menu key could run together with it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Keys("M-v");
    ASSERT_TRUE(WaitFor("Auto Scroll")) << Pane();
    // Keeps the whole line with its mark, so the comparison below needs no knowledge of how a
    // check mark is drawn.
    const std::string checked = LineOf(Pane(), RowOf(Pane(), "Auto Scroll"));
    Keys("a");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Keys("M-v");
    ASSERT_TRUE(WaitFor("Auto Scroll")) << Pane();
    EXPECT_NE(LineOf(Pane(), RowOf(Pane(), "Auto Scroll")), checked) << "its check mark flipped";
    // The menu reopened for the comparison is still open, so this letter goes to its toolbar
    // entry.
    Keys("t");
    EXPECT_TRUE(WaitFor(kStart)) << "the toolbar back\n" << Pane();
    EXPECT_EQ(Terminate(), "EXIT=0");
}

TEST_F(MainWindowTerminal, TheEditEntriesAreGreyedAndChoosingThemDoesNothing)
{
    Start(SimFolder());
    Keys("M-e");
    ASSERT_TRUE(WaitFor("Undo")) << Pane();
    Keys("Enter");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(WaitFor("Undo")) << "a greyed entry is not chosen: the menu stays\n" << Pane();
    Keys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The first Escape closes the popup, the second leaves the menu bar.
    Keys("Escape");
    EXPECT_TRUE(WaitFor("Ready")) << Pane();
    EXPECT_EQ(Terminate(), "EXIT=0");
}

// A box that asks before the main window exists (symbols of exports only)
// waits for the user; a hang-up or termination meanwhile still closes Zavex
// in order, and its shutdown removes the driver.
TEST_F(MainWindowTerminal, ASignalWhileTheSymbolWarningWaitsBeforeTheWindowEndsInOrder)
{
    for (const char* signal : {"HUP", "TERM"}) {
        SCOPED_TRACE(signal);
        const fs::path folder = SimFolder();
        std::ifstream in(folder / "ntoskrnl.sym");
        std::string symbols, line;
        while (std::getline(in, line))
            symbols += (line.starts_with("kind ") ? "kind export" : line) + "\n";
        in.close();
        std::ofstream(folder / "ntoskrnl.sym", std::ios::trunc) << symbols;
        Launch(folder);
        ASSERT_TRUE(WaitFor("Warning")) << Pane();
        EXPECT_EQ(Terminate(signal), "EXIT=0") << Pane();
        EXPECT_FALSE(ServiceLeft());
        m_tmux.stop();
    }
}

// A short program's burst: the last of its 248 calls is in sight once the
// batch is in, without pressing End.
TEST_F(MainWindowTerminal, TheLastRowOfABurstIsInSight)
{
    const fs::path folder = SimFolder();
    std::ofstream(folder / "zavex-sim.script", std::ios::trunc) << "call 1 x247\ncall 60\nend\n";
    Start(folder);
    CaptureTheFirstProcess();
    ASSERT_TRUE(WaitFor("__x64_sys_write")) << Pane();
    EXPECT_TRUE(WaitFor("zavex_sim_near_entry")) << "the burst's last call\n" << Pane();
    const std::string pane = Pane();
    EXPECT_EQ(LineOf(pane, RowOf(pane, "zavex_sim_near_entry")).find("247 "), 0u) << pane;
    EXPECT_EQ(Terminate(), "EXIT=0");
}

// At 80 columns the status bar gives the prompts the whole line: the pane
// that tells a capture's losses takes no room while it is empty.
TEST_F(MainWindowTerminal, AtEightyColumnsThePromptsShowWhole)
{
    Start(SimFolder(), 80, 24);
    HoverButton(kAbout);
    EXPECT_TRUE(WaitFor("Display program information, version number and copyright")) << Pane();
    Hover(40, 12);
    ASSERT_TRUE(WaitFor("Ready")) << Pane();
    OpenMenu("M-f", "Exit");
    EXPECT_TRUE(WaitFor("Save the active document with a new name")) << Pane();
    Keys("Up");
    EXPECT_TRUE(WaitFor("Quit the application; prompts to save documents")) << Pane();
    // The first Escape closes the popup, the second leaves the menu bar.
    Keys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Keys("Escape");
    EXPECT_TRUE(WaitFor("Ready")) << Pane();
    EXPECT_EQ(Terminate(), "EXIT=0");
}

// At 80 columns the six columns are wider than the list: a horizontal bar
// along its bottom shows it, and its track and arrows scroll to the Time.
TEST_F(MainWindowTerminal, AtEightyColumnsAHorizontalBarScrollsToTheTimeColumn)
{
    Start(SimFolder(), 80, 24);
    const int barRow = 22; // above the status bar
    const auto barLine = [&] { return LineOf(Pane(), barRow); };
    EXPECT_EQ(barLine().rfind("\u25C4", 0), 0u) << Pane();
    EXPECT_NE(barLine().find("\u25BA"), std::string::npos) << Pane();
    EXPECT_EQ(LineOf(Pane(), 3).find("Time"), std::string::npos) << Pane();
    Click(77, barRow); // the track beside the right arrow: a page to the right
    EXPECT_TRUE(WaitUntil([](const std::string& pane) { return LineOf(pane, 3).find("Time") != std::string::npos; }))
        << Pane();
    const std::size_t time = LineOf(Pane(), 3).find("Time");
    Click(0, barRow); // the left arrow: a character back
    EXPECT_TRUE(WaitUntil([&](const std::string& pane) { return LineOf(pane, 3).find("Time") == time + 1; })) << Pane();
    EXPECT_EQ(Terminate(), "EXIT=0");
}

// Mouse reports in the terminal's SGR form, sent together so that they
// arrive as one burst: "M" a press or a motion, "m" a release.
std::string MouseReport(int button, int column, int row, char kind)
{
    return "\\033[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";" + std::to_string(row + 1) + kind;
}

TEST_F(MainWindowTerminal, TheMainWindowSizesByTheKeysMovesByItsCaptionAndADoubleClickFillsTheScreen)
{
    Start(SimFolder(), 110, 30);
    const auto captionAt = [](const std::string& pane, int column, int row) {
        return RowOf(pane, "[-] Zavex") == row && LineOf(pane, row).find("[-] Zavex") == static_cast<size_t>(column);
    };
    ASSERT_TRUE(captionAt(Pane(), 0, 0)) << Pane();
    const int ready = RowOf(Pane(), "Ready");
    // The system menu's Size: Down picks the bottom, each Up takes a row off.
    OpenMenu("M-Space", "Size");
    Keys("s Down Up Up Enter");
    ASSERT_TRUE(WaitUntil([&](const std::string& pane) { return RowOf(pane, "Ready") == ready - 2; })) << Pane();
    // Dragged by its caption ten columns right and two rows down.
    const auto mouse = [&](const std::string& reports) {
        m_tmux.run("send-keys -t main -l \"$(printf '" + reports + "')\"");
    };
    mouse(MouseReport(0, 40, 0, 'M') + MouseReport(32, 45, 1, 'M') + MouseReport(32, 50, 2, 'M') +
          MouseReport(0, 50, 2, 'm'));
    ASSERT_TRUE(WaitUntil([&](const std::string& pane) { return captionAt(pane, 10, 2); })) << Pane();
    EXPECT_EQ(LineOf(Pane(), 0), "") << "the screen it left is bare";
    EXPECT_TRUE(WaitUntil([&](const std::string& pane) { return RowOf(pane, "Ready") == ready; }))
        << "the status line went with it\n"
        << Pane();
    mouse(MouseReport(0, 50, 2, 'M') + MouseReport(0, 50, 2, 'm') + MouseReport(0, 50, 2, 'M') +
          MouseReport(0, 50, 2, 'm'));
    EXPECT_TRUE(WaitUntil([&](const std::string& pane) { return captionAt(pane, 0, 0); })) << Pane();
    EXPECT_EQ(Terminate(), "EXIT=0");
}

} // namespace

namespace {

TEST_F(MainWindowTerminal, TheOpenDialogShowsAndEditsUtf8NamesByCharacters)
{
    const fs::path folder = SimFolder();
    std::ofstream(folder / "caf\xC3\xA9.txt").put('\n');
    Start(folder);
    Keys("C-o");
    ASSERT_TRUE(WaitFor("File name:")) << Pane();
    ASSERT_TRUE(WaitFor("caf\xC3\xA9.txt")) << "listed as the user named it\n" << Pane();
    const std::string listed = Pane();
    EXPECT_EQ(zavex_test::ColumnOf(LineOf(listed, RowOf(listed, "caf\xC3\xA9.txt")), "caf"),
              zavex_test::ColumnOf(LineOf(listed, RowOf(listed, "../")), "../"));
    const int fieldRow = RowOf(listed, "File name:");
    const int okColumn = zavex_test::ColumnOf(LineOf(listed, fieldRow), "[ OK ]");

    // "日" is wide: two cells. Left and Backspace take it whole.
    Keys("-l 'n\xC3\xA9\xE6\x97\xA5x'");
    ASSERT_TRUE(WaitFor("n\xC3\xA9\xE6\x97\xA5x")) << Pane();
    Keys("Left BSpace");
    ASSERT_TRUE(WaitUntil([&](const std::string& pane) {
        const std::string field = LineOf(pane, fieldRow);
        return field.find("n\xC3\xA9x ") != std::string::npos;
    })) << Pane();
    EXPECT_EQ(zavex_test::ColumnOf(LineOf(Pane(), fieldRow), "[ OK ]"), okColumn) << Pane();
    Keys("Escape");
    ASSERT_TRUE(WaitUntil([](const std::string& pane) { return pane.find("File name:") == std::string::npos; }))
        << Pane();
}

} // namespace
