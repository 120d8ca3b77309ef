#pragma once
// The trace view in a frame on the headless display, its driver an
// in-process fake with exact events.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "FakeZavexDevice.h"
#include "app/CZavexGuiApp.h"
#include "platform/user32/extensions.h"
#include "trace/CZavexGuiView.h"
#include "tests/support/HeadlessDisplay.h"

namespace trace_test {

using zavex_test::PumpUntil;

// Records what the worker asks of the list, and can pretend to show a
// given number of rows per page.
class ProbeView : public CZavexGuiView {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == LVM_GETCOUNTPERPAGE && countPerPage >= 0)
            return countPerPage;
        if (message == LVM_ENSUREVISIBLE)
            ensureVisible.push_back({static_cast<int>(wParam), static_cast<int>(lParam)});
        if (message == LVM_INSERTITEMA && onInsert)
            onInsert(reinterpret_cast<const LVITEMA*>(lParam)->iItem);
        return CZavexGuiView::WindowProc(message, wParam, lParam);
    }
    // Runs on the user-interface thread as it serves each row's insertion.
    std::function<void(int row)> onInsert;
    int countPerPage = -1;
    std::vector<std::pair<int, int>> ensureVisible; // row, partial accepted
};

class Frame : public CWnd {
public:
    Frame() { CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 640, 384, nullptr, nullptr); }
    ~Frame() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

class TraceViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_device = std::make_shared<FakeZavexDevice>();
        m_device->serviceTable = {0x81000010, 0x81000020};
        zx::iomgr::RegisterInProcessDevice("ZAVEX", m_device);
        app().m_hDevice = CreateFileA("\\\\.\\ZAVEX", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(app().m_hDevice, INVALID_HANDLE_VALUE);
        CreateFrameAndView();
        zx::user32::TakeShownMessageBoxes();
    }

    // A new frame and view in place of the current ones (which must be gone).
    void CreateFrameAndView()
    {
        m_frame = std::make_unique<Frame>();
        m_view = new ProbeView; // deletes itself with its window
        ASSERT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 384), m_frame.get(), 1));
        m_view->OnInitialUpdate();
    }

    void TearDown() override
    {
        app().m_pMainWnd = nullptr;
        m_frame.reset(); // destroys the view, which stops any capture
        CloseHandle(app().m_hDevice);
        app().m_hDevice = nullptr;
        zx::iomgr::UnregisterInProcessDevice("ZAVEX");
    }

    static CZavexGuiApp& app() { return *static_cast<CZavexGuiApp*>(AfxGetApp()); }
    CListCtrl& list() { return m_view->GetListCtrl(); }
    int rows() { return list().GetItemCount(); }
    // n rows, the last one with all its cells: a row is inserted first and
    // its cells set by later messages.
    bool rowsComplete(int n) { return rows() == n && !cell(n - 1, 5).IsEmpty(); }
    CString cell(int row, int column) { return list().GetItemText(row, column); }

    void select(std::initializer_list<WORD> ids)
    {
        m_view->m_selectedPids.RemoveAll();
        for (WORD id : ids)
            m_view->m_selectedPids.Add(id);
    }

    std::shared_ptr<FakeZavexDevice> m_device;
    std::unique_ptr<Frame> m_frame;
    ProbeView* m_view = nullptr;
};

} // namespace trace_test
