// The "ComboBox" window: a drop-down list. The model of ComboBoxModel.h per
// window; the dropped list is a popup list box beside the dialog that only
// shows the items: the combo box keeps the focus and, while the list is
// down, the mouse, and hands on what reaches the list.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi32/gdi32.h"
#include "platform/user32/ComboBoxControl.h"
#include "platform/user32/ComboBoxModel.h"
#include "platform/user32/ControlState.h"
#include "platform/user32/FrameEdges.h"
#include "platform/user32/dialogs.h"

using namespace zx::user32;

namespace {

// Functions hold it by a shared_ptr of their own, so it outlives a message they send even if the
// parent's handler destroys the combo box meanwhile.
struct ComboBoxState {
    ComboBoxModel model;
    HWND list = nullptr; // the dropped list while it shows
    int listLine = 1;    // the height of its items, measured as it drops
};

using ComboBoxes = ControlState<ComboBoxState>;

constexpr int kMostRowsDropped = 8;

std::shared_ptr<ComboBoxState> StateOf(HWND combo) { return ComboBoxes::of(combo); }

// SendMessageA returns only after the parent has handled the code, so the parent may call back
// into the combo box before the caller goes on. State has to be consistent before each call.
void Notify(HWND combo, WORD code)
{
    SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(combo)), code),
                 reinterpret_cast<LPARAM>(combo));
}

// The dropped list is a popup and needs an owner that is not itself a child window.
HWND TopLevelOf(HWND window)
{
    while (window != nullptr && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window;
}

int LineHeight(HWND window)
{
    HDC dc = GetDC(window);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(window, dc);
    return std::max<int>(metrics.tmHeight, 1);
}

// The dropped list's place on the screen: the combo box's width, under it,
// or above it when the screen ends first.
RECT DroppedPlace(HWND combo, int items)
{
    RECT field{};
    GetWindowRect(combo, &field);
    const int border = GetSystemMetrics(SM_CYBORDER);
    // An empty list still gets one row. With 12 items, a line of 16 and a border of 1 the height
    // is 8 * 16 + 2 = 130.
    const int height = std::clamp(items, 1, kMostRowsDropped) * LineHeight(combo) + 2 * border;
    RECT place{field.left, field.bottom, field.right, field.bottom + height};
    // Goes above only when it fits there whole; otherwise it stays below, even if the screen cuts
    // it off.
    if (place.bottom > GetSystemMetrics(SM_CYSCREEN) && field.top - height >= 0)
        place = {field.left, field.top - height, field.right, field.top};
    return place;
}

void ShowPointed(const ComboBoxState& state)
{
    if (state.list != nullptr)
        SendMessageA(state.list, LB_SETCURSEL, static_cast<WPARAM>(state.model.pointed()), 0);
}

void Drop(HWND combo)
{
    std::shared_ptr<ComboBoxState> state = StateOf(combo);
    if (!state || state->model.dropped())
        return;
    // Sent first, so that a parent which fills the combo box on this code does so before the items
    // are counted, measured and copied below.
    Notify(combo, CBN_DROPDOWN);
    state->model.drop();
    const ListBoxModel& items = state->model.items();
    const RECT place = DroppedPlace(combo, items.count());
    DWORD style = WS_POPUP | WS_BORDER;
    if (items.count() > kMostRowsDropped)
        style |= WS_VSCROLL;
    // Created without WS_VISIBLE and shown only once filled and marked. SWP_NOACTIVATE then leaves
    // the focus with the combo box.
    HWND list = CreateWindowExA(0, WC_LISTBOXA, "", style, place.left, place.top, place.right - place.left,
                                place.bottom - place.top, TopLevelOf(combo), nullptr, nullptr, nullptr);
    state->list = list;
    if (list == nullptr) {
        state->model.close(false);
        return;
    }
    state->listLine = LineHeight(list);
    for (int i = 0; i < items.count(); ++i)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items.item(i)->text.c_str()));
    ShowPointed(*state);
    SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // With the capture, presses outside the list reach OnButtonDown too, and there they close it.
    SetCapture(combo);
    InvalidateRect(combo, nullptr, FALSE);
}

// The list goes; with accept, the item it marked becomes current.
void CloseUp(HWND combo, bool accept)
{
    std::shared_ptr<ComboBoxState> state = StateOf(combo);
    if (!state || !state->model.dropped())
        return;
    // The model is closed and the handle taken out before the capture goes: ReleaseCapture sends
    // WM_CAPTURECHANGED back here, and the CloseUp it leads to must find nothing dropped.
    // Otherwise the list would be closed twice and the parent told twice.
    const bool changed = state->model.close(accept);
    HWND list = std::exchange(state->list, nullptr);
    if (GetCapture() == combo)
        ReleaseCapture();
    if (list != nullptr)
        DestroyWindow(list);
    InvalidateRect(combo, nullptr, FALSE);
    // The parent hears of it last, when the list is gone and CB_GETCURSEL already gives the final
    // item.
    Notify(combo, CBN_CLOSEUP);
    if (changed)
        Notify(combo, CBN_SELCHANGE);
}

// A move by the keyboard: the current item (closed) or the marked one.
void Step(HWND combo, bool (*move)(ComboBoxModel&, int), int by)
{
    std::shared_ptr<ComboBoxState> state = StateOf(combo);
    // `move` changes the model and returns false when there is nothing to show or report.
    if (!state || !move(state->model, by))
        return;
    // While dropped, only the mark moves and the parent hears nothing until the choice is
    // accepted; closed, each step is a selection change at once.
    if (state->model.dropped()) {
        ShowPointed(*state);
        return;
    }
    InvalidateRect(combo, nullptr, FALSE);
    Notify(combo, CBN_SELCHANGE);
}

bool StepBy(ComboBoxModel& model, int delta) { return model.step(delta); }
bool StepToLetter(ComboBoxModel& model, int letter)
{
    const char prefix[1] = {static_cast<char>(letter)};
    return model.stepToItemStartingWith(std::string_view(prefix, 1));
}
bool StepToEnd(ComboBoxModel& model, int last) { return model.stepToEnd(last != 0); }

bool Dropped(HWND combo)
{
    std::shared_ptr<ComboBoxState> state = StateOf(combo);
    return state && state->model.dropped();
}

void OnKeyDown(HWND combo, WPARAM key, bool alt)
{
    const bool dropped = Dropped(combo);
    // F4 and Alt with an arrow toggle the list, and closing it this way accepts the marked item,
    // as Enter does.
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        if (dropped)
            CloseUp(combo, true);
        else
            Drop(combo);
        return;
    }
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        Step(combo, StepBy, -1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        Step(combo, StepBy, 1);
        break;
    case VK_PRIOR:
        Step(combo, StepBy, -kMostRowsDropped);
        break;
    case VK_NEXT:
        Step(combo, StepBy, kMostRowsDropped);
        break;
    case VK_HOME:
        Step(combo, StepToEnd, 0);
        break;
    case VK_END:
        Step(combo, StepToEnd, 1);
        break;
    // Does nothing while closed; WM_GETDLGCODE then does not claim Enter and Escape, so the dialog
    // can use them.
    case VK_RETURN:
        if (dropped)
            CloseUp(combo, true);
        break;
    case VK_ESCAPE:
        if (dropped)
            CloseUp(combo, false);
        break;
    default:
        break;
    }
}

// The item of the dropped list under a point of the combo box's client
// area, -1 when the point is not on the list's items.
int DroppedItemAt(HWND combo, const ComboBoxState& state, LPARAM lParam)
{
    if (state.list == nullptr)
        return -1;
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The captured mouse reports in the combo box's coordinates, so the point is moved into the
    // list's before the test.
    MapWindowPoints(combo, state.list, &at, 1);
    RECT client{};
    GetClientRect(state.list, &client);
    if (!PtInRect(&client, at))
        return -1;
    const auto top = static_cast<int>(SendMessageA(state.list, LB_GETTOPINDEX, 0, 0));
    // Counts from the first visible row: with top 5, y 40 and a line of 16 it is 5 + 2 = 7. Below
    // the last item the index is past the count and gives -1.
    const int index = top + at.y / state.listLine;
    return index < state.model.items().count() ? index : -1;
}

void OnButtonDown(HWND combo, LPARAM lParam)
{
    std::shared_ptr<ComboBoxState> state = StateOf(combo);
    if (!state)
        return;
    if (!state->model.dropped()) {
        SetFocus(combo);
        Drop(combo);
        return;
    }
    const int index = DroppedItemAt(combo, *state, lParam);
    if (index >= 0)
        state->model.point(index);
    CloseUp(combo, index >= 0); // a press beside the list takes it away unchanged
}

void OnMouseMove(HWND combo, LPARAM lParam)
{
    std::shared_ptr<ComboBoxState> state = StateOf(combo);
    if (!state || !state->model.dropped())
        return;
    const int index = DroppedItemAt(combo, *state, lParam);
    // Sends nothing while the pointer stays on one item; off the items the last mark stays.
    if (index >= 0 && index != state->model.pointed()) {
        state->model.point(index);
        ShowPointed(*state);
    }
}

// The drop button at the right end: raised with an arrow on pixels, the
// arrow alone in the last cell of a terminal.
void PaintDropButton(HDC dc, RECT button, bool enabled)
{
    const COLORREF arrow = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    if (!DisplayShowsEdges()) {
        FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, arrow);
        DrawTextA(dc, "\xE2\x96\xBC", -1, &button, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        return;
    }
    // BF_ADJUST shrinks `button` to what lies inside the edge, and the middle is taken from that.
    DrawEdge(dc, &button, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    // A triangle pointing down, four rows high, in the button's middle.
    HBRUSH brush = CreateSolidBrush(arrow);
    const int midX = (button.left + button.right) / 2, top = (button.top + button.bottom) / 2 - 2;
    for (int row = 0; row < 4; ++row) {
        // Rows are 7, 5, 3 and 1 wide: each starts one further right and ends one sooner, the
        // right edge being exclusive.
        RECT line{midX - 3 + row, top + row, midX + 4 - row, top + row + 1};
        FillRect(dc, &line, brush);
    }
    // This brush is owned here, unlike those from GetSysColorBrush, which are the system's and
    // must not be deleted.
    DeleteObject(brush);
}

void Paint(HWND combo)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(combo, &paint);
    RECT client;
    GetClientRect(combo, &client);
    std::shared_ptr<ComboBoxState> state = StateOf(combo);
    const bool enabled = IsWindowEnabled(combo);
    // While the list is down, its mark takes the place of the highlight in the field; Drop and
    // CloseUp invalidate the window for that reason.
    const bool focused = GetFocus() == combo && !(state && state->model.dropped());
    const int buttonWidth =
        DisplayShowsEdges() ? GetSystemMetrics(SM_CXVSCROLL) : std::max(GetSystemMetrics(SM_CXVSCROLL), 1);
    RECT field{client.left, client.top, std::max(client.left, client.right - buttonWidth), client.bottom};
    RECT button{field.right, client.top, client.right, client.bottom};
    FillRect(dc, &field, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    const int line = LineHeight(combo);
    const int margin = DisplayShowsEdges() ? 2 : 0;
    // Centres the line: in a field 24 high, a line of 16 starts 4 down. A line taller than the
    // field starts at its top and is cut at its bottom.
    RECT text{field.left + margin, field.top + std::max<LONG>(0, (field.bottom - field.top - line) / 2),
              field.right - margin, 0};
    text.bottom = std::min<LONG>(field.bottom, text.top + line);
    if (focused) {
        RECT band{field.left + margin / 2, text.top, field.right - margin / 2, text.bottom};
        FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    if (state && state->model.current() >= 0) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawTextA(dc, state->model.items().item(state->model.current())->text.c_str(), -1, &text,
                  DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
    }
    PaintDropButton(dc, button, enabled);
    EndPaint(combo, &paint);
}

// Returns the length without the NUL, but copies the NUL as well: the buffer needs one byte more
// than CB_GETLBTEXTLEN gives.
LRESULT ItemText(const ComboBoxState& state, WPARAM index, LPARAM buffer, bool lengthOnly)
{
    const ListBoxModel::Item* item = state.model.items().item(static_cast<int>(index));
    if (item == nullptr)
        return CB_ERR;
    if (!lengthOnly && buffer != 0)
        std::memcpy(reinterpret_cast<char*>(buffer), item->text.c_str(), item->text.size() + 1);
    return static_cast<LRESULT>(item->text.size());
}

// The messages that change or read the items; -2 when the message is none of them.
LRESULT ItemMessage(HWND combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<ComboBoxState> state = StateOf(combo);
    if (!state)
        return CB_ERR;
    ListBoxModel& items = state->model.items();
    const bool sorted = (GetWindowLongA(combo, GWL_STYLE) & CBS_SORT) != 0;
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const char* text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
        // CBS_SORT places added strings only; an inserted one goes to the index the caller gave.
        const int at = message == CB_ADDSTRING ? -1 : static_cast<int>(wParam);
        InvalidateRect(combo, nullptr, FALSE);
        return items.insert(at, text, sorted && message == CB_ADDSTRING);
    }
    case CB_DELETESTRING:
        if (!items.remove(static_cast<int>(wParam)))
            return CB_ERR;
        InvalidateRect(combo, nullptr, FALSE);
        return items.count();
    case CB_RESETCONTENT:
        // The list window goes before the items it shows; nothing is accepted.
        CloseUp(combo, false);
        items.clear();
        InvalidateRect(combo, nullptr, FALSE);
        return 0;
    case CB_SETCURSEL: {
        // A selection set by message sends no CBN_SELCHANGE; that comes only from Step and
        // CloseUp.
        const bool found = items.select(static_cast<int>(wParam));
        InvalidateRect(combo, nullptr, FALSE);
        return found ? static_cast<LRESULT>(wParam) : CB_ERR;
    }
    case CB_GETCURSEL:
        return items.current();
    case CB_GETCOUNT:
        return items.count();
    case CB_GETLBTEXT:
        return ItemText(*state, wParam, lParam, false);
    case CB_GETLBTEXTLEN:
        return ItemText(*state, wParam, lParam, true);
    case CB_GETDROPPEDSTATE:
        return state->model.dropped() ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam == 0)
            return CB_ERR;
        *reinterpret_cast<RECT*>(lParam) = DroppedPlace(combo, items.count());
        return TRUE;
    default:
        // Not CB_ERR, which is -1 and a real answer: ComboBoxProc takes -2 as leave to use
        // DefWindowProcA.
        return -2;
    }
}

} // namespace

namespace zx::user32 {

LRESULT CALLBACK ComboBoxProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // State is attached before WM_CREATE arrives and released at WM_NCDESTROY, the last message a
    // window gets.
    case WM_NCCREATE:
        ComboBoxes::attach(combo, std::make_shared<ComboBoxState>());
        return DefWindowProcA(combo, message, wParam, lParam);
    case WM_GETDLGCODE:
        // While the list is down, Enter and Escape are its own.
        return (Dropped(combo) ? DLGC_WANTALLKEYS : 0) | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case CB_SHOWDROPDOWN:
        if (wParam)
            Drop(combo);
        else
            CloseUp(combo, false);
        return TRUE;
    case WM_KEYDOWN:
        OnKeyDown(combo, wParam, false);
        return 0;
    // Control characters are left out, and so are space and the bytes of longer UTF-8 characters,
    // since StepToLetter matches a single byte.
    case WM_CHAR:
        // A typed letter steps to the next item it begins.
        if (static_cast<unsigned char>(wParam) > 0x20 && static_cast<unsigned char>(wParam) < 0x7F)
            Step(combo, StepToLetter, static_cast<int>(wParam));
        return 0;
    // Alt with another key goes on to DefWindowProcA, so Alt+F4 keeps its system meaning and does
    // not toggle the list.
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            OnKeyDown(combo, wParam, true);
            return 0;
        }
        return DefWindowProcA(combo, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(combo, lParam);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(combo, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        // Dropped, the wheel turns the list (or nothing, when it shows every
        // item) and goes no further: the window behind must not move under it.
        if (std::shared_ptr<ComboBoxState> state = StateOf(combo); state && state->list != nullptr) {
            SendMessageA(state->list, WM_MOUSEWHEEL, wParam, lParam);
            return 0;
        }
        return DefWindowProcA(combo, message, wParam, lParam);
    // lParam is the window that gains the capture; the combo box taking it itself must not close
    // the list. WM_CANCELMODE carries 0 and so closes it.
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        if (reinterpret_cast<HWND>(lParam) != combo)
            CloseUp(combo, false);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(combo, nullptr, FALSE);
        Notify(combo, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        CloseUp(combo, false);
        InvalidateRect(combo, nullptr, FALSE);
        Notify(combo, CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(combo, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        Paint(combo);
        return 0;
    // Claims the background as erased; Paint covers the whole client area itself, which avoids
    // flicker.
    case WM_ERASEBKGND:
        return 1;
    // The list is owned by the top-level window, so destroying the combo box would not take it
    // along. It has to be closed while the state is still attached.
    case WM_DESTROY:
        CloseUp(combo, false);
        return 0;
    case WM_NCDESTROY:
        ComboBoxes::release(combo);
        return 0;
    default:
        if (message >= CB_ADDSTRING && message <= CB_GETDROPPEDSTATE) {
            const LRESULT result = ItemMessage(combo, message, wParam, lParam);
            if (result != -2)
                return result;
        }
        return DefWindowProcA(combo, message, wParam, lParam);
    }
}

} // namespace zx::user32
