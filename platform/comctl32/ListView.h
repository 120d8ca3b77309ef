#pragma once
// The "SysListView32" window: a ListModel shown in report view below a
// header control of its own (a child window, LVM_GETHEADER), a vertical
// scroll bar, keyboard and mouse selection, owner-drawn rows, and the LVM_
// messages. One object per window, living on the window's thread; another
// thread's sends that append rows, fill their cells or ask how many fit run
// on the sender, under the list's own lock, which the window's thread holds
// but while it waits for messages.
#include <iterator>
#include <memory>
#include <vector>

#include "platform/comctl32/HeaderGeometry.h"
#include "platform/comctl32/ListGeometry.h"
#include "platform/comctl32/ListModel.h"
#include "platform/comctl32/TypeToFind.h"
#include "platform/user32/SenderRunGate.h"

namespace zx::comctl32 {

class ListView {
public:
    explicit ListView(HWND hwnd);
    ~ListView();
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    // The reads a caller makes in streams (a save asks every row's cells),
    // answered from the model: they call nothing outside the list.
    static constexpr UINT kSelfContainedQueries[] = {LVM_GETITEMCOUNT, LVM_GETCOLUMNA, LVM_GETITEMTEXTA};
    static constexpr bool isSelfContainedQuery(UINT message)
    {
        // Spelled out: a search of the table costs a save more than these compares.
        static_assert(std::size(kSelfContainedQueries) == 3);
        return message == LVM_GETITEMCOUNT || message == LVM_GETCOLUMNA || message == LVM_GETITEMTEXTA;
    }

private:
    // Answers the queries straight from the model, before any dispatch.
    friend LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT answerQuery(UINT message, WPARAM wParam, LPARAM lParam) const;
    // Another thread's send, the list's lock held; false to have it queued.
    static bool runForSender(void* list, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool appendForSender(const LVITEMA* item, LRESULT& result);

    DWORD style() const;
    bool ownerDrawn() const { return (style() & LVS_OWNERDRAWFIXED) != 0; }
    ListLayout layout() const;
    void rebuildWidths();

    // The header: made with the list, laid out along its top, its items
    // kept in step with the columns.
    void createHeader();
    void layoutHeader();
    HDITEMA headerItemOf(int column) const;
    void syncHeaderItem(int column);
    LRESULT onHeaderNotify(const NMHEADERA& nm);
    void resizeColumn(int index, int width);
    bool passToHeader(UINT message, WPARAM keys, POINT point);
    void setTopIndex(int top);
    void setScrollX(int x);

    // Window messages
    void onCreate();
    void onSize(int width, int height);
    void eraseBackground(HDC dc);
    void setRedraw(bool redraw);
    void onFocusChange(bool focused);
    void onMouseWheel(int delta, bool sideways);
    LRESULT setColour(COLORREF& colour, COLORREF value, bool erase);

    // LVM_ messages
    LRESULT insertItem(const LVITEMA* item);
    int insertRow(const LVITEMA& item);
    LRESULT setItem(const LVITEMA* item);
    LRESULT getItem(LVITEMA* item) const;
    LRESULT setItemText(int index, const LVITEMA* item);
    LRESULT getItemState(int index, UINT mask) const;
    LRESULT setItemState(int index, const LVITEMA* item);
    LRESULT deleteItem(int index);
    LRESULT deleteAllItems();
    LRESULT insertColumn(int index, const LVCOLUMNA* column);
    LRESULT deleteColumn(int index);
    LRESULT getColumnWidth(int index) const;
    LRESULT setColumn(int index, const LVCOLUMNA* column);
    LRESULT setColumnWidth(int index, int width);
    LRESULT setImageList(int kind, HIMAGELIST list);
    HIMAGELIST getImageList(int kind) const;
    LRESULT redrawItems(int first, int last);
    LRESULT getItemRect(int index, RECT* rect) const;
    LRESULT getSubItemRect(int index, RECT* rect) const;
    LRESULT hitTest(LVHITTESTINFO* info) const;
    LRESULT ensureVisible(int index, bool partialOk);
    LRESULT scroll(int dx, int dy);
    LRESULT sortItems(PFNLVCOMPARE compare, LPARAM sortData);

    // Painting
    void paint();
    void paintRow(HDC dc, const ListLayout& layout, int index, bool ownerDrawn);
    void invalidateRow(int index);
    void invalidateFrom(int index);
    void updateScrollBar();
    SCROLLINFO verticalBarInfo(int rowCount) const;
    void onVScroll(WORD code);
    void updateHorizontalBar();
    void onHScroll(WORD code);
    void invalidateFocusDependentRows();

    // Input
    void onButtonDown(WPARAM keys, POINT point, bool doubleClick);
    void onRightButtonDown();
    void onButtonUp(WPARAM keys, POINT point);
    void onMouseMove(WPARAM keys, POINT point);
    void onKeyDown(int key);
    void onChar(char ch);
    void moveFocus(int target, bool shift, bool control);

    // Selection
    void changeState(int index, UINT state, UINT mask);
    void deselectAllBut(int keep);
    void selectOnly(int index);
    void selectRange(int from, int to, bool keepOthers);
    void focusTopRowIfNone();

    void notify(UINT code, int item = -1, int subItem = 0, UINT newState = 0, UINT oldState = 0, UINT changed = 0);

    HWND m_hwnd;
    std::shared_ptr<zx::user32::SenderRunGate> m_senders;
    int m_lineHeight; // one line of the list's font: a row's height
    HWND m_header = nullptr;
    int m_headerHeight;   // what the header takes, when the style shows it
    RECT m_headerPlace{}; // where it was last put, in client coordinates
    ListModel m_model;
    std::vector<int> m_widths;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_topIndex = 0;
    int m_scrollX = 0;
    // What the horizontal bar was last told: columns' width, page, position.
    struct HorizontalBar {
        int total = -1;
        int page = -1;
        int pos = -1;
        bool operator==(const HorizontalBar&) const = default;
    } m_horizontalBar;
    int m_anchor = -1;
    TypeToFind m_typed;
    bool m_focused = false;
    bool m_redraw = true;
    HIMAGELIST m_images[3] = {nullptr, nullptr, nullptr};
    COLORREF m_textColour;
    COLORREF m_textBkColour;
    COLORREF m_bkColour;
};

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace zx::comctl32
