/*
 * Opens a document in a real frame for each test and puts its files in a temporary folder of their
 * own. SetUp goes through the application, which creates the frame and view; TearDown destroys the
 * frame and removes the folder. The accessors start at the application's main window, so they work
 * only while that frame exists. A test fills the list with AddRow, saves to a Path and compares
 * the result through ReadBytes.
 */
#pragma once
// The trace document in the framework's single-document template, with a
// plain list view of six columns standing in for the trace view, on the
// headless display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "doc/CZavexGuiDoc.h"
#include "platform/user32/extensions.h"
#include "res/resource.h"
#include "tests/support/HeadlessDisplay.h"

namespace export_test {

class CRowsView : public CListView {
    DECLARE_DYNCREATE(CRowsView)
public:
    void OnInitialUpdate() override
    {
        CListView::OnInitialUpdate();
        ++m_nInitialUpdates;
        // New and Open run the initial update again on the same view. A first column that already
        // has a width means the columns are there, and going on would insert six more.
        if (GetListCtrl().GetColumnWidth(0) > 0)
            return;
        const char* titles[] = {"#", "Image Name", "PID", "Call number", "Function", "Time"};
        for (int c = 0; c < 6; ++c)
            GetListCtrl().InsertColumn(c, titles[c], LVCFMT_LEFT, 60, c);
    }
    int m_nInitialUpdates = 0;
};

// A file that can't be opened gives an empty string, just as an empty file does.
inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taking the boxes also empties the record, so a test counts only its own.
        zx::user32::TakeShownMessageBoxes();
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/zx-export-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // The static runs its initializer once per process; adding a template in each SetUp would
        // leave the application with several.
        static CSingleDocTemplate* docTemplate = [] {
            auto* created = new CSingleDocTemplate(IDR_MAIN, RUNTIME_CLASS(CZavexGuiDoc), RUNTIME_CLASS(CFrameWnd),
                                                   RUNTIME_CLASS(CRowsView));
            AfxGetApp()->AddDocTemplate(created);
            return created;
        }();
        m_template = docTemplate;
        m_doc = AfxGetApp()->OpenDocumentFile(nullptr);
        ASSERT_NE(m_doc, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at a failed assertion, so there may be no window
        // yet.
        if (AfxGetApp()->m_pMainWnd != nullptr)
            AfxGetApp()->m_pMainWnd->DestroyWindow();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    CFrameWnd* Frame() { return static_cast<CFrameWnd*>(AfxGetApp()->m_pMainWnd); }
    CRowsView* View() { return static_cast<CRowsView*>(Frame()->GetActiveView()); }
    CListCtrl& List() { return View()->GetListCtrl(); }
    // Appends at the end of the list. Cells not given stay empty, and an empty vector still makes
    // a row.
    void AddRow(const std::vector<std::string>& cells)
    {
        const int row = List().InsertItem(List().GetItemCount(), cells.empty() ? "" : cells[0].c_str());
        for (std::size_t c = 1; c < cells.size(); ++c)
            List().SetItemText(row, static_cast<int>(c), cells[c].c_str());
    }
    std::string Path(const char* name) const { return (m_folder / name).string(); }
    void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, id); }

    std::filesystem::path m_folder;
    CSingleDocTemplate* m_template = nullptr; // the application owns it
    CDocument* m_doc = nullptr;
};

} // namespace export_test
