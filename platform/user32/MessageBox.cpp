#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Display.h"
#include "platform/user32/user32.h"

namespace zx::user32 {
namespace {

// The box is laid out in characters and lines of the display's font.
int CharWidth() { return zx::display::CurrentDisplay().font().metrics().averageWidth; }
int LineHeight() { return zx::display::CurrentDisplay().font().metrics().height; }

std::mutex g_shownMutex;
std::vector<std::string> g_shown;

void RecordShown(LPCSTR text)
{
    std::lock_guard lock(g_shownMutex);
    g_shown.emplace_back(text ? text : "");
}

struct Button {
    int id;
    const char* label;
};

std::vector<Button> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

std::size_t DefaultIndex(UINT type, std::size_t count)
{
    std::size_t index = (type & MB_DEFMASK) >> 8;
    return index < count ? index : 0;
}

int DefaultButton(UINT type)
{
    auto buttons = ButtonsOf(type);
    return buttons[DefaultIndex(type, buttons.size())].id;
}

// Lines of at most kWrap characters, broken at spaces where possible.
constexpr std::size_t kWrap = 60;

std::vector<std::string> WrapText(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        while (!line.empty() && (line.back() == '\r'))
            line.remove_suffix(1);
        while (line.size() > kWrap) {
            auto cut = line.rfind(' ', kWrap);
            if (cut == std::string_view::npos || cut == 0)
                cut = kWrap;
            lines.emplace_back(line.substr(0, cut));
            line.remove_prefix(std::min(line.size(), cut + (line[cut] == ' ' ? 1 : 0)));
        }
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

struct BoxState {
    std::string caption;
    std::vector<std::string> lines;
    std::vector<Button> buttons;
    std::size_t focused = 0;
    int icon = 0;
    int result = 0;
    bool done = false;
    int columns = 0;
};

constexpr int kIconColumns = 5; // " ! " and a gap
constexpr int kButtonColumns = 10;

int ButtonsLeft(const BoxState& s)
{
    int total = static_cast<int>(s.buttons.size()) * kButtonColumns;
    return (s.columns - total) / 2;
}

int ButtonRow(const BoxState& s) { return 2 + static_cast<int>(s.lines.size()) + 1; }

void Paint(HWND window, BoxState& s)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT caption{0, 0, client.right, LineHeight()};
    FillRect(dc, &caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT captionText{CharWidth(), 0, client.right - CharWidth(), LineHeight()};
    DrawTextA(dc, s.caption.c_str(), -1, &captionText, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    int textLeft = 2 * CharWidth();
    if (s.icon) {
        const char* mark = s.icon == MB_ICONEXCLAMATION ? " ! " : s.icon == MB_ICONQUESTION ? " ? "
                           : s.icon == MB_ICONHAND         ? " X "
                                                           : " i ";
        COLORREF back = s.icon == MB_ICONEXCLAMATION ? RGB(255, 255, 0) : s.icon == MB_ICONHAND ? RGB(255, 0, 0)
                                                                                                : RGB(0, 0, 255);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, back);
        SetTextColor(dc, s.icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
        TextOutA(dc, 2 * CharWidth(), 2 * LineHeight(), mark, 3);
        SetBkMode(dc, TRANSPARENT);
        textLeft += kIconColumns * CharWidth();
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (std::size_t i = 0; i < s.lines.size(); ++i)
        TextOutA(dc, textLeft, static_cast<int>(2 + i) * LineHeight(), s.lines[i].c_str(),
                 static_cast<int>(s.lines[i].size()));
    int left = ButtonsLeft(s);
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        RECT button{(left + static_cast<int>(i) * kButtonColumns + 1) * CharWidth(), ButtonRow(s) * LineHeight(),
                    (left + static_cast<int>(i + 1) * kButtonColumns - 1) * CharWidth(),
                    (ButtonRow(s) + 1) * LineHeight()};
        FillRect(dc, &button, GetSysColorBrush(i == s.focused ? COLOR_HIGHLIGHT : COLOR_3DLIGHT));
        SetTextColor(dc, GetSysColor(i == s.focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        DrawTextA(dc, s.buttons[i].label, -1, &button, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        if (i == s.focused)
            DrawFocusRect(dc, &button);
    }
    EndPaint(window, &paint);
}

void Finish(BoxState& s, int result)
{
    s.result = result;
    s.done = true;
}

int CancelResult(const BoxState& s)
{
    for (const Button& b : s.buttons)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    return s.buttons.size() == 1 ? s.buttons[0].id : 0;
}

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* s = reinterpret_cast<BoxState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!s)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        Paint(window, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_KEYDOWN:
        switch (static_cast<int>(wParam)) {
        case VK_RETURN:
        case VK_SPACE:
            Finish(*s, s->buttons[s->focused].id);
            break;
        case VK_ESCAPE:
            if (int r = CancelResult(*s))
                Finish(*s, r);
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_TAB: {
            std::size_t n = s->buttons.size();
            bool back = wParam == VK_LEFT || (wParam == VK_TAB && (GetKeyState(VK_SHIFT) & 0x8000));
            s->focused = back ? (s->focused + n - 1) % n : (s->focused + 1) % n;
            InvalidateRect(window, nullptr, FALSE);
            break;
        }
        default:
            // The first letter of a button presses it.
            for (const Button& b : s->buttons)
                if (static_cast<int>(wParam) == b.label[0])
                    Finish(*s, b.id);
            break;
        }
        return 0;
    case WM_LBUTTONUP: {
        int column = GET_X_LPARAM(lParam) / CharWidth() - ButtonsLeft(*s);
        int row = GET_Y_LPARAM(lParam) / LineHeight();
        if (row == ButtonRow(*s) && column >= 0 && column < static_cast<int>(s->buttons.size()) * kButtonColumns)
            Finish(*s, s->buttons[static_cast<std::size_t>(column / kButtonColumns)].id);
        return 0;
    }
    case WM_CLOSE:
        if (int r = CancelResult(*s))
            Finish(*s, r);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

constexpr char kBoxClass[] = "ZavexMessageBox";

void RegisterBoxClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA c{};
        c.lpfnWndProc = BoxProc;
        c.lpszClassName = kBoxClass;
        RegisterClassA(&c);
    });
}

int ShowOnTerminal(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    RegisterBoxClass();
    BoxState s;
    s.caption = caption ? caption : "Error";
    s.lines = WrapText(text ? text : "");
    s.buttons = ButtonsOf(type);
    s.focused = DefaultIndex(type, s.buttons.size());
    s.icon = static_cast<int>(type & MB_ICONMASK);
    int widest = 0;
    for (const std::string& line : s.lines)
        widest = std::max(widest, static_cast<int>(line.size()));
    int textColumns = widest + (s.icon ? kIconColumns : 0);
    s.columns = std::max({textColumns + 4, static_cast<int>(s.caption.size()) + 4,
                          static_cast<int>(s.buttons.size()) * kButtonColumns + 4});
    int rows = ButtonRow(s) + 2;
    int width = s.columns * CharWidth(), height = rows * LineHeight();
    int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2 / CharWidth() * CharWidth());
    int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2 / LineHeight() * LineHeight());
    HWND previousFocus = GetFocus();
    HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, kBoxClass, s.caption.c_str(), WS_POPUP, x, y, width, height,
                               owner, nullptr, nullptr, nullptr);
    if (!box)
        return 0;
    SetWindowLongPtrA(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&s));
    ShowWindow(box, SW_SHOW);
    SetFocus(box);
    // The box also ends when it is destroyed with its owner (closing the
    // main window on a termination signal); the answer is then the default.
    RunModalLoop(owner, [&] { return s.done || !IsWindow(box); });
    if (!s.done)
        s.result = DefaultButton(type);
    if (IsWindow(box)) {
        SetWindowLongPtrA(box, GWLP_USERDATA, 0);
        DestroyWindow(box);
    }
    if (previousFocus && IsWindow(previousFocus))
        SetFocus(previousFocus);
    return s.result;
}

} // namespace

std::vector<std::string> TakeShownMessageBoxes()
{
    std::lock_guard lock(g_shownMutex);
    return std::exchange(g_shown, {});
}

} // namespace zx::user32

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    zx::user32::RecordShown(text);
    if (zx::display::CurrentDisplay().capabilities().personSees)
        return zx::user32::ShowOnTerminal(owner, text, caption, type);
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
    return zx::user32::DefaultButton(type);
}
