// The "Edit" window: the model of EditModel.h per window, keys and mouse
// turned into its operations, and painting of the visible part.
#include <algorithm>
#include <cstring>

#include "platform/gdi32/gdi32.h"
#include "platform/user32/ControlState.h"
#include "platform/user32/EditControl.h"
#include "platform/user32/EditModel.h"
#include "platform/user32/dialogs.h"

using namespace zx::user32;

namespace {

using Edits = ControlState<EditModel>;

// The model is copied out and back, so that what the parent does when it
// hears of a change (it may well set the text, or destroy the field) is
// never undone by a copy written after it.
EditModel Get(HWND edit)
{
    std::shared_ptr<EditModel> model = Edits::of(edit);
    return model ? *model : EditModel{};
}

void Put(HWND edit, const EditModel& model)
{
    if (std::shared_ptr<EditModel> stored = Edits::of(edit))
        *stored = model; // gone: nothing to keep
}

SIZE CharacterSize(HWND edit)
{
    HDC dc = GetDC(edit);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(edit, dc);
    return {std::max<LONG>(metrics.tmAveCharWidth, 1), std::max<LONG>(metrics.tmHeight, 1)};
}

int VisibleColumns(HWND edit)
{
    RECT client;
    GetClientRect(edit, &client);
    return std::max<int>(1, (client.right - client.left) / CharacterSize(edit).cx);
}

// The field is laid out in columns of the average character: a character
// takes as many whole ones as its width fills (a wide one on a terminal
// two), and at least one.
ColumnsOf ColumnsIn(HDC dc, LONG columnWidth)
{
    return [dc, columnWidth](std::string_view character) {
        SIZE size{};
        GetTextExtentPoint32A(dc, character.data(), static_cast<int>(character.size()), &size);
        return std::max<int>(1, static_cast<int>(size.cx / columnWidth));
    };
}

// A context of the field for measuring, given back when it goes.
class MeasuringContext {
public:
    explicit MeasuringContext(HWND edit) : m_edit(edit), m_dc(GetDC(edit)) {}
    ~MeasuringContext() { ReleaseDC(m_edit, m_dc); }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;
    HDC dc() const { return m_dc; }

private:
    HWND m_edit;
    HDC m_dc;
};

void NotifyParent(HWND edit, WORD code)
{
    SendMessageA(GetParent(edit), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(edit)), code),
                 reinterpret_cast<LPARAM>(edit));
}

// Stores the model with the caret in view and repaints; the parent hears
// EN_CHANGE when the text changed.
void Update(HWND edit, EditModel& model, bool textChanged)
{
    const MeasuringContext context(edit);
    model.keepCaretVisible(VisibleColumns(edit), ColumnsIn(context.dc(), CharacterSize(edit).cx));
    Put(edit, model);
    InvalidateRect(edit, nullptr, FALSE);
    if (textChanged)
        NotifyParent(edit, EN_CHANGE);
}

bool ReadOnly(HWND edit) { return (GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) != 0; }

bool Pressed(int key) { return (GetKeyState(key) & 0x8000) != 0; }

void OnKeyDown(HWND edit, WPARAM key)
{
    EditModel model = Get(edit);
    const bool shift = Pressed(VK_SHIFT);
    bool changed = false;
    switch (key) {
    case VK_LEFT:
        model.moveLeft(shift);
        break;
    case VK_RIGHT:
        model.moveRight(shift);
        break;
    case VK_HOME:
        model.moveTo(0, shift);
        break;
    case VK_END:
        model.moveTo(model.length(), shift);
        break;
    case VK_DELETE:
        if (ReadOnly(edit))
            return;
        changed = model.deleteForward();
        break;
    case 'A':
        if (!Pressed(VK_CONTROL))
            return;
        model.selectAll();
        break;
    default:
        return;
    }
    Update(edit, model, changed);
}

void OnChar(HWND edit, WPARAM character)
{
    if (ReadOnly(edit))
        return;
    EditModel model = Get(edit);
    const char c = static_cast<char>(character);
    bool changed;
    if (c == '\b')
        changed = model.backspace();
    else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
        changed = model.type(c); // a character of several bytes comes a byte a message
    else
        return; // other control characters (Enter, Tab, Ctrl+letter) type nothing
    Update(edit, model, changed);
}

void OnMouse(HWND edit, LPARAM lParam, bool extend)
{
    EditModel model = Get(edit);
    const LONG columnWidth = CharacterSize(edit).cx;
    const MeasuringContext context(edit);
    model.moveTo(model.positionAtColumn(GET_X_LPARAM(lParam) / columnWidth, ColumnsIn(context.dc(), columnWidth)),
                 extend);
    Update(edit, model, false);
}

void Paint(HWND edit)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(edit, &paint);
    RECT client;
    GetClientRect(edit, &client);
    const EditModel model = Get(edit);
    const SIZE cell = CharacterSize(edit);
    const bool enabled = IsWindowEnabled(edit);
    FillRect(dc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    const int visible = std::max<int>(1, (client.right - client.left) / cell.cx);
    const ColumnsOf columns = ColumnsIn(dc, cell.cx);
    const bool focused = GetFocus() == edit;
    const std::string& text = model.text();
    SetBkMode(dc, OPAQUE);
    int caretColumn = -1;
    int column = 0;
    for (int i = model.scroll(); i < model.length() && column < visible; i = model.nextPosition(i)) {
        const int width = model.columnsAt(i, columns);
        if (column + width > visible)
            break;
        if (i == model.caret())
            caretColumn = column;
        const bool selected = focused && i >= model.selectionStart() && i < model.selectionEnd();
        SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : enabled ? COLOR_WINDOW : COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        TextOutA(dc, column * cell.cx, 0, text.c_str() + i, model.nextPosition(i) - i);
        column += width;
    }
    if (model.caret() == model.length() && column < visible)
        caretColumn = column;
    if (focused && !model.hasSelection() && caretColumn >= 0 && model.caret() >= model.scroll()) {
        // The caret is the character cell it stands before, shown reversed.
        const int width = model.columnsAt(model.caret(), columns);
        RECT caret{caretColumn * cell.cx, 0, (caretColumn + width) * cell.cx, cell.cy};
        FillRect(dc, &caret, GetSysColorBrush(COLOR_HIGHLIGHT));
        if (model.caret() < model.length()) {
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            TextOutA(dc, caret.left, 0, text.c_str() + model.caret(),
                     model.nextPosition(model.caret()) - model.caret());
        }
    }
    EndPaint(edit, &paint);
}

LRESULT CopyText(HWND edit, WPARAM size, LPARAM buffer)
{
    if (buffer == 0 || size == 0)
        return 0;
    const EditModel model = Get(edit);
    const std::size_t n = std::min(model.text().size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), model.text().data(), n);
    reinterpret_cast<char*>(buffer)[n] = '\0';
    return static_cast<LRESULT>(n);
}

} // namespace

namespace zx::user32 {

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        Edits::attach(edit, std::make_shared<EditModel>());
        return DefWindowProcA(edit, message, wParam, lParam);
    case WM_CREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        EditModel model;
        if (create != nullptr && create->lpszName != nullptr)
            model.setText(create->lpszName);
        Put(edit, model);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
        EditModel model = Get(edit);
        model.setText(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
        Update(edit, model, true);
        return TRUE;
    }
    case WM_GETTEXT:
        return CopyText(edit, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return Get(edit).length();
    case EM_GETSEL: {
        const EditModel model = Get(edit);
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(model.selectionStart());
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(model.selectionEnd());
        return MAKELONG(static_cast<WORD>(model.selectionStart()), static_cast<WORD>(model.selectionEnd()));
    }
    case EM_SETSEL: {
        EditModel model = Get(edit);
        model.setSelection(static_cast<int>(wParam), static_cast<int>(lParam));
        Update(edit, model, false);
        return 0;
    }
    case EM_REPLACESEL: {
        EditModel model = Get(edit);
        const bool changed = model.insert(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
        Update(edit, model, changed);
        return 0;
    }
    case EM_LIMITTEXT: {
        EditModel model = Get(edit);
        model.setLimit(static_cast<int>(wParam));
        Update(edit, model, false);
        return 0;
    }
    case EM_GETLIMITTEXT:
        return Get(edit).limit();
    case WM_KEYDOWN:
        OnKeyDown(edit, wParam);
        return 0;
    case WM_CHAR:
        OnChar(edit, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(edit);
        OnMouse(edit, lParam, (wParam & MK_SHIFT) != 0);
        SetCapture(edit);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == edit && (wParam & MK_LBUTTON))
            OnMouse(edit, lParam, true);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == edit)
            ReleaseCapture();
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(edit, nullptr, FALSE);
        NotifyParent(edit, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(edit, nullptr, FALSE);
        NotifyParent(edit, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(edit, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        Paint(edit);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCDESTROY:
        Edits::release(edit);
        return 0;
    default:
        return DefWindowProcA(edit, message, wParam, lParam);
    }
}

} // namespace zx::user32
