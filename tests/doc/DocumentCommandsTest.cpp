// Save, Save As and Open through the framework's commands, with the file
// dialog driven by keys on the headless display.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/user32/extensions.h"
#include "tests/comdlg32/FileDialogScript.h"
#include "tests/doc/ExportHarness.h"

namespace {

namespace fs = std::filesystem;
using namespace export_test;
using namespace file_dialog_test;

// Checks what the save and open commands leave behind: the bytes on disk, the document's path and
// title, the list rows and the message boxes shown. Each test starts with one row in the list and
// the test folder as current directory, so a bare name such as "run" typed into the dialog lands
// there. Run() sends a command while a script of key presses answers the dialog, then hands the
// script back with the screens it recorded.
class DocumentCommandsTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        m_saved = fs::current_path();
        fs::current_path(m_folder);
        AddRow({"0", "cat", "812", "39", "__x64_sys_getpid", "10:4.7'  5"});
    }
    void TearDown() override
    {
        // The current directory belongs to the whole process, so it goes back before the base
        // class tears down and before another test runs.
        fs::current_path(m_saved);
        ExportTest::TearDown();
    }
    // Sends the command with the script driving any dialog it opens.
    Script Run(UINT command, std::vector<Step> steps)
    {
        Script script{std::move(steps)};
        WithScript(script, [&] { Command(command); });
        return script;
    }
    fs::path m_saved;
};

// The saved form of the row from SetUp: a tab after every field, the last one included, then CR
// LF. A row of one field, "1", becomes "1\t\r\n".
const char kRow[] = "0\tcat\t812\t39\t__x64_sys_getpid\t10:4.7'  5\t\r\n";

TEST_F(DocumentCommandsTest, TheFirstSaveAsksProposingTraceTxtAndTheNextOneDoesNot)
{
    Script first = Run(ID_FILE_SAVE, {Pressing(VK_RETURN)});
    ASSERT_FALSE(first.screens.empty()) << "a new document has no path: Save asks";
    EXPECT_NE(first.screens[0].find("File name:     trace.txt"), std::string::npos) << first.screens[0];
    const fs::path trace = m_folder / "trace.txt";
    EXPECT_EQ(ReadBytes(trace), kRow);
    EXPECT_STREQ(m_doc->GetPathName(), trace.c_str());
    EXPECT_STREQ(m_doc->GetTitle(), "trace");

    AddRow({"1"});
    Script second = Run(ID_FILE_SAVE, {});
    EXPECT_EQ(second.dialogTicks, 0) << "the second Save writes without asking";
    // The old row appears once, so the second Save rewrote the file; appending would have left it
    // there twice.
    EXPECT_EQ(ReadBytes(trace), std::string(kRow) + "1\t\r\n");
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
}

TEST_F(DocumentCommandsTest, SaveAsAddsTheExtensionAndAsksAgainProposingTheFile)
{
    Run(ID_FILE_SAVE_AS, {Typing("run"), Pressing(VK_RETURN)});
    const fs::path run = m_folder / "run.txt";
    EXPECT_EQ(ReadBytes(run), kRow);
    EXPECT_STREQ(m_doc->GetPathName(), run.c_str());

    Script again = Run(ID_FILE_SAVE_AS, {Pressing(VK_RETURN)});
    ASSERT_FALSE(again.screens.empty()) << "Save As always asks";
    EXPECT_NE(again.screens[0].find("File name:     run.txt"), std::string::npos) << again.screens[0];
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "replacing asks first";
    EXPECT_NE(boxes[0].find("run.txt\" already exists"), std::string::npos) << boxes[0];
}

TEST_F(DocumentCommandsTest, CancelWritesNothing)
{
    Run(ID_FILE_SAVE_AS, {Typing("never"), Pressing(VK_ESCAPE)});
    EXPECT_FALSE(fs::exists(m_folder / "never.txt"));
    EXPECT_FALSE(fs::exists(m_folder / "trace.txt"));
    EXPECT_TRUE(m_doc->GetPathName().IsEmpty());
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
}

TEST_F(DocumentCommandsTest, AFolderThatCantBeWrittenGivesTheMessageAndNoFile)
{
    // Nothing can be created in /proc, not even by root.
    Run(ID_FILE_SAVE_AS, {Typing("/proc/zx-trace"), Pressing(VK_RETURN)});
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 matches only at the start, which leaves the system's reason after the
    // colon open.
    EXPECT_EQ(boxes[0].rfind("Can't save the file \"/proc/zx-trace.txt\": ", 0), 0u) << boxes[0];
    EXPECT_FALSE(fs::exists("/proc/zx-trace.txt"));
    EXPECT_TRUE(m_doc->GetPathName().IsEmpty());
}

TEST_F(DocumentCommandsTest, AWriteThatFailsPartWayRemovesThePartlyWrittenFile)
{
    // Files of this process may not grow past 16 bytes: the row is longer.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit drops, so it can be raised again without privileges. The row takes 43
    // bytes, so the write breaks off inside its fifth field. With SIGXFSZ ignored, that write
    // fails with an error instead of ending the process.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Run(ID_FILE_SAVE_AS, {Typing("big"), Pressing(VK_RETURN)});
    // Restored before any check, since the limit would hit every file this process writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't save the file \"" + (m_folder / "big.txt").string() +
                            "\": The file would be larger than this system allows.");
    EXPECT_FALSE(fs::exists(m_folder / "big.txt")) << "the partial file is removed";
    EXPECT_TRUE(m_doc->GetPathName().IsEmpty());
}

TEST_F(DocumentCommandsTest, OpenThroughTheDialogTakesTheFileAndKeepsTheRows)
{
    std::ofstream(m_folder / "old.txt") << "kept\r\n";
    // The refused name leaves the dialog open; the 'A' press makes "old" replace "missing" instead
    // of being added to it.
    Run(ID_FILE_OPEN,
        {Typing("missing"), Pressing(VK_RETURN), Pressing('A', false, true), Typing("old"), Pressing(VK_RETURN)});
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "a missing file is refused by the dialog";
    EXPECT_NE(boxes[0].find("missing.txt\" does not exist"), std::string::npos) << boxes[0];
    EXPECT_STREQ(m_doc->GetPathName(), (m_folder / "old.txt").c_str());
    // Opening takes over only the path: the row from SetUp is still listed and the file's text is
    // not read into it.
    EXPECT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(ReadBytes(m_folder / "old.txt"), "kept\r\n");
    // No steps are needed, because Open has already given the document a path.
    Run(ID_FILE_SAVE, {});
    EXPECT_EQ(ReadBytes(m_folder / "old.txt"), kRow) << "Save writes into the opened file";
}

// Root may write anything, so only the file itself can say it is read-only:
// Save then asks for a name instead of emptying the file.
TEST_F(DocumentCommandsTest, SaveToAReadOnlyFileAsksForANameAndLeavesTheFile)
{
    const fs::path kept = m_folder / "kept.txt";
    std::ofstream(kept) << "precious\r\n";
    fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    m_doc->SetPathName(kept.c_str());
    Script save = Run(ID_FILE_SAVE, {Pressing(VK_ESCAPE)});
    EXPECT_FALSE(save.screens.empty()) << "Save wrote a read-only file without asking";
    EXPECT_EQ(ReadBytes(kept), "precious\r\n");
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
}

// Replacing a file through Save As never empties a read-only file (root
// included) and never writes into a pipe, where the rows would be lost or
// the save would wait for a reader: each is refused with the file's name.
TEST_F(DocumentCommandsTest, SaveAsOntoAReadOnlyFileOrAPipeIsRefusedAndLeavesIt)
{
    const fs::path kept = m_folder / "kept.txt";
    std::ofstream(kept) << "precious\r\n";
    fs::permissions(kept, fs::perms::owner_read, fs::perm_options::replace);
    const fs::path pipe = m_folder / "pipe.txt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        fs::path file;
        const char* reason;
    } cases[] = {
        {kept, "Access was denied."},
        {pipe, "This is not a regular file: a pipe, socket or device can't be used here."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        Run(ID_FILE_SAVE_AS, {Typing(c.file.string()), Pressing(VK_RETURN)});
        auto boxes = zx::user32::TakeShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 2u) << "the question to replace it, then the refusal";
        EXPECT_EQ(boxes[1], "Can't save the file \"" + c.file.string() + "\": " + c.reason);
        EXPECT_TRUE(m_doc->GetPathName().IsEmpty());
    }
    EXPECT_EQ(ReadBytes(kept), "precious\r\n");
    EXPECT_TRUE(fs::is_fifo(pipe)) << "the refused pipe was removed";
}

} // namespace
