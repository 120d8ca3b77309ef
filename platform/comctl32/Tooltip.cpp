/*
 * Turns relayed mouse messages into a popup showing one tool's text. A relayed move is hit-tested
 * against the registered rectangles, the tracker receives the resulting key, and the action it
 * returns is carried out here with one timer and the window itself. When that timer fires, the
 * tracker is asked again, which closes the loop. Text is fetched as the tip is about to show and
 * kept in m_shown, which painting and TTM_GETTEXTA both read.
 */
#include "platform/comctl32/Tooltip.h"

#include <algorithm>
#include <memory>

#include "platform/comctl32/BarText.h"
#include "platform/kernel32/Resources.h"
#include "platform/user32/ControlState.h"

namespace zx::comctl32 {
namespace {

// One id serves both the initial and the automatic pop delay: setting it again replaces the
// running timer, and the tracker's state tells which delay ended.
constexpr UINT_PTR kDelayTimer = 0x7B02;

ToolKey KeyOf(HWND window, UINT_PTR id) { return {window, id}; }

// A string resource id travels in the pointer's low 16 bits with the rest zero: 0x1234 is an id,
// 0x00401000 is not. LPSTR_TEXTCALLBACKA has all bits set, so it fails the test too.
bool IsResourceId(LPCSTR text) { return text != nullptr && (reinterpret_cast<ULONG_PTR>(text) >> 16) == 0; }

} // namespace

LRESULT CALLBACK TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return zx::user32::ControlProc<Tooltip>(hwnd, message, wParam, lParam);
}

// The pointer goes into m_tools, so it holds only until a tool is added or removed. The tracker
// therefore keeps keys, not pointers.
Tooltip::Tool* Tooltip::find(HWND window, UINT_PTR id)
{
    auto it =
        std::find_if(m_tools.begin(), m_tools.end(), [&](const Tool& t) { return t.window == window && t.id == id; });
    return it == m_tools.end() ? nullptr : &*it;
}

// Where rectangles overlap, the tool earliest in m_tools wins. PtInRect leaves out the right and
// bottom edges, so adjoining tools don't both claim a point.
std::optional<ToolKey> Tooltip::toolAt(HWND window, POINT point) const
{
    for (const Tool& t : m_tools) {
        if (t.window == window && PtInRect(&t.rect, point))
            return KeyOf(t.window, t.id);
    }
    return std::nullopt;
}

LRESULT Tooltip::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        return DefWindowProcA(m_hwnd, message, wParam, lParam);
    case WM_PAINT:
        paint();
        return 0;
    // Reports the background as erased, since paint() fills the whole client area itself.
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        if (wParam == kDelayTimer)
            carry(m_tracker.delayEnded());
        return 0;
    case WM_DESTROY:
        KillTimer(m_hwnd, kDelayTimer);
        return 0;
    case TTM_ADDTOOLA: {
        const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
        if (info == nullptr)
            return FALSE;
        Tool tool{info->hwnd, info->uId, info->rect, info->lpszText == LPSTR_TEXTCALLBACKA, {}};
        // An id that finds no string leaves the text empty, and showTip() then shows nothing for
        // the tool.
        if (IsResourceId(info->lpszText)) {
            if (const char* s = zx::res::FindString(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(info->lpszText))))
                tool.text = s;
        } else if (!tool.callback && info->lpszText != nullptr) {
            tool.text = info->lpszText;
        }
        // Adding a known window and id again replaces that tool in place, so the count and the
        // hit-test order stay the same.
        if (Tool* existing = find(info->hwnd, info->uId)) {
            *existing = std::move(tool);
        } else {
            m_tools.push_back(std::move(tool));
        }
        return TRUE;
    }
    case TTM_DELTOOLA: {
        const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
        if (info == nullptr)
            return 0;
        // The tip is popped before its tool goes; otherwise it would stay up for a tool that no
        // longer exists.
        if (m_tracker.current() == KeyOf(info->hwnd, info->uId))
            carry(m_tracker.pop());
        std::erase_if(m_tools, [&](const Tool& t) { return t.window == info->hwnd && t.id == info->uId; });
        return 0;
    }
    case TTM_NEWTOOLRECTA: {
        const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
        if (info == nullptr)
            return 0;
        if (Tool* t = find(info->hwnd, info->uId))
            t->rect = info->rect;
        return 0;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(m_tools.size());
    case TTM_RELAYEVENT:
        if (const auto* msg = reinterpret_cast<const MSG*>(lParam); msg != nullptr && m_active)
            relay(*msg);
        return 0;
    case TTM_ACTIVATE:
        m_active = wParam != 0;
        if (!m_active)
            carry(m_tracker.pop());
        return 0;
    case TTM_POP:
        carry(m_tracker.pop());
        return 0;
    case TTM_SETDELAYTIME: {
        // The delay is taken from the low word of lParam alone. TTDT_AUTOMATIC changes just the
        // initial delay, and TTDT_RESHOW changes nothing.
        const UINT ms = static_cast<UINT>(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))));
        if (wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC)
            m_initialMs = ms;
        if (wParam == TTDT_AUTOPOP)
            m_autoPopMs = ms;
        return 0;
    }
    case TTM_GETDELAYTIME:
        return wParam == TTDT_AUTOPOP ? m_autoPopMs : m_initialMs;
    case TTM_GETTEXTA: {
        // The text shown now, for whoever asks (tests, accessibility).
        auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
        if (info == nullptr || info->lpszText == nullptr)
            return 0;
        // The message carries no buffer size: the caller must provide room for the text and its
        // terminator. The result leaves the terminator out.
        std::copy(m_shown.begin(), m_shown.end(), info->lpszText);
        info->lpszText[m_shown.size()] = '\0';
        return static_cast<LRESULT>(m_shown.size());
    }
    default:
        return DefWindowProcA(m_hwnd, message, wParam, lParam);
    }
}

void Tooltip::relay(const MSG& msg)
{
    switch (msg.message) {
    case WM_MOUSEMOVE:
        // The coordinates are relative to the client area of msg.hwnd, as the tool rectangles are.
        // Off every tool the tracker gets an empty key, which is how it learns that the pointer
        // left.
        carry(m_tracker.pointerAt(toolAt(msg.hwnd, {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)})));
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        carry(m_tracker.buttonPressed());
        break;
    default:
        break;
    }
}

// The one place where tracker actions reach the timer and the window. None leaves a running delay
// alone.
void Tooltip::carry(TipAction action)
{
    switch (action) {
    case TipAction::None:
        return;
    case TipAction::WaitInitial:
        SetTimer(m_hwnd, kDelayTimer, m_initialMs, nullptr);
        return;
    case TipAction::Show:
        // The pop delay starts even if showTip() finds no text, because the tracker already counts
        // the tip as shown.
        showTip();
        SetTimer(m_hwnd, kDelayTimer, m_autoPopMs, nullptr);
        return;
    case TipAction::Hide:
        KillTimer(m_hwnd, kDelayTimer);
        m_shown.clear();
        if (IsWindowVisible(m_hwnd))
            ShowWindow(m_hwnd, SW_HIDE);
        return;
    }
}

std::string Tooltip::textOf(const Tool& tool)
{
    if (!tool.callback)
        return tool.text;
    // The owner can answer in three ways: a resource id or a pointer in lpszText, or characters
    // written into szText. Zeroing the struct makes an unanswered request come out as an empty
    // text.
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = m_hwnd;
    info.hdr.idFrom = tool.id;
    info.hdr.code = TTN_NEEDTEXTA;
    SendMessageA(tool.window, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    if (IsResourceId(info.lpszText) && info.lpszText != nullptr) {
        const char* s = zx::res::FindString(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(info.lpszText)));
        return s != nullptr ? s : "";
    }
    if (info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKA)
        return info.lpszText;
    // An owner may fill all 80 characters, so the last one is forced to be the terminator.
    info.szText[sizeof info.szText - 1] = '\0';
    return info.szText;
}

void Tooltip::showTip()
{
    const auto key = m_tracker.current();
    Tool* tool = key ? find(static_cast<HWND>(const_cast<void*>(key->window)), key->id) : nullptr;
    m_shown = tool != nullptr ? textOf(*tool) : std::string{};
    // Covers a missing tool as well as an empty text, so past this point both key and tool are
    // set. A tip still up from another tool is hidden.
    if (m_shown.empty()) {
        if (IsWindowVisible(m_hwnd))
            ShowWindow(m_hwnd, SW_HIDE);
        return;
    }
    // One character of room each side; the tip goes on the text line below
    // the pointer's, within the screen. Kept on whole lines and characters so
    // that whatever it covers is covered (and drawn again) whole.
    const SIZE cell = CharacterCell(m_hwnd);
    const int width = TextWidth(m_hwnd, m_shown.c_str(), static_cast<int>(m_shown.size())) + 2 * cell.cx +
                      2 * GetSystemMetrics(SM_CXBORDER);
    const int height = cell.cy + 2 * GetSystemMetrics(SM_CYBORDER);
    POINT at{};
    GetCursorPos(&at);
    if (cell.cx > 0 && cell.cy > 0) {
        at.x = at.x / cell.cx * cell.cx;
        at.y = (at.y / cell.cy + 1) * cell.cy;
    }
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    // The inner max keeps the upper bound from dropping below 0 when the tip is wider than the
    // screen, as clamp requires.
    at.x = std::clamp<LONG>(at.x, 0, std::max(0, screenW - width));
    // No room below, so the tip goes above. With 16-pixel lines, a height of 18 and a 480-pixel
    // screen, a pointer at y 470 gives 480, then 480 - 32 - 18 = 430: the tip ends at 448, above
    // the pointer's line at 464.
    if (at.y + height > screenH)
        at.y = std::max<LONG>(0, at.y - 2 * cell.cy - height);
    SetWindowPos(m_hwnd, HWND_TOP, at.x, at.y, width, height, SWP_NOACTIVATE);
    // Moving straight to another tool may leave the window's size unchanged, so the new text needs
    // its own repaint request.
    InvalidateRect(m_hwnd, nullptr, TRUE);
    // Shown without activation, as in the move above, so the focus stays where the user is
    // working.
    if (!IsWindowVisible(m_hwnd))
        ShowWindow(m_hwnd, SW_SHOWNA);
    NMHDR shown{m_hwnd, key->id, TTN_SHOW};
    SendMessageA(tool->window, WM_NOTIFY, key->id, reinterpret_cast<LPARAM>(&shown));
}

void Tooltip::paint()
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(m_hwnd, &ps);
    if (dc == nullptr)
        return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    FillSys(dc, client, COLOR_INFOBK);
    // A line of the frame colour round the tip, where a line that thin shows.
    if (GetSystemMetrics(SM_CXBORDER) > 0)
        FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // DT_NOPREFIX draws an ampersand as itself instead of underlining the next letter.
    DrawTextA(dc, m_shown.c_str(), static_cast<int>(m_shown.size()), &client,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
    EndPaint(m_hwnd, &ps);
}

} // namespace zx::comctl32
