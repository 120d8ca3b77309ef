// The "Edit" window: the model of EditModel.h per window, keys and mouse
// turned into its operations, and painting of the visible part.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi32/gdi32.h"
#include "platform/user32/ControlState.h"
#include "platform/user32/EditControl.h"
#include "platform/user32/EditModel.h"
#include "platform/user32/FrameEdges.h"
#include "platform/user32/dialogs.h"

using namespace zx::user32;

namespace {

using Edits = ControlState<EditModel>;

// The model is copied out and back, so that what the parent does when it
// hears of a change (it may well set the text, or destroy the field) is
// never undone by a copy written after it.
EditModel Get(HWND edit)
{
    // When the state is gone, an empty model stands in, so callers need no null check.
    std::shared_ptr<EditModel> model = Edits::of(edit);
    return model ? *model : EditModel{};
}

void Put(HWND edit, const EditModel& model)
{
    if (std::shared_ptr<EditModel> stored = Edits::of(edit))
        *stored = model; // gone: nothing to keep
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

// The field's text is laid out by the advance of each character in the
// font: a cell (two for a wide character) on a terminal, a glyph's width
// on pixels. Characters are placed one after the other, without kerning.
WidthOf WidthsIn(HDC dc)
{
    return [dc](std::string_view character) {
        SIZE size{};
        GetTextExtentPoint32A(dc, character.data(), static_cast<int>(character.size()), &size);
        return std::max<int>(1, static_cast<int>(size.cx));
    };
}

// Where the text line goes in the client area: inset from the left on
// pixels (nothing on a cell screen, where it would cost a cell), and
// centred in the height a template gave the field.
struct TextPlace {
    RECT area;      // what the text may cover
    int cellWidth;  // the font's average character: the caret's after the text on a terminal
    bool cellCaret; // the caret is the cell it stands before, reversed
};

constexpr int kPixelMargin = 2;
constexpr int kThinCaretWidth = 1;

TextPlace TextPlaceOf(HWND edit, HDC dc)
{
    RECT client;
    GetClientRect(edit, &client);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    const int line = std::max<int>(metrics.tmHeight, 1);
    const bool pixels = DisplayShowsEdges();
    const int margin = pixels ? kPixelMargin : 0;
    const int top = std::max<int>(0, (client.bottom - client.top - line) / 2);
    return {{client.left + margin, top, std::max(client.left + margin + 1, client.right - margin), top + line},
            std::max<int>(metrics.tmAveCharWidth, 1),
            !pixels};
}

int VisibleWidth(const TextPlace& place) { return place.area.right - place.area.left; }

// What the caret takes from where it stands: the cell it covers on a
// terminal, a thin line on pixels.
int CaretWidth(const EditModel& model, const TextPlace& place, const WidthOf& width)
{
    if (!place.cellCaret)
        return kThinCaretWidth;
    return model.caret() < model.length() ? model.widthAt(model.caret(), width) : place.cellWidth;
}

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
    const TextPlace place = TextPlaceOf(edit, context.dc());
    const WidthOf width = WidthsIn(context.dc());
    model.keepCaretVisible(VisibleWidth(place), width, CaretWidth(model, place, width));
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
    const MeasuringContext context(edit);
    const TextPlace place = TextPlaceOf(edit, context.dc());
    model.moveTo(model.positionAt(GET_X_LPARAM(lParam) - place.area.left, WidthsIn(context.dc())), extend);
    Update(edit, model, false);
}

// The characters shown, from the first one, each with where it starts.
struct ShownCharacter {
    int position;
    int left;
};

std::vector<ShownCharacter> ShownCharacters(const EditModel& model, const WidthOf& width, int visible)
{
    std::vector<ShownCharacter> shown;
    for (int i = model.scroll(), left = 0; i < model.length(); i = model.nextPosition(i)) {
        const int w = model.widthAt(i, width);
        if (left + w > visible)
            break;
        shown.push_back({i, left});
        left += w;
    }
    return shown;
}

// The selection as one band behind its characters, from where its first
// one starts to where its last one ends, cut to the field.
void PaintSelection(HDC dc, const EditModel& model, const WidthOf& width, const TextPlace& place)
{
    const int start = std::max(model.offsetOf(model.selectionStart(), width), 0);
    const int end = std::min(model.offsetOf(model.selectionEnd(), width), VisibleWidth(place));
    if (end <= start)
        return;
    RECT band{place.area.left + start, place.area.top, place.area.left + end, place.area.bottom};
    FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
}

void PaintCaret(HDC dc, const EditModel& model, const WidthOf& width, const TextPlace& place)
{
    const int offset = model.offsetOf(model.caret(), width);
    const int caretWidth = CaretWidth(model, place, width);
    if (offset < 0 || offset + caretWidth > VisibleWidth(place))
        return;
    RECT caret{place.area.left + offset, place.area.top, place.area.left + offset + caretWidth, place.area.bottom};
    if (!place.cellCaret) {
        FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
        return;
    }
    // The character cell the caret stands before, shown reversed.
    FillRect(dc, &caret, GetSysColorBrush(COLOR_HIGHLIGHT));
    if (model.caret() < model.length()) {
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutA(dc, caret.left, caret.top, model.text().c_str() + model.caret(),
                 model.nextPosition(model.caret()) - model.caret());
    }
}

void Paint(HWND edit)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(edit, &paint);
    RECT client;
    GetClientRect(edit, &client);
    const EditModel model = Get(edit);
    const bool enabled = IsWindowEnabled(edit);
    FillRect(dc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    const TextPlace place = TextPlaceOf(edit, dc);
    const WidthOf width = WidthsIn(dc);
    const bool focused = GetFocus() == edit;
    if (focused)
        PaintSelection(dc, model, width, place);
    SetBkMode(dc, TRANSPARENT);
    for (const ShownCharacter& c : ShownCharacters(model, width, VisibleWidth(place))) {
        const bool selected = focused && c.position >= model.selectionStart() && c.position < model.selectionEnd();
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        TextOutA(dc, place.area.left + c.left, place.area.top, model.text().c_str() + c.position,
                 model.nextPosition(c.position) - c.position);
    }
    // A cell caret would hide the selection's first character on a terminal.
    if (focused && (!place.cellCaret || !model.hasSelection()))
        PaintCaret(dc, model, width, place);
    EndPaint(edit, &paint);
}

LRESULT CopyText(HWND edit, WPARAM size, LPARAM buffer)
{
    if (buffer == 0 || size == 0)
        return 0;
    const EditModel model = Get(edit);
    // One byte is reserved for the terminator: a buffer of 5 and the text "abcdefg" give "abcd",
    // and 4 is returned, which leaves out the terminator. The guard above keeps size - 1 from
    // wrapping round.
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
        // Attached before WM_CREATE, whose Put stores into existing state and does nothing without
        // it.
        Edits::attach(edit, std::make_shared<EditModel>());
        return DefWindowProcA(edit, message, wParam, lParam);
    case WM_CREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        EditModel model;
        if (create != nullptr && create->lpszName != nullptr)
            model.setText(create->lpszName);
        // Put rather than Update, so the initial text sends the parent no EN_CHANGE.
        Put(edit, model);
        return 0;
    }
    case WM_GETDLGCODE:
        // Asks the dialog's keyboard handling to leave characters and arrow keys to the field, as
        // they type and move the caret here.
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
        // The packed result has only 16 bits for each position; the pointers, when given, receive
        // the full values.
        return MAKELONG(static_cast<WORD>(model.selectionStart()), static_cast<WORD>(model.selectionEnd()));
    }
    case EM_SETSEL: {
        EditModel model = Get(edit);
        // A -1 in either parameter stays negative through the cast, which setSelection reads as
        // "no selection" or "to the end".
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
        // A double click arrives in place of the second press, so it is handled as one. The
        // capture keeps mouse moves coming when a drag leaves the field, until the button is
        // released.
        SetFocus(edit);
        OnMouse(edit, lParam, (wParam & MK_SHIFT) != 0);
        SetCapture(edit);
        return 0;
    case WM_MOUSEMOVE:
        // Only a drag that began in this field extends the selection; without the capture, passing
        // the mouse over it does nothing.
        if (GetCapture() == edit && (wParam & MK_LBUTTON))
            OnMouse(edit, lParam, true);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == edit)
            ReleaseCapture();
        return 0;
    case WM_SETFOCUS:
        // Paint draws the caret and the selection only with the focus, so gaining or losing it
        // needs a repaint.
        InvalidateRect(edit, nullptr, FALSE);
        NotifyParent(edit, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(edit, nullptr, FALSE);
        NotifyParent(edit, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        // The colours depend on the enabled state.
        InvalidateRect(edit, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        Paint(edit);
        return 0;
    case WM_ERASEBKGND:
        // Reported as erased because Paint fills the whole client area itself; erasing first would
        // only add flicker.
        return 1;
    case WM_NCDESTROY:
        Edits::release(edit);
        return 0;
    default:
        return DefWindowProcA(edit, message, wParam, lParam);
    }
}

} // namespace zx::user32
