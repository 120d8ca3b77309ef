// The trace document's text export on real files, and what the framework's
// New, Open and Save do to it.
#include "platform/user32/extensions.h"
#include "tests/doc/ExportHarness.h"

namespace {

using namespace export_test;

// The format these cases pin down: each non-empty cell is followed by a TAB and each row ends in
// CR LF. An empty cell leaves nothing behind, not even its TAB, so the cells after it move to the
// left.
TEST_F(ExportTest, RowsBecomeTabSeparatedLinesByteForByte)
{
    const std::string longCell(300, 'x');
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        std::string expected;
    } cases[] = {
        {"an empty list", {}, ""},
        {"a full row",
         {{"0", "cat", "812", "39", "__x64_sys_getpid", "10:4.7'  5"}},
         "0\tcat\t812\t39\t__x64_sys_getpid\t10:4.7'  5\t\r\n"},
        {"an empty function cell moves the time to the fifth place",
         {{"1", "cat", "812", "62", "", "10:4.7'  6"}},
         "1\tcat\t812\t62\t10:4.7'  6\t\r\n"},
        {"an all-empty row", {{"", "", "", "", "", ""}}, "\r\n"},
        {"a row with cells only past the first", {{"", "", "", "", "", "t"}}, "t\t\r\n"},
        {"a long cell gives its first 254 characters", {{longCell}}, std::string(254, 'x') + "\t\r\n"},
        {"rows in order", {{"a"}, {"b"}, {"c"}}, "a\t\r\nb\t\r\nc\t\r\n"},
    };
    for (const Case& c : cases) {
        // The cases share one document and one file name, so each save must replace what the last
        // one left. The long cell makes 254 + 1 + 2 = 257 bytes, and the case after it expects
        // just 12.
        List().DeleteAllItems();
        for (const auto& row : c.rows)
            AddRow(row);
        const std::string path = Path("rows.txt");
        ASSERT_TRUE(m_doc->DoSave(path.c_str())) << c.what;
        EXPECT_EQ(ReadBytes(path), c.expected) << c.what;
        EXPECT_EQ(List().GetItemCount(), static_cast<int>(c.rows.size())) << "saving never changes the list";
    }
    EXPECT_TRUE(zx::user32::TakeShownMessageBoxes().empty());
}

TEST_F(ExportTest, TheTitleIsAlwaysTraceAndTheDocumentNeverModified)
{
    EXPECT_STREQ(m_doc->GetTitle(), "trace") << "after New";
    const std::string path = Path("saved.txt");
    ASSERT_TRUE(m_doc->DoSave(path.c_str()));
    EXPECT_STREQ(m_doc->GetTitle(), "trace") << "after Save";
    EXPECT_STREQ(m_doc->GetPathName(), path.c_str());
    // A single-document template reuses its document, so Open returns the same pointer instead of
    // a new object.
    ASSERT_EQ(AfxGetApp()->OpenDocumentFile(path.c_str()), m_doc);
    EXPECT_STREQ(m_doc->GetTitle(), "trace") << "after Open";
    // The call has no effect on this document; the next line still reads the fixed title.
    m_doc->SetTitle("other");
    EXPECT_STREQ(m_doc->GetTitle(), "trace");
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_TRUE(m_doc->SaveModified()) << "nothing to ask";
}

TEST_F(ExportTest, NewAndOpenKeepTheRowsAndReadNothing)
{
    AddRow({"0", "cat"});
    AddRow({"1", "dog"});
    const std::string path = Path("other.txt");
    std::ofstream(path) << "5\tnot\tread\t\r\n";
    Command(ID_FILE_NEW);
    // The first initial update came from the open in SetUp, so New makes it two.
    EXPECT_EQ(View()->m_nInitialUpdates, 2) << "New repeats the initial update";
    EXPECT_TRUE(m_doc->GetPathName().IsEmpty());
    // Open takes over the path though it reads no rows; the Save at the end of the test relies on
    // that.
    ASSERT_EQ(AfxGetApp()->OpenDocumentFile(path.c_str()), m_doc);
    EXPECT_EQ(View()->m_nInitialUpdates, 3) << "so does Open";
    EXPECT_EQ(List().GetItemCount(), 2);
    EXPECT_STREQ(List().GetItemText(1, 1), "dog");
    EXPECT_EQ(ReadBytes(path), "5\tnot\tread\t\r\n") << "opening writes nothing either";

    // A later Save writes into the opened file without asking.
    Command(ID_FILE_SAVE);
    // The old content is gone, replaced by the two rows of the list. The four columns AddRow left
    // empty add nothing to the lines.
    EXPECT_EQ(ReadBytes(path), "0\tcat\t\r\n1\tdog\t\r\n");
}

TEST_F(ExportTest, AWriteThatFailsIsReportedNeverSuccess)
{
    AddRow({"0", "cat"});
    // /dev/full takes the open and refuses every write: the disk is full.
    EXPECT_FALSE(m_doc->DoSave("/dev/full"));
    // Taking the boxes here clears them, so the count after the second failed save covers that
    // save alone.
    auto boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't save the file \"/dev/full\": There is not enough space on the disk.");
    EXPECT_TRUE(m_doc->GetPathName().IsEmpty()) << "a failed save does not become the path";

    // The folder "gone" was never created, so this save fails when the file is opened, whereas the
    // one above fails on writing.
    const std::string vanished = Path("gone/trace.txt");
    EXPECT_FALSE(m_doc->DoSave(vanished.c_str()));
    boxes = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't save the file \"" + vanished + "\": The file cannot be found.");
}

} // namespace
