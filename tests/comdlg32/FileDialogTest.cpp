// The save and open dialogs on the headless display, driven by keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/user32/extensions.h"
#include "tests/comdlg32/FileDialogScript.h"

namespace {

namespace fs = std::filesystem;
using namespace file_dialog_test;

// Pairs of a label and its pattern, each ended by a null. The literal's own terminator follows the
// last written null, and that double null ends the list.
const char kFilter[] = "txt files(*.txt)\0*.txt\0All Files (*.*)\0*.*\0";

// Gives each test a fresh temporary folder holding sub/, b.txt and c.log, so that exactly one file
// matches each of *.txt and *.log. Every Run overwrites m_script and m_error, so Screen and
// m_error speak of the latest Run only and have to be checked before the next one.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The result is dropped on purpose: tests that count message boxes must not see those of
        // an earlier test.
        zx::user32::TakeShownMessageBoxes();
        char pattern[] = "/tmp/zx-filedlg-XXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        fs::create_directories(m_folder / "sub");
        std::ofstream(m_folder / "b.txt") << "b";
        std::ofstream(m_folder / "c.log") << "c";
    }
    void TearDown() override
    {
        // With an error code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // Runs the dialog with the proposed name and the script; the chosen path
    // or "" for none.
    std::string Run(bool saving, std::string proposed, std::vector<Step> steps,
                    DWORD flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT)
    {
        // The buffer goes in as the proposal and comes back as the choice. std::string::copy adds
        // no terminator, so the zero fill and the limit of one less than the size provide it.
        char path[MAX_PATH] = {};
        proposed.copy(path, sizeof path - 1);
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = kFilter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = path;
        ofn.nMaxFile = MAX_PATH;
        ofn.lpstrInitialDir = m_folder.c_str();
        ofn.Flags = flags;
        ofn.lpstrDefExt = "txt";
        // A new Script also resets the step position, the tick counts and the screens of the
        // previous Run.
        m_script = Script{std::move(steps)};
        BOOL chosen = FALSE;
        // The call returns only once the dialog has closed. Until then the thread timer set by
        // WithScript runs the steps from inside the dialog's message loop.
        WithScript(m_script, [&] { chosen = saving ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn); });
        m_error = CommDlgExtendedError();
        // A cancel and a failure both give ""; m_error tells them apart.
        return chosen ? std::string(path) : std::string();
    }
    // Screens are taken before their step runs, so Screen(n) shows the effect of steps 0 to n-1,
    // and Screen(0) the dialog as it opened. What the last step did has no screen.
    std::string Screen(std::size_t step) const { return step < m_script.screens.size() ? m_script.screens[step] : ""; }

    fs::path m_folder;
    Script m_script;
    DWORD m_error = 0;
};

TEST_F(FileDialogTest, ANameTypedWithoutExtensionGetsTheDefaultOne)
{
    // The proposal is selected, so typing replaces it.
    EXPECT_EQ(Run(true, "trace.txt", {Typing("run1"), Pressing(VK_RETURN)}), (m_folder / "run1.txt").string());
    EXPECT_NE(Screen(0).find("trace.txt"), std::string::npos) << "the proposed name is shown\n" << Screen(0);
    EXPECT_NE(Screen(0).find("txt files(*.txt)"), std::string::npos) << Screen(0);
    // An empty proposal leaves the name field empty, so nothing needs replacing here.
    EXPECT_EQ(Run(true, "", {Typing("notes.log"), Pressing(VK_RETURN)}), (m_folder / "notes.log").string())
        << "a name with an extension keeps it";
}

TEST_F(FileDialogTest, TheProposalIsTakenAsItIs)
{
    EXPECT_EQ(Run(true, "trace.txt", {Pressing(VK_RETURN)}), (m_folder / "trace.txt").string());
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty()) << "nothing to replace, nothing asked";
}

TEST_F(FileDialogTest, CancelChoosesNothing)
{
    EXPECT_EQ(Run(true, "trace.txt", {Typing("x"), Pressing(VK_ESCAPE)}), "");
    EXPECT_EQ(m_error, 0u) << "a cancel is no failure";
}

TEST_F(FileDialogTest, ReplacingAFileAsksFirst)
{
    // Enter is the only key sent and the path still comes back: the question is recorded and
    // answered with yes without any step for it.
    EXPECT_EQ(Run(true, "b.txt", {Pressing(VK_RETURN)}), (m_folder / "b.txt").string());
    auto boxes = zx::user32::TakeShownMessageBoxes();
    // An assertion that ends the test, because boxes[0] is read next.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("b.txt\" already exists"), std::string::npos) << boxes[0];
}

TEST_F(FileDialogTest, FoldersComeFirstAndTheListWalksIntoThemAndUp)
{
    // Shift+Tab from the name field reaches the list: "../", "sub/", then b.txt (c.log is not a txt file).
    const std::string chosen = Run(true, "",
                                   {Pressing(VK_TAB, true), Pressing(VK_DOWN), Pressing(VK_DOWN), Pressing(VK_RETURN),
                                    Pressing(VK_TAB), Typing("inner"), Pressing(VK_RETURN)});
    // The first Down lands on "../", the second on "sub/", and Enter goes into it. The focus stays
    // in the list, hence the Tab before typing the name.
    EXPECT_EQ(chosen, (m_folder / "sub" / "inner.txt").string());
    // Taken after Shift+Tab but before the first Down, so it still lists the starting folder.
    const std::string listing = Screen(1);
    const auto up = listing.find("../"), sub = listing.find("sub/"), b = listing.find("b.txt");
    // These checks must come before the comparisons: npos is the largest value, so a missing later
    // entry would pass as coming last.
    ASSERT_NE(up, std::string::npos) << listing;
    ASSERT_NE(sub, std::string::npos) << listing;
    ASSERT_NE(b, std::string::npos) << listing;
    EXPECT_LT(up, sub);
    EXPECT_LT(sub, b);
    EXPECT_EQ(listing.find("c.log"), std::string::npos) << listing;

    // The folder part of the proposal opens the dialog in sub, so going up once leads back to
    // m_folder.
    EXPECT_EQ(Run(true, "sub/x.txt",
                  {Pressing(VK_TAB, true), Pressing(VK_HOME), Pressing(VK_RETURN), Pressing(VK_TAB), Typing("y"),
                   Pressing(VK_RETURN)}),
              (m_folder / "y.txt").string())
        << "\"..\" goes up";
}

TEST_F(FileDialogTest, TheFileTypeIsChosenInItsDropDownList)
{
    // Tab from the name field reaches the types; F4 drops them, Down and
    // Enter choose "All Files", which lists c.log; Escape in a dropped
    // list takes it away without closing the dialog.
    const std::string chosen = Run(false, "",
                                   {Pressing(VK_TAB), Pressing(VK_F4), Pressing(VK_DOWN), Pressing(VK_RETURN),
                                    Pressing(VK_F4), Pressing(VK_ESCAPE), Pressing(VK_TAB, true),
                                    Pressing(VK_TAB, true), Pressing(VK_END), Pressing(VK_RETURN)},
                                   OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    // Two Shift+Tabs lead from the types over the name field to the list. With all files shown,
    // End reaches c.log, the last row.
    EXPECT_EQ(chosen, (m_folder / "c.log").string());
    EXPECT_EQ(Screen(1).find("All Files (*.*)"), std::string::npos) << "closed, only the current type shows\n"
                                                                    << Screen(1);
    EXPECT_NE(Screen(2).find("All Files (*.*)"), std::string::npos) << "dropped, every type shows\n" << Screen(2);
    // Dropping the list alone changes no filter; the files are listed anew only after Enter has
    // chosen, as Screen(4) shows.
    EXPECT_EQ(Screen(2).find("c.log"), std::string::npos) << Screen(2);
    EXPECT_NE(Screen(4).find("c.log"), std::string::npos) << "the chosen type lists its files\n" << Screen(4);
    EXPECT_NE(Screen(6).find("All Files (*.*)"), std::string::npos) << "Escape kept the dialog\n" << Screen(6);

    // Closed, the arrows step through the types; a click drops the list and
    // a click on an item chooses it.
    constexpr int kTypes = 1136;
    // Down works here without F4, so the second type takes effect while the list stays closed.
    EXPECT_EQ(Run(false, "",
                  {Pressing(VK_TAB), Pressing(VK_DOWN), Pressing(VK_TAB, true), Pressing(VK_TAB, true),
                   Pressing(VK_END), Pressing(VK_RETURN)},
                  OFN_HIDEREADONLY | OFN_FILEMUSTEXIST),
              (m_folder / "c.log").string());
    // Row 0 is the closed field itself, row 1 the first type below it and row 2 the second.
    EXPECT_EQ(Run(false, "",
                  {Clicking(kTypes, 2, 0), Clicking(kTypes, 2, 2), Pressing(VK_TAB, true), Pressing(VK_TAB, true),
                   Pressing(VK_END), Pressing(VK_RETURN)},
                  OFN_HIDEREADONLY | OFN_FILEMUSTEXIST),
              (m_folder / "c.log").string())
        << "the second row under the field is the second type\n"
        << Screen(1);
}

TEST_F(FileDialogTest, ATypedPatternListsTheNamesThatMatch)
{
    // The first Enter applies the pattern and keeps the dialog open. Ctrl+A then selects the
    // pattern so that "kept" replaces it.
    const std::string chosen =
        Run(true, "",
            {Typing("*.log"), Pressing(VK_RETURN), Pressing('A', false, true), Typing("kept"), Pressing(VK_RETURN)});
    // The default extension is still txt, whatever pattern filters the list.
    EXPECT_EQ(chosen, (m_folder / "kept.txt").string()) << "the pattern itself is never a file name";
    EXPECT_NE(Screen(2).find("c.log"), std::string::npos) << Screen(2);
    EXPECT_EQ(Screen(2).find("b.txt"), std::string::npos) << Screen(2);
}

TEST_F(FileDialogTest, ChoosingAFileInTheListNamesIt)
{
    // c.log is filtered out, so End stops at b.txt, and Enter on a file closes the dialog with it.
    EXPECT_EQ(Run(false, "", {Pressing(VK_TAB, true), Pressing(VK_END), Pressing(VK_RETURN)},
                  OFN_HIDEREADONLY | OFN_FILEMUSTEXIST),
              (m_folder / "b.txt").string());
}

TEST_F(FileDialogTest, AClickInTheListPicksAnEntry)
{
    // Rows: "../", "sub/", "b.txt"; 1120 is the dialog's id of its entry list.
    constexpr int kEntries = 1120;
    EXPECT_EQ(Run(false, "", {Clicking(kEntries, 2, 2), Pressing(VK_RETURN)}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST),
              (m_folder / "b.txt").string());
    EXPECT_NE(Screen(1).find("File name:     b.txt"), std::string::npos) << "the click names the file\n" << Screen(1);
    // Row 1 is "sub/". The click only picks it; Enter goes in, and Tab moves on to the name field.
    EXPECT_EQ(Run(true, "",
                  {Clicking(kEntries, 1, 1), Pressing(VK_RETURN), Pressing(VK_TAB), Typing("m"), Pressing(VK_RETURN)}),
              (m_folder / "sub" / "m.txt").string())
        << "a clicked folder is entered with Enter";
}

TEST_F(FileDialogTest, OpenInsistsOnAnExistingFile)
{
    // The refusal leaves the dialog open, so Escape is needed to end it and the result is "".
    EXPECT_EQ(Run(false, "", {Typing("missing"), Pressing(VK_RETURN), Pressing(VK_ESCAPE)},
                  OFN_HIDEREADONLY | OFN_FILEMUSTEXIST),
              "");
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The message names missing.txt: the default extension is added before the file is looked for.
    EXPECT_NE(boxes[0].find("missing.txt\" does not exist"), std::string::npos) << boxes[0];
}

TEST_F(FileDialogTest, AFolderThatDoesNotExistIsRefused)
{
    // Run's default flags include OFN_PATHMUSTEXIST. The message names the folder, not the file x
    // in it.
    EXPECT_EQ(Run(true, "", {Typing("nowhere/x"), Pressing(VK_RETURN), Pressing(VK_ESCAPE)}), "");
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("nowhere\" does not exist"), std::string::npos) << boxes[0];
}

TEST_F(FileDialogTest, EditingKeysInTheNameField)
{
    // "ab|c" after Left; Backspace, Home, Delete: "c" ... then End and more.
    const std::string chosen = Run(true, "",
                                   {Typing("abc"), Pressing(VK_LEFT), Pressing(VK_BACK), Pressing(VK_HOME),
                                    Pressing(VK_DELETE), Pressing(VK_END), Typing("d"), Pressing(VK_RETURN)});
    EXPECT_EQ(chosen, (m_folder / "cd.txt").string());
    EXPECT_EQ(Run(true, "", {Typing("old"), Pressing('A', false, true), Typing("new"), Pressing(VK_RETURN)}),
              (m_folder / "new.txt").string())
        << "Ctrl+A selects all, typing replaces it";
    // Each Shift+Left takes in one more character: "cd" is selected, and one Backspace leaves
    // "ab".
    EXPECT_EQ(
        Run(true, "",
            {Typing("abcd"), Pressing(VK_LEFT, true), Pressing(VK_LEFT, true), Pressing(VK_BACK), Pressing(VK_RETURN)}),
        (m_folder / "ab.txt").string())
        << "Shift extends the selection, Backspace erases it";
    // Pasted characters arrive without key events. The line end and the Escape drop out of the
    // text, so "paste" and the typed "d" make "pasted".
    EXPECT_EQ(Run(true, "", {Pasting("pa\rste\x1b"), Typing("d"), Pressing(VK_RETURN)}),
              (m_folder / "pasted.txt").string())
        << "a pasted line end or Escape neither presses OK nor cancels";
}

TEST_F(FileDialogTest, APathTooLongForTheCallersBufferFails)
{
    // Run always passes MAX_PATH bytes, so this test fills its own structure. The folder's path
    // alone has 22 characters, far more than 8 bytes hold.
    char path[8] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrInitialDir = m_folder.c_str();
    Script script{{Typing("long"), Pressing(VK_RETURN)}};
    // Starts as TRUE so that only the call itself can make the check below pass.
    BOOL chosen = TRUE;
    WithScript(script, [&] { chosen = GetSaveFileNameA(&ofn); });
    EXPECT_FALSE(chosen);
    // Unlike a cancel, which leaves 0, a failure leaves its reason here.
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

} // namespace
