// The trace list on the terminal for the tmux test: a CListViewEx with the
// trace's six columns at their widths and 5000 rows of the texts a capture
// shows (row 1 with a function name too long for its column, row 3 with a
// UTF-8 image name too long for its own), row 2 selected, filling the screen.
// The list handles the keys itself; q quits.
#include <string>

#include "listctrl/CListViewEx.h"

namespace {

void FillTraceList(CListCtrl& list)
{
    const char* titles[] = {"#", "Image Name", "PID", "Call number", "Function", "Time"};
    const int widths[] = {50, 100, 50, 70, 200, 100};
    for (int i = 0; i < 6; ++i)
        list.InsertColumn(i, titles[i], LVCFMT_LEFT, widths[i], i);
    for (int i = 0; i < 5000; ++i) {
        const std::string number = std::to_string(i);
        const int row = list.InsertItem(i, number.c_str());
        // "slé-日本-éééééééééééé": 21 cells, two of them wide characters.
        list.SetItemText(row, 1,
                         i == 3 ? "sl\xC3\xA9-\xE6\x97\xA5\xE6\x9C\xAC-\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                : "bash");
        list.SetItemText(row, 2, "24020");
        list.SetItemText(row, 3, "24");
        list.SetItemText(row, 4, i == 1 ? "__x64_sys_a_very_long_function_name_indeed" : "__x64_sys_sched_yield");
        list.SetItemText(row, 5, "12:30:45'123");
    }
    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

} // namespace

int main()
{
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    CWnd frame;
    frame.CreateEx(0, nullptr, "Zavex", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr);
    // The frame paints its background first; a parent painted after its
    // children covers them on this window system.
    UpdateWindow(frame.m_hWnd);
    auto* view = new CListViewEx; // deletes itself with its window
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | LVS_SHOWSELALWAYS, CRect(0, 0, cx, cy), &frame, 1);
    FillTraceList(view->GetListCtrl());
    view->SetFocus();

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_CHAR && msg.wParam == 'q')
            break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    frame.DestroyWindow();
    return 0;
}
