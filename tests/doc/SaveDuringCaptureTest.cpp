// Saving while a capture of the sim driver streams rows into the trace
// view: the file holds exactly the rows the list held when writing began,
// each line well formed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CZavexGuiApp.h"
#include "capture/DriverService.h"
#include "doc/CZavexGuiDoc.h"
#include "res/resource.h"
#include "tests/comdlg32/FileDialogScript.h"
#include "trace/CZavexGuiView.h"
#include "tests/support/MessagePump.h"
#include "tests/support/SimDriverFolder.h"

namespace fs = std::filesystem;

// Start-up up to the driver: the test makes its own frame and view.
class CDriverOnlyApp : public CZavexGuiApp {
protected:
    BOOL InitMainWindow() override { return FALSE; }
};
CDriverOnlyApp theApp;

namespace {

// A capture under load can take a while to bring its rows.
constexpr int kRowsTimeoutMs = 20000;

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

class SaveDuringCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A steady stream: a hundred calls every millisecond.
        m_folder.create(ZAVEX_SIM_DRIVER_DIR, "zavex-save-capture", "call 39 x100\nsleep 1\n");
        m_root = m_folder.root();
    }
    void TearDown() override { m_folder.remove(); }
    zavex_test::SimDriverFolder m_folder;
    fs::path m_root;
};

// Each line one row in order, every text followed by a TAB; only the newest
// row may still be getting its cells. rows -1: at least a few thousand.
void ExpectWellFormedRows(const std::string& path, int rows)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<std::string> lines = Split(bytes.str(), "\r\n");
    ASSERT_EQ(lines.back(), "") << "the file ends with a line end";
    lines.pop_back();
    const int count = static_cast<int>(lines.size());
    if (rows >= 0) {
        ASSERT_EQ(count, rows);
    } else {
        ASSERT_GE(count, 3000);
    }
    for (int row = 0; row < count; ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row)];
        const std::vector<std::string> cells = Split(line, "\t");
        ASSERT_EQ(cells.back(), "") << line;
        if (row + 1 < count) {
            ASSERT_EQ(cells.size(), 7u) << row << ": " << line;
        }
        ASSERT_EQ(cells[0], std::to_string(row)) << line;
        if (cells.size() == 7u) {
            EXPECT_EQ(cells[1], "demo");
            EXPECT_EQ(cells[2], "1234");
            EXPECT_EQ(cells[3], "39");
            EXPECT_EQ(cells[4], "__x64_sys_getpid");
        }
    }
}

TEST_F(SaveDuringCapture, TheFileHoldsTheRowsOfTheMomentWritingBegan)
{
    ASSERT_FALSE(theApp.InitInstance()); // only the driver: the main window is not ours
    theApp.AddDocTemplate(new CSingleDocTemplate(IDR_MAIN, RUNTIME_CLASS(CZavexGuiDoc), RUNTIME_CLASS(CFrameWnd),
                                                 RUNTIME_CLASS(CZavexGuiView)));
    CDocument* doc = theApp.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    auto* frame = static_cast<CFrameWnd*>(theApp.m_pMainWnd);
    auto* view = static_cast<CZavexGuiView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ProcessNameMap names;
    names.SetAt(1234, "demo");
    view->m_processNames.ReplaceAll(std::move(names));
    view->m_selectedPids.Add(1234);
    view->OnTraceStart();
    CListCtrl& list = view->GetListCtrl();
    ASSERT_TRUE(zavex_test::PumpUntil([&] { return list.GetItemCount() >= 3000; }, kRowsTimeoutMs));

    // The first Save asks for a name, proposing trace.txt in the current folder;
    // rows keep coming while the dialog is open.
    file_dialog_test::Script ask{{file_dialog_test::Pressing(VK_RETURN)}};
    file_dialog_test::WithScript(ask, [&] { frame->SendMessage(WM_COMMAND, ID_FILE_SAVE); });
    ASSERT_FALSE(ask.screens.empty()) << "the first Save asks";
    const std::string path = (m_root / "driver" / "trace.txt").string();
    ASSERT_STREQ(doc->GetPathName(), path.c_str());
    ExpectWellFormedRows(path, -1);

    // The next Save writes at once: exactly the rows of that moment.
    const int held = list.GetItemCount(); // nothing changes the list between here and the save
    file_dialog_test::Script none{{}};
    file_dialog_test::WithScript(none, [&] { frame->SendMessage(WM_COMMAND, ID_FILE_SAVE); });
    EXPECT_EQ(none.dialogTicks, 0);
    EXPECT_TRUE(view->IsCaptureRunning()) << "saving does not stop the capture";
    ASSERT_TRUE(zavex_test::PumpUntil([&] { return list.GetItemCount() > held + 100; }, kRowsTimeoutMs))
        << "the capture goes on";
    view->OnTraceStop();
    ExpectWellFormedRows(path, held);
    frame->DestroyWindow();
    EXPECT_EQ(theApp.ExitInstance(), 0);
}

} // namespace
