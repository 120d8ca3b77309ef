// The "ListBox" window: the model of ListBoxModel.h per window, keys and
// mouse turned into moves of the current item, painting of the rows shown,
// and the frame's scroll bar kept in step with them.
#include <algorithm>
#include <cstring>

#include "platform/gdi32/gdi32.h"
#include "platform/user32/ControlState.h"
#include "platform/user32/ListBoxControl.h"
#include "platform/user32/ListBoxModel.h"
#include "platform/user32/dialogs.h"
#include "platform/user32/scrolling.h"

using namespace zx::user32;

namespace {

// Whether the list was made with WS_VSCROLL is remembered here: the style
// bit itself goes while the items fit, and comes back when they don't.
struct ListBoxState {
    ListBoxModel model;
    bool scrollBar = false;
};

using ListBoxes = ControlState<ListBoxState>;

// Copied out and back, so that what the parent does when it is told (it
// may change the list, or destroy it) is never undone by a later copy.
ListBoxModel Get(HWND list)
{
    std::shared_ptr<ListBoxState> state = ListBoxes::of(list);
    return state ? state->model : ListBoxModel{};
}

void Put(HWND list, const ListBoxModel& model)
{
    if (std::shared_ptr<ListBoxState> state = ListBoxes::of(list))
        state->model = model; // gone: nothing to keep
}

bool HasScrollBar(HWND list)
{
    std::shared_ptr<ListBoxState> state = ListBoxes::of(list);
    return state && state->scrollBar;
}

ListBoxGeometry GeometryOf(HWND list)
{
    HDC dc = GetDC(list);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(list, dc);
    RECT client;
    GetClientRect(list, &client);
    return {std::max<int>(metrics.tmHeight, 1), static_cast<int>(client.bottom - client.top)};
}

DWORD StyleOf(HWND list) { return static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE)); }

void Notify(HWND list, WORD code)
{
    if (!(StyleOf(list) & LBS_NOTIFY))
        return;
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(list)), code),
                 reinterpret_cast<LPARAM>(list));
}

// The bar stands for the items: one unit an item, a page of the rows that
// fit, the first item shown as the position.
void SyncScrollBar(HWND list, const ListBoxModel& model, int rows)
{
    if (!HasScrollBar(list))
        return;
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, model.count() - 1),
                    static_cast<UINT>(rows),
                    model.top(),
                    0};
    SetScrollInfo(list, SB_VERT, &info, TRUE);
}

// Every change ends here. The model is put back before the bar is set:
// showing or hiding the bar resizes the client area, and the WM_SIZE that
// brings starts from the stored model.
void Store(HWND list, ListBoxModel model)
{
    const int rows = GeometryOf(list).rowsPerPage();
    model.setTop(model.top(), rows); // no page part-empty while items hide above it
    Put(list, model);
    SyncScrollBar(list, model, rows);
    InvalidateRect(list, nullptr, FALSE);
}

void OnVScroll(HWND list, WORD code)
{
    ListBoxModel model = Get(list);
    // The thumb's full position: the message's 16 bits can't hold a long list's.
    SCROLLINFO track{sizeof track, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_VERT, &track);
    const int rows = GeometryOf(list).rowsPerPage();
    model.setTop(TopAfterScroll(code, model.top(), track.nTrackPos, rows, model.count()), rows);
    Store(list, model);
}

// A move by the user: shown, stored, and told when the item changed.
void MoveTo(HWND list, int index)
{
    ListBoxModel model = Get(list);
    if (model.count() == 0)
        return;
    index = std::clamp(index, 0, model.count() - 1);
    const bool changed = index != model.current();
    model.select(index);
    model.keepVisible(index, GeometryOf(list).rowsPerPage());
    Store(list, model);
    if (changed)
        Notify(list, LBN_SELCHANGE);
}

void OnKeyDown(HWND list, WPARAM key)
{
    const ListBoxModel model = Get(list);
    const int page = GeometryOf(list).rowsPerPage();
    const int current = model.current();
    switch (key) {
    case VK_UP:
        MoveTo(list, current < 0 ? 0 : current - 1);
        break;
    case VK_DOWN:
        MoveTo(list, current + 1);
        break;
    case VK_PRIOR:
        MoveTo(list, current - page);
        break;
    case VK_NEXT:
        MoveTo(list, current < 0 ? page - 1 : current + page);
        break;
    case VK_HOME:
        MoveTo(list, 0);
        break;
    case VK_END:
        MoveTo(list, model.count() - 1);
        break;
    default:
        break;
    }
}

void OnChar(HWND list, WPARAM character)
{
    const char c = static_cast<char>(character);
    if (static_cast<unsigned char>(c) <= 0x20)
        return;
    const ListBoxModel model = Get(list);
    const int found = model.find(std::string_view(&c, 1), model.current());
    if (found >= 0)
        MoveTo(list, found);
}

void Paint(HWND list)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(list, &paint);
    RECT client;
    GetClientRect(list, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    const ListBoxModel model = Get(list);
    const ListBoxGeometry geometry = GeometryOf(list);
    // A popup list is a dropped one: the field it drops from keeps the
    // focus, and its current item is the one the keys and mouse point at.
    const bool focused = GetFocus() == list || !(StyleOf(list) & WS_CHILD);
    SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < geometry.rowsPerPage(); ++row) {
        const int index = model.top() + row;
        const ListBoxModel::Item* item = model.item(index);
        if (item == nullptr)
            break;
        RECT bounds{client.left, row * geometry.itemHeight, client.right, (row + 1) * geometry.itemHeight};
        const bool current = index == model.current();
        if (current)
            FillRect(dc, &bounds, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(current && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawTextA(dc, item->text.c_str(), -1, &bounds, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
    }
    EndPaint(list, &paint);
}

LRESULT CopyItemText(HWND list, int index, LPARAM buffer)
{
    const ListBoxModel model = Get(list);
    const ListBoxModel::Item* item = model.item(index);
    if (item == nullptr || buffer == 0)
        return LB_ERR;
    std::memcpy(reinterpret_cast<char*>(buffer), item->text.c_str(), item->text.size() + 1);
    return static_cast<LRESULT>(item->text.size());
}

} // namespace

namespace zx::user32 {

LRESULT CALLBACK ListBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const bool scrollBar = create != nullptr && (create->style & WS_VSCROLL) != 0;
        ListBoxes::attach(list, std::make_shared<ListBoxState>(ListBoxState{{}, scrollBar}));
        return DefWindowProcA(list, message, wParam, lParam);
    }
    case WM_CREATE:
    case WM_SIZE:
        Store(list, Get(list)); // an empty list starts without its bar; a new height, a new page
        return 0;
    case WM_VSCROLL:
        OnVScroll(list, LOWORD(static_cast<DWORD_PTR>(wParam)));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        ListBoxModel model = Get(list);
        const bool sorted = message == LB_ADDSTRING && (StyleOf(list) & LBS_SORT);
        const int at = message == LB_ADDSTRING ? -1 : static_cast<int>(wParam);
        const int index = model.insert(at, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "", sorted);
        Store(list, model);
        return index;
    }
    case LB_DELETESTRING: {
        ListBoxModel model = Get(list);
        if (!model.remove(static_cast<int>(wParam)))
            return LB_ERR;
        Store(list, model);
        return model.count();
    }
    case LB_RESETCONTENT: {
        ListBoxModel model = Get(list);
        model.clear();
        Store(list, model);
        return 0;
    }
    case LB_SETCURSEL: {
        ListBoxModel model = Get(list);
        const bool ok = model.select(static_cast<int>(wParam));
        model.keepVisible(model.current(), GeometryOf(list).rowsPerPage());
        Store(list, model);
        return ok && static_cast<int>(wParam) >= 0 ? static_cast<LRESULT>(wParam) : LB_ERR;
    }
    case LB_GETCURSEL: {
        const int current = Get(list).current();
        return current < 0 ? LB_ERR : current;
    }
    case LB_GETTEXT:
        return CopyItemText(list, static_cast<int>(wParam), lParam);
    case LB_GETTEXTLEN: {
        const ListBoxModel model = Get(list);
        const ListBoxModel::Item* item = model.item(static_cast<int>(wParam));
        return item == nullptr ? LB_ERR : static_cast<LRESULT>(item->text.size());
    }
    case LB_GETCOUNT:
        return Get(list).count();
    case LB_GETTOPINDEX:
        return Get(list).top();
    case LB_SETTOPINDEX: {
        ListBoxModel model = Get(list);
        model.setTop(static_cast<int>(wParam), GeometryOf(list).rowsPerPage());
        Store(list, model);
        return 0;
    }
    case LB_FINDSTRING: {
        const ListBoxModel model = Get(list);
        const int found = model.find(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "", static_cast<int>(wParam));
        return found < 0 ? LB_ERR : found;
    }
    case LB_GETITEMDATA: {
        const ListBoxModel model = Get(list);
        const ListBoxModel::Item* item = model.item(static_cast<int>(wParam));
        return item == nullptr ? LB_ERR : item->data;
    }
    case LB_SETITEMDATA: {
        ListBoxModel model = Get(list);
        if (!model.setData(static_cast<int>(wParam), lParam))
            return LB_ERR;
        Put(list, model);
        return 0;
    }
    case WM_KEYDOWN:
        OnKeyDown(list, wParam);
        return 0;
    case WM_CHAR:
        OnChar(list, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(list);
        const ListBoxModel model = Get(list);
        const int index = GeometryOf(list).itemAt(GET_Y_LPARAM(lParam), model.top(), model.count());
        if (index < 0)
            return 0;
        MoveTo(list, index);
        if (message == WM_LBUTTONDBLCLK)
            Notify(list, LBN_DBLCLK);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        ListBoxModel model = Get(list);
        const int rows = GeometryOf(list).rowsPerPage();
        model.setTop(TopAfterWheel(GET_WHEEL_DELTA_WPARAM(wParam), model.top(), rows, model.count()), rows);
        Store(list, model);
        return 0;
    }
    case WM_SETFOCUS:
        InvalidateRect(list, nullptr, FALSE);
        Notify(list, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(list, nullptr, FALSE);
        Notify(list, LBN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        Paint(list);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCDESTROY:
        ListBoxes::release(list);
        return 0;
    default:
        return DefWindowProcA(list, message, wParam, lParam);
    }
}

} // namespace zx::user32
