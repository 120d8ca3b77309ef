// The "Button" class, push buttons: a click by the mouse (press and release
// on the button), by Space, or by BM_CLICK tells the parent BN_CLICKED.
#include <string>

#include "platform/user32/ControlState.h"
#include "platform/user32/DialogState.h"

using namespace zx::user32;

namespace {

// The two differ while the mouse is held: dragging off the button clears pushed but keeps
// tracking, so coming back presses it in again.
struct ButtonState {
    bool pushed = false;   // drawn pressed in
    bool tracking = false; // the mouse went down on it and has not come up
};

using Buttons = ControlState<ButtonState>;

// Returns a copy, so changes must go back through Set. A button with no state attached reads as
// not pushed and not tracking.
ButtonState Get(HWND button)
{
    std::shared_ptr<ButtonState> state = Buttons::of(button);
    return state ? *state : ButtonState{};
}

void Set(HWND button, const ButtonState& state)
{
    std::shared_ptr<ButtonState> stored = Buttons::of(button);
    if (!stored)
        return;
    // Only pushed affects the look, so a change of tracking alone causes no repaint.
    bool repaint = stored->pushed != state.pushed;
    *stored = state;
    if (repaint)
        InvalidateRect(button, nullptr, FALSE);
}

DWORD TypeOf(HWND button) { return static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)) & BS_TYPEMASK; }

bool IsDefault(HWND button) { return TypeOf(button) == BS_DEFPUSHBUTTON; }

// The single way a click reaches the parent, so a disabled button stays silent whatever triggered
// it. The send is synchronous and the parent may destroy the button in its handler, which is why
// callers do this last.
void NotifyClicked(HWND button)
{
    if (!IsWindowEnabled(button))
        return;
    SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(button)), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// The coordinates are signed: with the mouse captured, a pointer 5 pixels left of the button gives
// -5, not 65531. The right and bottom edges count as outside.
bool Inside(HWND button, LPARAM lParam)
{
    RECT client;
    GetClientRect(button, &client);
    return PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

// Where the display shows edges: a raised face (sunken while pushed), the
// default button framed in black, the focus a dotted rectangle inside.
void PaintWithEdges(HWND button, HDC dc, RECT client, bool focused, bool enabled)
{
    const bool pushed = Get(button).pushed;
    if (IsDefault(button)) {
        FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
        // Moves the edge inside the black frame, which would otherwise be drawn over.
        InflateRect(&client, -1, -1);
    }
    // BF_MIDDLE fills the face, and BF_ADJUST shrinks client to the area inside the edge, which
    // the label and focus rectangle then use.
    DrawEdge(dc, &client, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    char text[256];
    // A caption of more than 255 characters is cut to fit.
    GetWindowTextA(button, text, sizeof text);
    // A separate copy, so that the shift of a pushed label leaves the focus rectangle where it is.
    RECT label = client;
    if (pushed)
        OffsetRect(&label, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawTextA(dc, text, -1, &label, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (focused) {
        InflateRect(&client, -2, -2);
        DrawFocusRect(dc, &client);
    }
}

void PaintFlat(HWND button, HDC dc, RECT client, bool focused, bool enabled)
{
    // Pushed takes precedence over focused, so a press shows on the focused button too.
    int face = Get(button).pushed ? COLOR_BTNSHADOW : focused ? COLOR_HIGHLIGHT : COLOR_3DLIGHT;
    FillRect(dc, &client, GetSysColorBrush(face));
    char text[256];
    GetWindowTextA(button, text, sizeof text);
    // The default button wears brackets: the terminal has no thick frame.
    std::string label = IsDefault(button) ? "[ " + std::string(text) + " ]" : std::string(text);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    DrawTextA(dc, label.c_str(), -1, &client, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (focused)
        DrawFocusRect(dc, &client);
}

void Paint(HWND button)
{
    PAINTSTRUCT paint;
    // BeginPaint also marks the area as valid; without it WM_PAINT would keep coming. EndPaint
    // must follow on every path.
    HDC dc = BeginPaint(button, &paint);
    RECT client;
    GetClientRect(button, &client);
    const bool focused = GetFocus() == button;
    const bool enabled = IsWindowEnabled(button);
    // An edge width of 0 means the display has no room for drawn edges, so the state is shown by
    // colours and brackets instead.
    if (GetSystemMetrics(SM_CXEDGE) > 0)
        PaintWithEdges(button, dc, client, focused, enabled);
    else
        PaintFlat(button, dc, client, focused, enabled);
    EndPaint(button, &paint);
}

} // namespace

namespace zx::user32 {

// Runs each button from messages and the small state attached to its window. Mouse and Space
// presses both set pushed and clear it again before the parent is told, so a parent that opens a
// dialog from its handler does not leave the button drawn pressed in.
LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_BUTTON | (IsDefault(button) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_PAINT:
        Paint(button);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint fills it all
    case WM_SETFOCUS:
    case WM_ENABLE:
        InvalidateRect(button, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        // The capture is given up only if a mouse press took it. Losing the focus ends the press
        // without a click.
        if (Get(button).tracking)
            ReleaseCapture();
        Set(button, {});
        InvalidateRect(button, nullptr, FALSE);
        return 0;
    // The second press of a quick pair can arrive as a double-click message; treating it as a
    // press lets every one of them click.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(button);
        // With the capture, moves and the release arrive here even when the pointer has left the
        // button.
        SetCapture(button);
        Set(button, {true, true});
        return 0;
    case WM_MOUSEMOVE:
        // Without a press that began on this button, moves are ignored.
        if (ButtonState s = Get(button); s.tracking)
            Set(button, {Inside(button, lParam), true});
        return 0;
    case WM_LBUTTONUP: {
        // A copy taken before the release, because ReleaseCapture can bring WM_CAPTURECHANGED into
        // this procedure and reset the stored state.
        ButtonState s = Get(button);
        if (!s.tracking)
            return 0;
        ReleaseCapture();
        Set(button, {});
        // Letting go outside the button cancels the click.
        if (Inside(button, lParam))
            NotifyClicked(button);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the mouse, so the press is dropped. A message naming this button as
        // the new holder leaves it alone.
        if (Get(button).tracking && reinterpret_cast<HWND>(lParam) != button)
            Set(button, {});
        return 0;
    case WM_KEYDOWN:
        // Key repeat sets the same state again and so causes no repaint. Tracking is carried over
        // so that a mouse press under way is kept.
        if (wParam == VK_SPACE)
            Set(button, {true, Get(button).tracking});
        return 0;
    case WM_KEYUP:
        // Requires pushed, so releasing a Space that was pressed before the focus arrived does not
        // click.
        if (wParam == VK_SPACE && Get(button).pushed) {
            Set(button, {});
            NotifyClicked(button);
        }
        return 0;
    // Clicks at once, without showing the button pressed in.
    case BM_CLICK:
        NotifyClicked(button);
        return 0;
    case BM_GETSTATE:
        return (Get(button).pushed ? BST_PUSHED : 0) | (GetFocus() == button ? BST_FOCUS : 0);
    case BM_SETSTATE:
        // Changes the look only; the parent is told nothing.
        Set(button, {wParam != 0, Get(button).tracking});
        return 0;
    case BM_SETSTYLE: {
        DWORD style = static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE));
        // Replaces only the type bits: style 0x50010000 with wParam 1 becomes 0x50010001, a
        // default button, with its window bits kept.
        SetWindowLongA(button, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (lParam)
            InvalidateRect(button, nullptr, FALSE);
        return 0;
    }
    case WM_SETTEXT: {
        // The text is stored first, so that the repaint reads the new caption.
        LRESULT result = DefWindowProcA(button, message, wParam, lParam);
        InvalidateRect(button, nullptr, FALSE);
        return result;
    }
    case WM_NCCREATE:
        // Attached before the default handling, so the state exists for the messages that follow
        // during creation.
        Buttons::attach(button, std::make_shared<ButtonState>());
        return DefWindowProcA(button, message, wParam, lParam);
    case WM_NCDESTROY:
        // From here on Get reports an idle button and Set does nothing.
        Buttons::release(button);
        return 0;
    default:
        return DefWindowProcA(button, message, wParam, lParam);
    }
}

} // namespace zx::user32
