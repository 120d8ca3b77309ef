#pragma once
// The "SysListView32" window: a ListModel shown in report view below a
// header control of its own (a child window, LVM_GETHEADER), a vertical
// scroll bar, keyboard and mouse selection, owner-drawn rows, and the LVM_
// messages. One object per window, living on the window's thread.
#include <memory>
#include <vector>

#include "platform/comctl32/HeaderGeometry.h"
#include "platform/comctl32/ListGeometry.h"
#include "platform/comctl32/ListModel.h"

namespace zx::comctl32 {

class ListView {
public:
    explicit ListView(HWND hwnd);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Style() const;
    bool OwnerDrawn() const { return (Style() & LVS_OWNERDRAWFIXED) != 0; }
    ListLayout Layout() const;
    void RebuildWidths();

    // The header: made with the list, laid out along its top, its items
    // kept in step with the columns.
    void CreateHeader();
    void LayoutHeader();
    HDITEMA HeaderItemOf(int column) const;
    void SyncHeaderItem(int column);
    LRESULT OnHeaderNotify(const NMHEADERA& nm);
    void ResizeColumn(int index, int width);
    bool PassToHeader(UINT message, WPARAM keys, POINT point);
    void SetTopIndex(int top);
    void SetScrollX(int x);

    // Window messages
    void OnCreate();
    void OnSize(int width, int height);
    void EraseBackground(HDC dc);
    void SetRedraw(bool redraw);
    void OnFocusChange(bool focused);
    void OnMouseWheel(int delta, bool sideways);
    LRESULT SetColour(COLORREF& colour, COLORREF value, bool erase);

    // LVM_ messages
    LRESULT InsertItem(const LVITEMA* item);
    LRESULT SetItem(const LVITEMA* item);
    LRESULT GetItem(LVITEMA* item) const;
    LRESULT GetItemText(int index, LVITEMA* item) const;
    LRESULT SetItemText(int index, const LVITEMA* item);
    LRESULT GetItemState(int index, UINT mask) const;
    LRESULT SetItemState(int index, const LVITEMA* item);
    LRESULT DeleteItem(int index);
    LRESULT DeleteAllItems();
    LRESULT InsertColumn(int index, const LVCOLUMNA* column);
    LRESULT DeleteColumn(int index);
    LRESULT GetColumnWidth(int index) const;
    LRESULT SetColumn(int index, const LVCOLUMNA* column);
    LRESULT GetColumn(int index, LVCOLUMNA* column) const;
    LRESULT SetColumnWidth(int index, int width);
    LRESULT SetImageList(int kind, HIMAGELIST list);
    HIMAGELIST GetImageList(int kind) const;
    LRESULT RedrawItems(int first, int last);
    LRESULT GetItemRect(int index, RECT* rect) const;
    LRESULT GetSubItemRect(int index, RECT* rect) const;
    LRESULT HitTest(LVHITTESTINFO* info) const;
    LRESULT EnsureVisible(int index, bool partialOk);
    LRESULT Scroll(int dx, int dy);
    LRESULT SortItems(PFNLVCOMPARE compare, LPARAM sortData);

    // Painting
    void Paint();
    void PaintRow(HDC dc, const ListLayout& layout, int index, bool ownerDrawn);
    void InvalidateRow(int index);
    void InvalidateFrom(int index);
    void UpdateScrollBar();
    void OnVScroll(WORD code);
    void InvalidateFocusDependentRows();

    // Input
    void OnButtonDown(WPARAM keys, POINT point, bool doubleClick);
    void OnRightButtonDown();
    void OnButtonUp(WPARAM keys, POINT point);
    void OnMouseMove(WPARAM keys, POINT point);
    void OnKeyDown(int key);
    void OnChar(char ch);
    void MoveFocus(int target, bool shift, bool control);

    // Selection
    void ChangeState(int index, UINT state, UINT mask);
    void DeselectAllBut(int keep);
    void SelectOnly(int index);
    void SelectRange(int from, int to, bool keepOthers);
    void FocusTopRowIfNone();

    void Notify(UINT code, int item = -1, int subItem = 0, UINT newState = 0, UINT oldState = 0, UINT changed = 0);

    HWND m_hwnd;
    int m_lineHeight; // one line of the list's font: a row's height
    HWND m_header = nullptr;
    int m_headerHeight;  // what the header takes, when the style shows it
    RECT m_headerPlace{}; // where it was last put, in client coordinates
    ListModel m_model;
    mutable std::string m_textRead;  // reused by LVM_GETITEMTEXT so reading a cell allocates nothing
    std::vector<int> m_widths;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_topIndex = 0;
    int m_scrollX = 0;
    int m_anchor = -1;
    bool m_focused = false;
    bool m_redraw = true;
    HIMAGELIST m_images[3] = {nullptr, nullptr, nullptr};
    COLORREF m_textColour;
    COLORREF m_textBkColour;
    COLORREF m_bkColour;
};

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zx::comctl32
