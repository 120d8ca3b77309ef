// The static control: a text or an icon, drawn on the dialog's face.
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/gdi32/TextWidth.h"
#include "platform/user32/ControlState.h"
#include "platform/user32/DialogState.h"
#include "platform/user32/TextWrap.h"
#include "platform/user32/resources.h"

namespace {

using zx::user32::ControlState;

// Attached at WM_NCCREATE and released at WM_NCDESTROY. It holds just the handle, so releasing the
// state does not destroy the icon.
struct StaticState {
    HICON icon = nullptr; // SS_ICON: the icon shown
};
using Statics = ControlState<StaticState>;

HICON IconOf(HWND control)
{
    std::shared_ptr<StaticState> state = Statics::of(control);
    return state ? state->icon : nullptr;
}

// The icon it replaces.
HICON SetIcon(HWND control, HICON icon)
{
    std::shared_ptr<StaticState> state = Statics::of(control);
    return state ? std::exchange(state->icon, icon) : nullptr;
}

// Takes the icon's number from a text such as "#101", which loads icon 101; a text without the
// leading # gives no icon.
HICON IconFromText(HWND control)
{
    char text[16];
    GetWindowTextA(control, text, sizeof text);
    if (text[0] != '#')
        return nullptr;
    long id = std::strtol(text + 1, nullptr, 10);
    // The range is checked before the cast to WORD, which would turn 65537 into 1. A text like
    // "#abc" parses as 0 and is refused too.
    return id > 0 && id <= 0xFFFF ? LoadIconA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(id))) : nullptr;
}

// Draws the text row by row. WrapText does the breaking with widths measured on this dc, so
// DrawTextA gets DT_SINGLELINE and has just the alignment and prefixes left to handle.
void PaintText(HWND control, HDC dc, const RECT& client, DWORD style)
{
    // Sized without the terminator, which lands on the string's own closing null: for "OK" the
    // string holds two characters and the call passes a size of 3.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)), '\0');
    GetWindowTextA(control, text.data(), static_cast<int>(text.size()) + 1);
    UINT align = (style & SS_TYPEMASK) == SS_CENTER  ? DT_CENTER
                 : (style & SS_TYPEMASK) == SS_RIGHT ? DT_RIGHT
                                                     : DT_LEFT;
    UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(control) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    std::vector<std::string> lines = zx::user32::WrapText(
        text, client.right, [&](std::string_view piece) { return zx::gdi32::TextWidth(dc, piece); });
    SIZE line{};
    GetTextExtentPoint32A(dc, "X", 1, &line);
    RECT row = client;
    for (const std::string& piece : lines) {
        // A row that starts inside the client area is drawn even if it ends below it: with 8-pixel
        // rows in 20 pixels, those at 0, 8 and 16 are drawn.
        if (row.top >= client.bottom)
            break;
        row.bottom = row.top + line.cy;
        DrawTextA(dc, piece.c_str(), -1, &row, align | prefix | DT_SINGLELINE);
        row.top = row.bottom;
    }
}

void Paint(HWND control)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    RECT client;
    GetClientRect(control, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
    if ((style & SS_TYPEMASK) == SS_ICON) {
        if (HICON icon = IconOf(control))
            DrawIcon(dc, 0, 0, icon);
    } else {
        PaintText(control, dc, client, style);
    }
    EndPaint(control, &paint);
}

} // namespace

namespace zx::user32 {

LRESULT CALLBACK StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // The state has to be there before WM_CREATE, where SetIcon stores into it.
        Statics::attach(control, std::make_shared<StaticState>());
        return DefWindowProcA(control, message, wParam, lParam);
    case WM_CREATE:
        // The text names the icon only at creation; a later WM_SETTEXT leaves the icon as it is,
        // and STM_SETICON replaces it.
        if ((GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            SetIcon(control, IconFromText(control));
        return 0;
    case WM_PAINT:
        Paint(control);
        return 0;
    case WM_ERASEBKGND:
        // Reports the erasing as done, since Paint fills the whole client area with the face
        // itself.
        return 1;
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(control, message, wParam, lParam);
        // Comes after the default handling has stored the text, because PaintText reads it back
        // from the window.
        InvalidateRect(control, nullptr, TRUE);
        return result;
    }
    case STM_SETICON: {
        HICON previous = SetIcon(control, reinterpret_cast<HICON>(wParam));
        InvalidateRect(control, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(IconOf(control));
    case WM_NCDESTROY:
        Statics::release(control);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return DefWindowProcA(control, message, wParam, lParam);
    }
}

} // namespace zx::user32
