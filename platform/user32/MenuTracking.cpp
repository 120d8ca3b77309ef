// A running menu: the menu bar's titles, the popups open below them, and
// the modal loop that takes the keyboard and the mouse until an entry is
// chosen or the menu is closed.
#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>

#include "platform/user32/MenuStore.h"
#include "platform/user32/NonClient.h"
#include "platform/user32/WindowManager.h"

using namespace zx::user32;

namespace {

constexpr char kPopupClass[] = "#32768";
// Byte offsets into a popup window's extra memory: the tracker's pointer first, the popup's index
// in m_levels after it. RegisterPopupClass must reserve room for both.
constexpr int kTrackerSlot = 0;
constexpr int kLevelSlot = static_cast<int>(sizeof(LONG_PTR));

// One open popup. The items are a copy taken when it opened, so changes to the menu after that
// don't disturb the rows on screen, and layout.rows has one rectangle for each item. A selected
// row of -1 means none.
struct Level {
    HMENU menu = nullptr;
    std::vector<MenuItem> items;
    PopupLayout layout;
    HWND window = nullptr;
    int selected = -1;
};

// The state of one running menu, living on the stack of the function that calls run(). The
// handlers change the selection and the open popups; the loop in run() goes on until m_ended is
// set or the owner is gone.
class MenuTracker {
public:
    MenuTracker(HWND owner, HMENU bar, bool system) : m_owner(owner), m_bar(bar), m_system(system) {}

    // Runs until a choice or a close; the chosen command, 0 for none.
    UINT run(int openBarItem, HMENU popup, POINT popupAt, bool keyboard);
    bool fromSystemMenu() const { return m_chosenFromSystem; }
    int barSelected() const { return m_barSelected; }
    HWND owner() const { return m_owner; }
    // Only sets a flag: the loop finishes the message in hand before it looks at it, and the
    // popups are closed there.
    void end() { m_ended = true; }
    void paintLevel(HWND window, std::size_t level);

private:
    void showNow();
    void selectBar(int index, bool open, bool mouse);
    void openPopup(HMENU menu, POINT at, int indexInParent);
    void closeFrom(std::size_t level);
    void select(std::size_t level, int row, bool mouse);
    void chooseOrOpen(std::size_t level, int row);
    void onKey(const MSG& msg);
    void onChar(char key);
    void onMouse(const MSG& msg);
    void notifySelection(HMENU menu, int position, const MenuItem& item, bool mouse);
    void redrawBar();
    std::vector<MenuItem> barItems() const;
    std::vector<RECT> barTitlesOnScreen() const;
    bool hasBar() const { return m_bar != nullptr; }

    HWND m_owner;
    // Null for a popup without a bar, which includes the system menu; hasBar() tells the two kinds
    // apart.
    HMENU m_bar;
    bool m_system;
    // Outermost popup first, each later one opened from a row of the one before it. A window's
    // level slot must equal its index here.
    std::vector<Level> m_levels;
    int m_barSelected = -1;
    bool m_ended = false;
    UINT m_chosen = 0;
    bool m_chosenFromSystem = false;
    // While a button is held, moving over another title opens it even when no popup is open.
    bool m_buttonDown = false;
};

// The menu running on this thread, set for the length of run(). The functions that start a menu
// refuse while it is set, so a thread runs one at a time.
thread_local MenuTracker* t_tracker = nullptr;

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        auto* tracker = reinterpret_cast<MenuTracker*>(GetWindowLongPtrA(window, kTrackerSlot));
        // The slot is null until openPopup fills it. Comparing with the running tracker first
        // means that a pointer left from another menu is not followed.
        if (tracker && tracker == t_tracker)
            tracker->paintLevel(window, static_cast<std::size_t>(GetWindowLongPtrA(window, kLevelSlot)));
        else
            ValidateRect(window, nullptr);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased, since paintLevel fills the whole client area itself.
        return 1;
    case WM_MOUSEACTIVATE:
        return 3; // MA_NOACTIVATE: the owner keeps the focus
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void RegisterPopupClass()
{
    static std::once_flag once;
    // A class name can be registered only once in a process, while popups open many times and
    // perhaps on several threads.
    std::call_once(once, [] {
        WNDCLASSA c{};
        c.lpfnWndProc = PopupProc;
        c.cbWndExtra = 2 * sizeof(LONG_PTR);
        c.lpszClassName = kPopupClass;
        RegisterClassA(&c);
    });
}

SIZE ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

bool IsKey(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }
bool IsMouse(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONUP);
}
bool IsPress(UINT message)
{
    // Double clicks count as presses, because the second of two quick presses can arrive as one.
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_NCLBUTTONDOWN ||
           message == WM_NCRBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_NCLBUTTONDBLCLK;
}
bool IsRelease(UINT message)
{
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_NCLBUTTONUP || message == WM_NCRBUTTONUP;
}

} // namespace

// Reads the bar afresh on each call, so the count and order can differ between calls. A handle
// that is no menu gives an empty list.
std::vector<MenuItem> MenuTracker::barItems() const
{
    auto items = MenuItemsOf(m_bar);
    return items ? *items : std::vector<MenuItem>{};
}

// Titles in screen coordinates, to compare with the pointer's position in a message. The layout
// starts at 0, so a title at 50 in a bar 4 inside a window at 100 ends up at 154. Without a device
// context the list is empty.
std::vector<RECT> MenuTracker::barTitlesOnScreen() const
{
    std::vector<RECT> titles;
    HDC dc = GetWindowDC(m_owner);
    if (!dc)
        return titles;
    titles = LayOutMenuBar(barItems(), MeasureWith(dc), CurrentMenuMetrics(dc));
    ReleaseDC(m_owner, dc);
    RECT bounds;
    GetWindowRect(m_owner, &bounds);
    FrameParts parts = FramePartsOf(m_owner);
    for (RECT& title : titles)
        OffsetRect(&title, bounds.left + parts.menuBar.left, bounds.top + parts.menuBar.top);
    return titles;
}

void MenuTracker::redrawBar()
{
    if (hasBar())
        DrawMenuBar(m_owner);
}

void MenuTracker::notifySelection(HMENU menu, int position, const MenuItem& item, bool mouse)
{
    UINT flags = (item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR)) | MF_HILITE;
    if (mouse)
        flags |= MF_MOUSESELECT;
    if (m_system)
        flags |= MF_SYSMENU;
    // An entry that opens a popup is reported by its position, any other by its command id; the
    // MF_POPUP flag tells the owner which one it got.
    UINT id = (item.flags & MF_POPUP) ? static_cast<UINT>(position) : item.id;
    SendMessageA(m_owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(flags)),
                 reinterpret_cast<LPARAM>(menu));
}

// Adds one popup at the end of m_levels. The caller first closes whatever is deeper than the
// parent, or the new popup would get the wrong level. Nothing is added for an empty menu or when
// the window can't be created, so callers check the size of m_levels before they select a row.
void MenuTracker::openPopup(HMENU menu, POINT at, int indexInParent)
{
    // The owner brings the entries up to date before they show.
    SendMessageA(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                 MAKELPARAM(static_cast<WORD>(std::max(indexInParent, 0)), m_system ? TRUE : FALSE));
    Level level;
    level.menu = menu;
    // Read only after the message above, whose handler may have added, removed or greyed entries.
    auto items = MenuItemsOf(menu);
    if (!items || items->empty())
        return;
    level.items = *items;
    // The popup's window doesn't exist yet, and its size depends on the text, so the measuring is
    // done on the screen's device context.
    HDC dc = GetDC(nullptr);
    level.layout = LayOutPopup(level.items, MeasureWith(dc), CurrentMenuMetrics(dc));
    ReleaseDC(nullptr, dc);
    POINT place = PlacePopup(at, level.layout.size, ScreenSize());
    RegisterPopupClass();
    level.window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, place.x, place.y,
                                   level.layout.size.cx, level.layout.size.cy, m_owner, nullptr, nullptr, nullptr);
    if (!level.window)
        return;
    SetWindowLongPtrA(level.window, kTrackerSlot, reinterpret_cast<LONG_PTR>(this));
    // The size before the push is the index this level is about to get. Both slots are filled
    // before the window is shown, so that its first paint finds its tracker.
    SetWindowLongPtrA(level.window, kLevelSlot, static_cast<LONG_PTR>(m_levels.size()));
    m_levels.push_back(std::move(level));
    // Shown without activation, so the owner stays the active window.
    ShowWindow(m_levels.back().window, SW_SHOWNA);
}

// Keeps the first `level` popups and destroys the rest, deepest first; 0 closes them all. A popup
// is owned by m_owner and may have gone with it, hence the IsWindow test.
void MenuTracker::closeFrom(std::size_t level)
{
    while (m_levels.size() > level) {
        if (IsWindow(m_levels.back().window))
            DestroyWindow(m_levels.back().window);
        m_levels.pop_back();
    }
}

// Makes a title current and, with `open`, shows its popup. Popups already open close first, even
// when the title stays the same. A greyed title can be selected but doesn't open.
void MenuTracker::selectBar(int index, bool open, bool mouse)
{
    std::vector<MenuItem> items = barItems();
    if (index < 0 || index >= static_cast<int>(items.size()))
        return;
    closeFrom(0);
    // Escape comes back here with the same index, after closing the popup; the owner then gets no
    // second notice.
    const bool changed = std::exchange(m_barSelected, index) != index;
    redrawBar();
    const MenuItem& title = items[static_cast<std::size_t>(index)];
    if (changed)
        notifySelection(m_bar, index, title, mouse);
    if (open && (title.flags & MF_POPUP) && !(title.flags & (MF_GRAYED | MF_DISABLED))) {
        std::vector<RECT> titles = barTitlesOnScreen();
        RECT& r = titles[static_cast<std::size_t>(index)];
        openPopup(title.popup, POINT{r.left, r.bottom}, index);
        // From the keyboard the first row is selected at once; with the mouse none is until the
        // pointer reaches one.
        if (!mouse && !m_levels.empty())
            select(0, NextSelectableRow(m_levels[0].items, -1, 1), false);
    }
}

// Selects a row and closes the popups deeper than its own. That happens before the test for an
// unchanged row, so selecting the same row again still closes its submenu. Row -1 clears the
// selection without telling the owner.
void MenuTracker::select(std::size_t level, int row, bool mouse)
{
    if (level >= m_levels.size())
        return;
    closeFrom(level + 1);
    Level& l = m_levels[level];
    if (row == l.selected)
        return;
    l.selected = row;
    InvalidateRect(l.window, nullptr, FALSE);
    if (row >= 0)
        notifySelection(l.menu, row, l.items[static_cast<std::size_t>(row)], mouse);
}

// Acts on a row: opens its submenu, or records its command and ends the loop. Separators, greyed
// rows and row -1 do nothing, so the menu stays open.
void MenuTracker::chooseOrOpen(std::size_t level, int row)
{
    if (level >= m_levels.size() || row < 0)
        return;
    // A copy, because opening the submenu adds to m_levels and can move the levels in memory.
    const MenuItem item = m_levels[level].items[static_cast<std::size_t>(row)];
    if (item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED))
        return;
    if (item.flags & MF_POPUP) {
        RECT r = m_levels[level].layout.rows[static_cast<std::size_t>(row)];
        RECT origin;
        GetWindowRect(m_levels[level].window, &origin);
        closeFrom(level + 1);
        // Right of the popup, its first entry level with this one: its frame
        // starts above it.
        const SIZE frame = m_levels[level].layout.frame;
        // With the popup's top at 100, the row at 19 and a frame of 3, the submenu starts at 116
        // and its first row at 119, level with the parent row.
        openPopup(item.popup, POINT{origin.right, origin.top + r.top - frame.cy}, row);
        if (m_levels.size() > level + 1)
            select(level + 1, NextSelectableRow(m_levels[level + 1].items, -1, 1), false);
        return;
    }
    // Only recorded here. The function that called run() posts or returns it once the popups are
    // gone.
    m_chosen = item.id;
    m_chosenFromSystem = m_system;
    m_ended = true;
}

void MenuTracker::onChar(char key)
{
    // The cast to unsigned char is needed, as tolower is undefined for negative values other than
    // EOF.
    key = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
    // With no popup open the letter means a title. Otherwise it is looked up in the deepest popup
    // only, where a single match is carried out and several matches just select the first.
    if (m_levels.empty()) {
        std::vector<int> titles = RowsWithAccessKey(barItems(), key);
        if (!titles.empty())
            selectBar(titles.front(), true, false);
        return;
    }
    std::size_t deepest = m_levels.size() - 1;
    std::vector<int> rows = RowsWithAccessKey(m_levels[deepest].items, key);
    if (rows.empty())
        return;
    select(deepest, rows.front(), false);
    if (rows.size() == 1)
        chooseOrOpen(deepest, rows.front());
}

void MenuTracker::onKey(const MSG& msg)
{
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        onChar(static_cast<char>(msg.wParam));
        return;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return;
    const bool popupsOpen = !m_levels.empty();
    // Also 0 when no popup is open, so code that indexes m_levels with it must test popupsOpen
    // first.
    const std::size_t deepest = popupsOpen ? m_levels.size() - 1 : 0;
    const int barCount = static_cast<int>(barItems().size());
    switch (msg.wParam) {
    case VK_ESCAPE:
        // Goes back one step. Closing the last popup under a bar leaves its title selected, and
        // another Escape then ends the menu; a popup without a bar ends it directly.
        if (popupsOpen && (deepest > 0 || hasBar())) {
            closeFrom(deepest);
            if (m_levels.empty() && hasBar())
                selectBar(m_barSelected, false, false);
        } else {
            m_ended = true;
        }
        return;
    case VK_F10:
    case VK_MENU:
        m_ended = true;
        return;
    case VK_UP:
    case VK_DOWN: {
        if (!popupsOpen) {
            selectBar(m_barSelected, true, false);
            return;
        }
        Level& l = m_levels[deepest];
        // With no row selected, Down takes the first selectable row and Up the last.
        select(deepest, NextSelectableRow(l.items, l.selected, msg.wParam == VK_DOWN ? 1 : -1), false);
        return;
    }
    case VK_RETURN:
        if (!popupsOpen)
            selectBar(m_barSelected, true, false);
        else
            chooseOrOpen(deepest, m_levels[deepest].selected);
        return;
    case VK_RIGHT:
        // A row with a submenu opens it; from any other row the key moves on to the next title, if
        // there is a bar.
        if (popupsOpen) {
            const Level& l = m_levels[deepest];
            if (l.selected >= 0 && (l.items[static_cast<std::size_t>(l.selected)].flags & MF_POPUP)) {
                chooseOrOpen(deepest, l.selected);
                return;
            }
        }
        if (hasBar() && barCount > 0)
            selectBar((m_barSelected + 1) % barCount, popupsOpen, false);
        return;
    case VK_LEFT:
        if (deepest > 0) {
            closeFrom(deepest);
            return;
        }
        if (hasBar() && barCount > 0)
            selectBar((m_barSelected + barCount - 1) % barCount, popupsOpen, false);
        return;
    default:
        return;
    }
}

void MenuTracker::onMouse(const MSG& msg)
{
    // Screen coordinates, whichever window the message was meant for, so they can be compared
    // directly with the window rectangles.
    const POINT at = msg.pt;
    // Deepest popup first: that is the one on top.
    for (std::size_t level = m_levels.size(); level-- > 0;) {
        RECT r;
        GetWindowRect(m_levels[level].window, &r);
        if (!PtInRect(&r, at))
            continue;
        int row = PopupRowAt(m_levels[level].layout, POINT{at.x - r.left, at.y - r.top});
        // On the frame: the popup still takes the event, so a press there doesn't close the menu.
        if (row < 0)
            return;
        // Without this test, each small move over a row would close the submenu open beside it.
        if (row != m_levels[level].selected)
            select(level, row, true);
        const MenuItem& item = m_levels[level].items[static_cast<std::size_t>(row)];
        // Moving onto the row opens its submenu only while this is the deepest popup, so one
        // already open isn't rebuilt at every move. Plain entries are chosen on release, which
        // lets a press on the title, a drag and a release pick one.
        if ((item.flags & MF_POPUP) && (IsPress(msg.message) || level + 1 == m_levels.size()))
            chooseOrOpen(level, row);
        else if (IsRelease(msg.message))
            chooseOrOpen(level, row);
        return;
    }
    if (hasBar()) {
        std::vector<RECT> titles = barTitlesOnScreen();
        for (std::size_t i = 0; i < titles.size(); ++i) {
            if (!PtInRect(&titles[i], at))
                continue;
            const int index = static_cast<int>(i);
            if (IsPress(msg.message)) {
                if (index == m_barSelected && !m_levels.empty())
                    m_ended = true; // a second press on the open title closes it
                else
                    selectBar(index, true, true);
            } else if (index != m_barSelected && (!m_levels.empty() || m_buttonDown)) {
                selectBar(index, true, true);
            }
            return;
        }
    }
    // A press anywhere else closes the menu; the press itself goes nowhere.
    if (IsPress(msg.message))
        m_ended = true;
}

void MenuTracker::showNow()
{
    // UpdateWindow paints without waiting for the queue, so the menu is on screen before the owner
    // is told that it is idle.
    UpdateWindow(m_owner);
    for (const Level& level : m_levels)
        UpdateWindow(level.window);
}

void MenuTracker::paintLevel(HWND window, std::size_t level)
{
    PAINTSTRUCT paint;
    // Called even if the level isn't in the list, because BeginPaint is what validates the window.
    HDC dc = BeginPaint(window, &paint);
    if (level < m_levels.size()) {
        const Level& l = m_levels[level];
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        // Draws the separators as well, so the loop below skips them.
        DrawPopupFrame(dc, l.layout, l.items);
        for (std::size_t i = 0; i < l.items.size(); ++i) {
            const MenuItem& item = l.items[i];
            RECT row = l.layout.rows[i];
            if (item.flags & MF_SEPARATOR)
                continue;
            const bool lit = static_cast<int>(i) == l.selected;
            const bool grey = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
            if (lit)
                FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
            // Grey goes before highlight: a selected greyed row has the highlight bar but keeps
            // its grey text.
            COLORREF text = GetSysColor(grey ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
            SetTextColor(dc, text);
            if (item.flags & MF_CHECKED)
                DrawMenuMark(dc, MenuMark::Check, row.left, row.top + (row.bottom - row.top - MenuMarkHeight()) / 2);
            DrawMenuLabel(dc, l.layout.labelLeft, row.top, MenuLabelOf(item.text), text,
                          MenuMarkColour(text, grey, lit));
            std::string key = MenuKeyLabelOf(item.text);
            if (!key.empty()) {
                SIZE size{};
                GetTextExtentPoint32A(dc, key.c_str(), static_cast<int>(key.size()), &size);
                SetTextColor(dc, text);
                // Right-aligned: with keyRight at 99, a key label 24 wide starts at 75. The
                // submenu arrow below goes into the margin of one character right of that column.
                TextOutA(dc, l.layout.keyRight - size.cx, row.top, key.c_str(), static_cast<int>(key.size()));
            }
            if (item.flags & MF_POPUP)
                TextOutA(dc, l.layout.keyRight, row.top, ">", 1);
        }
    }
    EndPaint(window, &paint);
}

UINT MenuTracker::run(int openBarItem, HMENU popup, POINT popupAt, bool keyboard)
{
    MenuTracker* outer = std::exchange(t_tracker, this);
    SendMessageA(m_owner, WM_ENTERMENULOOP, hasBar() ? FALSE : TRUE, 0);
    SendMessageA(m_owner, WM_INITMENU, reinterpret_cast<WPARAM>(hasBar() ? m_bar : popup), 0);
    // The capture brings mouse messages here even when the pointer is outside the owner, which is
    // how a press elsewhere can close the menu.
    HWND previousCapture = SetCapture(m_owner);
    if (hasBar())
        selectBar(openBarItem >= 0 ? openBarItem : 0, openBarItem >= 0, !keyboard);
    else
        openPopup(popup, popupAt, 0);
    if (!hasBar() && !m_levels.empty() && keyboard)
        select(0, NextSelectableRow(m_levels[0].items, -1, 1), false);
    // A menu started by the mouse is taken to start with the button down, so a drag along the bar
    // works from the first move.
    m_buttonDown = !keyboard;
    bool idleTold = false;
    while (!m_ended && IsWindow(m_owner)) {
        MSG msg;
        // Once per quiet spell the owner hears WM_ENTERIDLE. The next round finds idleTold set and
        // waits in GetMessage; any message clears it again.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && !idleTold) {
            idleTold = true;
            showNow();
            SendMessageA(m_owner, WM_ENTERIDLE, MSGF_MENU,
                         reinterpret_cast<LPARAM>(m_levels.empty() ? nullptr : m_levels.back().window));
            continue;
        }
        idleTold = false;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // WM_QUIT was taken from the queue here, so it is posted again or the program's own
            // loop would never see it.
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the outer loop
            break;
        }
        if (IsKey(msg.message)) {
            onKey(msg);
            // The character is posted and comes round as a message of its own, which onKey passes
            // to onChar. Key and mouse messages aren't dispatched to any window.
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
                TranslateMessage(&msg); // letters come back as characters
        } else if (IsMouse(msg.message)) {
            if (IsPress(msg.message))
                m_buttonDown = true;
            onMouse(msg);
            // Cleared after onMouse, so that the release itself still counts as part of the drag.
            if (IsRelease(msg.message))
                m_buttonDown = false;
        } else {
            DispatchMessageA(&msg);
        }
        // A handler may have taken or released the capture; without it the loop would miss presses
        // outside the owner.
        if (GetCapture() != m_owner && !m_ended)
            SetCapture(m_owner);
    }
    closeFrom(0);
    if (GetCapture() == m_owner)
        ReleaseCapture();
    if (previousCapture && IsWindow(previousCapture))
        SetCapture(previousCapture);
    // Both are reset before the bar is redrawn, so that HighlightedBarItem reports no title for
    // it.
    m_barSelected = -1;
    t_tracker = outer;
    if (IsWindow(m_owner)) {
        redrawBar();
        // Flags of 0xFFFF with no menu are the Win32 sign that the menu has closed.
        SendMessageA(m_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(m_owner, WM_EXITMENULOOP, hasBar() ? FALSE : TRUE, 0);
    }
    return m_chosen;
}

namespace zx::user32 {

// Gives -1 unless the menu running on this thread belongs to `window`.
int HighlightedBarItem(HWND window)
{
    return t_tracker && t_tracker->owner() == window ? t_tracker->barSelected() : -1;
}

void TrackMenuBar(HWND window, int open, bool keyboard)
{
    HMENU bar = GetMenu(window);
    if (!bar || t_tracker)
        return;
    MenuTracker tracker(window, bar, false);
    if (UINT command = tracker.run(open, nullptr, {}, keyboard))
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
}

void UpdateSystemMenu(HWND window, HMENU menu);

void TrackSystemMenu(HWND window, bool keyboard)
{
    HMENU system = GetSystemMenu(window, FALSE);
    if (!system || t_tracker)
        return;
    UpdateSystemMenu(window, system);
    RECT bounds;
    GetWindowRect(window, &bounds);
    FrameParts parts = FramePartsOf(window);
    // Below the caption, in line with the left edge of the system box.
    POINT at{bounds.left + parts.systemBox.left, bounds.top + parts.caption.bottom};
    MenuTracker tracker(window, nullptr, true);
    if (UINT command = tracker.run(-1, system, at, keyboard))
        PostMessageA(window, WM_SYSCOMMAND, command, 0);
}

} // namespace zx::user32

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!IsMenu(menu) || !IsWindow(owner)) {
        SetLastError(IsMenu(menu) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (t_tracker)
        return FALSE;
    MenuTracker tracker(owner, nullptr, false);
    // Blocks until the menu closes. With TPM_RETURNCMD the command is the result and nothing is
    // posted; otherwise the result tells only whether something was chosen, and TPM_NONOTIFY holds
    // back the message.
    UINT command = tracker.run(-1, menu, POINT{x, y}, false);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(command);
    if (command && !(flags & TPM_NONOTIFY))
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
    return command != 0;
}

// Reaches only a menu on the calling thread, for instance from a handler that the loop dispatched
// to.
BOOL EndMenu()
{
    if (!t_tracker)
        return FALSE;
    t_tracker->end();
    return TRUE;
}
