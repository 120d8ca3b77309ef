/*
 * Gives the list window tests a parent whose window procedure stores copies of the draw requests
 * and notifications it gets in one shared log, plus helpers that fill a list through messages.
 * Create the parent first: that registers the classes and empties the log. Then create the list,
 * insert its columns and append rows.
 */
#pragma once
// Test fixture pieces: the headless display, a parent window that records
// the draw requests and notifications of its list, and the trace's columns.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/comctl32/comctl32.h"
#include "tests/support/HeadlessDisplay.h"

namespace zx::test {

// Holds copies, because the sender's structures need not outlive the message. A recorded hDC is
// therefore not for drawing later.
struct ParentLog {
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<NMLISTVIEW> notifications;
};

// An inline function has one static log for the whole program, so all files that include this
// header see the same one.
inline ParentLog& TheParentLog()
{
    static ParentLog log;
    return log;
}

inline LRESULT CALLBACK RecordingParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM) {
        TheParentLog().draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        // Claims the row as drawn without painting anything, so the owner's area stays as the list
        // left it.
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Only the codes tested below are read as a full NMLISTVIEW. Other notifications may come
        // with a different structure, so just their header is kept and the remaining fields stay
        // 0.
        NMLISTVIEW nm{};
        nm.hdr = *header;
        if (header->code == LVN_ITEMCHANGED || header->code == LVN_COLUMNCLICK || header->code == NM_CLICK)
            nm = *reinterpret_cast<NMLISTVIEW*>(lParam);
        TheParentLog().notifications.push_back(nm);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline HWND CreateRecordingParent(int width, int height)
{
    // A class name can be registered once per process, and the static initialiser runs once
    // however many parents are created.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingParentProc;
        wc.lpszClassName = "ListTestParent";
        RegisterClassA(&wc);
        InitCommonControls();
        return true;
    }();
    (void)registered;
    TheParentLog() = {};
    return CreateWindowExA(0, "ListTestParent", "", WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, nullptr,
                           nullptr);
}

// The trace's six columns, as the trace view inserts them.
inline void InsertTraceColumns(HWND list)
{
    const char* titles[] = {"#", "Image Name", "PID", "Call number", "Function", "Time"};
    const int widths[] = {50, 100, 50, 70, 200, 100};
    for (int i = 0; i < 6; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = widths[i];
        column.pszText = const_cast<char*>(titles[i]);
        column.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
}

// Expects at least one cell. The sub-items use the index the insertion returned, not the row count
// sent with it, because a sorting list may place the row elsewhere.
inline int AppendRow(HWND list, const std::vector<std::string>& cells)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<char*>(cells[0].c_str());
    int index = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    for (size_t sub = 1; sub < cells.size(); ++sub) {
        LVITEMA cell{};
        cell.mask = LVIF_TEXT;
        cell.iItem = index;
        cell.iSubItem = static_cast<int>(sub);
        cell.pszText = const_cast<char*>(cells[sub].c_str());
        SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&cell));
    }
    return index;
}

} // namespace zx::test
