/*
 * Runs a toolbar window: handle() receives its messages, changes the button model, the cached
 * rectangles or the hot and pressed indexes, and has the affected area repainted. Painting, hit
 * tests and tooltip areas read m_rects by button index, so a change that moves buttons has to be
 * followed by relayout(). A click starts in onButtonDown(), which takes the mouse capture, and
 * ends in onButtonUp(), which sends WM_COMMAND to the parent if the pointer is still on the same
 * button. The hot button follows mouse moves, and a timer notices when the pointer has left.
 */
#include "platform/comctl32/Toolbar.h"

#include <algorithm>
#include <memory>

#include "platform/comctl32/BarText.h"
#include "platform/display/Display.h"
#include "platform/user32/ControlState.h"

namespace zx::comctl32 {
namespace {

// The pointer leaving the bar sends no message, so a hot button is checked
// against the pointer's position while it lasts.
constexpr UINT_PTR kLeaveTimer = 0x7B01;
constexpr UINT kLeaveCheckMs = 100;
// The colour the toolbar bitmaps paint their background in.
constexpr COLORREF kBitmapBackground = RGB(192, 192, 192);

// Coordinates are signed: with the mouse captured, the pointer can be left of or above the bar,
// and -5 must not be read as 65531.
POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

} // namespace

LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return zx::user32::ControlProc<Toolbar>(hwnd, message, wParam, lParam);
}

// Read from the window each time, so that a style changed after creation takes effect at the next
// use.
DWORD Toolbar::style() const { return static_cast<DWORD>(GetWindowLongA(m_hwnd, GWL_STYLE)); }

ToolbarMetrics Toolbar::metrics() const
{
    ToolbarMetrics m;
    const SIZE cell = CharacterCell(m_hwnd);
    // A button is its image with an edge and one character of room beside
    // it, so that neighbouring images never touch, in whole characters so
    // that every button starts on a character of its own.
    const int edgeX = GetSystemMetrics(SM_CXEDGE);
    const int edgeY = GetSystemMetrics(SM_CYEDGE);
    // With a 16 pixel image, edges of 2 and a character 7 wide, this is 16 + 4 + 7 = 27, which
    // rounds up to 28, four characters.
    const int natural = m_bitmapSize.cx + 2 * edgeX + cell.cx;
    // At least 1, since the rounding below divides by it.
    const int character = std::max<int>(1, cell.cx);
    // Width and height are overridden separately: a size of 0 or less from TB_SETBUTTONSIZE keeps
    // the computed value for that direction.
    m.buttonWidth = m_buttonSize.cx > 0 ? m_buttonSize.cx : (natural + character - 1) / character * character;
    m.buttonHeight = m_buttonSize.cy > 0 ? m_buttonSize.cy : std::max<int>(m_bitmapSize.cy, cell.cy) + 2 * edgeY;
    m.separatorWidth = std::max<int>(cell.cx, 2 * edgeX);
    m.marginX = edgeX;
    m.marginY = edgeY;
    return m;
}

// Brings all that depends on button positions up to date. The rectangles come first, because
// updateToolRects() reads them through rectOf().
void Toolbar::relayout()
{
    m_rects = LayOutButtons(m_model.buttons(), metrics(), vertical());
    updateToolRects();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

// An index without a rectangle gives an empty one, so callers can pass -1 or an index beyond the
// last layout.
RECT Toolbar::rectOf(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_rects.size()))
        return {0, 0, 0, 0};
    return m_rects[static_cast<size_t>(index)];
}

LRESULT Toolbar::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // The answer has to be nonzero here, or the window is not created.
        return DefWindowProcA(m_hwnd, message, wParam, lParam);
    case WM_CREATE:
        // The tooltip window has to exist before relayout(), which registers the buttons' areas
        // with it.
        if (style() & TBSTYLE_TOOLTIPS)
            createTooltip();
        relayout();
        return 0;
    case WM_DESTROY:
        if (m_leaveTimer)
            KillTimer(m_hwnd, kLeaveTimer);
        if (m_images != nullptr)
            ImageList_Destroy(m_images);
        m_images = nullptr;
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(m_hwnd, &client);
        // paint() draws neither separators nor the space around buttons, so the background has to
        // be filled here; returning 1 tells the system that this is done.
        FillSys(reinterpret_cast<HDC>(wParam), client, COLOR_BTNFACE);
        return 1;
    }
    case WM_MOUSEMOVE:
        relayToTooltip(message, wParam, lParam);
        onMouseMove(PointOf(lParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        relayToTooltip(message, wParam, lParam);
        onButtonDown(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        relayToTooltip(message, wParam, lParam);
        onButtonUp(PointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. If another one takes it in the middle of a
        // press, the press is dropped and no command is sent. An ordinary release has already
        // cleared m_pressed by the time it gets here.
        if (m_pressed >= 0 && reinterpret_cast<HWND>(lParam) != m_hwnd) {
            invalidateButton(m_pressed);
            m_pressed = -1;
        }
        return 0;
    case WM_TIMER:
        if (wParam == kLeaveTimer)
            onLeaveCheck();
        return 0;
    case WM_NOTIFY:
        // Tooltips ask the tool's window for their text; the bar's parent
        // knows the commands.
        if (HWND parent = GetParent(m_hwnd))
            return SendMessageA(parent, WM_NOTIFY, wParam, lParam);
        return 0;
    case TB_BUTTONSTRUCTSIZE:
        return 0;
    case TB_SETBITMAPSIZE:
        m_bitmapSize = {static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                        static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
        // An image list keeps the image size it was created with. One that is still empty is
        // dropped, so that the next addBitmap() creates it in the new size.
        if (m_images != nullptr && m_imageCount == 0) {
            ImageList_Destroy(m_images);
            m_images = nullptr;
        }
        relayout();
        return TRUE;
    case TB_SETBUTTONSIZE:
        m_buttonSize = {static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                        static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
        relayout();
        return TRUE;
    case TB_GETBUTTONSIZE: {
        const ToolbarMetrics m = metrics();
        return MAKELRESULT(static_cast<WORD>(m.buttonWidth), static_cast<WORD>(m.buttonHeight));
    }
    case TB_ADDBITMAP:
        return addBitmap(static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_ADDBUTTONSA:
        return insertButtons(-1, static_cast<int>(wParam), reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_INSERTBUTTONA:
        return insertButtons(static_cast<int>(wParam), 1, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_DELETEBUTTON:
        return deleteButton(static_cast<int>(wParam));
    case TB_GETBUTTON:
        return getButton(static_cast<int>(wParam), reinterpret_cast<TBBUTTON*>(lParam));
    case TB_BUTTONCOUNT:
        return m_model.count();
    case TB_COMMANDTOINDEX:
        return m_model.indexOfCommand(static_cast<int>(wParam));
    case TB_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        const int index = static_cast<int>(wParam);
        // The rectangle is written only on success; for a hidden button, which has no place in the
        // bar, the caller's memory stays as it was.
        if (rect == nullptr || !m_model.valid(index) || m_model.at(index).isHidden())
            return FALSE;
        *rect = rectOf(index);
        return TRUE;
    }
    case TB_ENABLEBUTTON:
        // Only the low word of lParam is the flag, here and in the three messages below: 0x10000
        // switches the bit off.
        return changeState(static_cast<int>(wParam), TBSTATE_ENABLED, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case TB_CHECKBUTTON:
        return changeState(static_cast<int>(wParam), TBSTATE_CHECKED, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case TB_PRESSBUTTON:
        return changeState(static_cast<int>(wParam), TBSTATE_PRESSED, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case TB_HIDEBUTTON:
        return changeState(static_cast<int>(wParam), TBSTATE_HIDDEN, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN: {
        const int state = m_model.state(static_cast<int>(wParam));
        // A negative state means that no button has this command; without this check, -1 has all
        // bits set and would answer yes to each question.
        if (state < 0)
            return 0;
        const BYTE bit = message == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                         : message == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                         : message == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                                                         : TBSTATE_HIDDEN;
        return (state & bit) != 0;
    }
    case TB_SETSTATE:
        return setState(static_cast<int>(wParam), static_cast<BYTE>(LOWORD(static_cast<DWORD_PTR>(lParam))));
    case TB_GETSTATE:
        return m_model.state(static_cast<int>(wParam));
    case TB_AUTOSIZE:
        autoSize();
        return 0;
    case TB_SETROWS:
        return setRows(LOWORD(wParam), reinterpret_cast<RECT*>(lParam));
    case TB_GETROWS:
        return m_rows;
    case TB_GETMAXSIZE: {
        auto* size = reinterpret_cast<SIZE*>(lParam);
        if (size == nullptr)
            return FALSE;
        *size = BarSizeFor(m_rects, metrics());
        return TRUE;
    }
    case TB_HITTEST: {
        auto* point = reinterpret_cast<POINT*>(lParam);
        if (point == nullptr)
            return -1;
        const int index = ButtonAt(m_model.buttons(), m_rects, *point);
        return index >= 0 ? index : -1;
    }
    case TB_GETHOTITEM:
        return m_hot;
    case TB_SETHOTITEM: {
        const int previous = m_hot;
        // An index that can't be hot (out of range, a separator or a hidden button) clears the hot
        // button instead.
        setHot(static_cast<int>(wParam), 0);
        return previous;
    }
    case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(m_tooltip);
    case TB_SETTOOLTIPS:
        m_tooltip = reinterpret_cast<HWND>(wParam);
        updateToolRects();
        return 0;
    default:
        return DefWindowProcA(m_hwnd, message, wParam, lParam);
    }
}

// Adds a strip of images and returns the index of its first one, or -1 on failure. After a first
// strip of 5 images, the next strip starts at 5, which the caller adds to its own image numbers.
LRESULT Toolbar::addBitmap(int count, const TBADDBITMAP* bitmap)
{
    if (bitmap == nullptr || count <= 0)
        return -1;
    // With an instance, nID names a bitmap resource to load; without one, nID is itself a bitmap
    // handle.
    HBITMAP strip = bitmap->hInst != nullptr ? LoadBitmapA(bitmap->hInst, reinterpret_cast<LPCSTR>(bitmap->nID))
                                             : reinterpret_cast<HBITMAP>(bitmap->nID);
    if (strip == nullptr)
        return -1;
    // Created on first use, so that a TB_SETBITMAPSIZE sent before the first bitmap decides the
    // image size.
    if (m_images == nullptr)
        m_images = ImageList_Create(m_bitmapSize.cx, m_bitmapSize.cy, ILC_COLOR | ILC_MASK, count, 4);
    const int first = m_images != nullptr ? ImageList_AddMasked(m_images, strip, kBitmapBackground) : -1;
    // The image list has its own copy of the pixels. Only a strip loaded here is deleted; a handle
    // passed in still belongs to the caller.
    if (bitmap->hInst != nullptr)
        DeleteObject(strip);
    if (first < 0)
        return -1;
    // Counted by the list, not taken from `count`: the strip's width decides how many images were
    // added, and paintButton() checks indexes against this number.
    m_imageCount = ImageList_GetImageCount(m_images);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return first;
}

LRESULT Toolbar::insertButtons(int index, int count, const TBBUTTON* buttons)
{
    if (buttons == nullptr || count <= 0)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        // A negative index is passed on as -1 for each button; otherwise button i goes to index +
        // i, which keeps the array's order.
        if (!m_model.insert(index < 0 ? -1 : index + i, ToolButtonFrom(buttons[i])))
            return FALSE;
    }
    // Inserting shifts the buttons behind it, so the old hot index could now mean another button.
    // The next mouse move finds it again.
    m_hot = -1;
    relayout();
    return TRUE;
}

LRESULT Toolbar::deleteButton(int index)
{
    if (!m_model.remove(index))
        return FALSE;
    // Both indexes may point at the removed button or past the end now, so they are cleared before
    // relayout() repaints.
    m_hot = -1;
    m_pressed = -1;
    relayout();
    return TRUE;
}

LRESULT Toolbar::getButton(int index, TBBUTTON* out) const
{
    if (out == nullptr || !m_model.valid(index))
        return FALSE;
    *out = ToTBBUTTON(m_model.at(index));
    return TRUE;
}

// Sets or clears bits in the state of a command's button and repaints no more than needed. The XOR
// finds what changed: from 0x04 to 0x0C it gives 0x08, TBSTATE_HIDDEN, which moves the other
// buttons and needs a new layout. Another change repaints one button, and an unchanged state
// repaints nothing.
LRESULT Toolbar::changeState(int command, BYTE bits, bool on)
{
    const int before = m_model.state(command);
    if (!m_model.changeState(command, bits, on))
        return FALSE;
    const int index = m_model.indexOfCommand(command);
    if ((before ^ m_model.state(command)) & TBSTATE_HIDDEN) {
        relayout();
    } else if (before != m_model.state(command)) {
        invalidateButton(index);
    }
    return TRUE;
}

LRESULT Toolbar::setState(int command, BYTE state)
{
    const int before = m_model.state(command);
    if (!m_model.setState(command, state))
        return FALSE;
    // Besides hiding, a changed line break moves the buttons that follow, so it needs a new layout
    // too.
    if ((before ^ state) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) {
        relayout();
    } else if (before != state) {
        invalidateButton(m_model.indexOfCommand(command));
    }
    return TRUE;
}

// Breaks the buttons into at most `rows` lines by finding a line width for that number and storing
// the resulting breaks as TBSTATE_WRAP in the buttons. Fewer lines may come out, so m_rows counts
// the real ones: two breaks make three rows.
LRESULT Toolbar::setRows(int rows, RECT* out)
{
    const ToolbarMetrics metrics = this->metrics();
    // Clear the old breaks first: they would count in the new width.
    for (int i = 0; i < m_model.count(); ++i)
        m_model.setStateAt(i, static_cast<BYTE>(m_model.at(i).state & ~TBSTATE_WRAP));
    const int width = WidthForRows(m_model.buttons(), metrics, rows);
    const std::vector<bool> wraps = WrapsForWidth(m_model.buttons(), metrics, width);
    m_rows = 1;
    for (int i = 0; i < m_model.count(); ++i) {
        if (wraps[static_cast<size_t>(i)]) {
            m_model.setStateAt(i, static_cast<BYTE>(m_model.at(i).state | TBSTATE_WRAP));
            ++m_rows;
        }
    }
    // Must run before the size is taken below, which is computed from the new m_rects.
    relayout();
    if (out != nullptr) {
        const SIZE size = BarSizeFor(m_rects, metrics);
        *out = {0, 0, size.cx, size.cy};
    }
    return TRUE;
}

void Toolbar::autoSize()
{
    // The orientation may have changed with the style.
    relayout();
    if (style() & CCS_NORESIZE)
        return;
    HWND parent = GetParent(m_hwnd);
    if (parent == nullptr)
        return;
    RECT client{};
    GetClientRect(parent, &client);
    const SIZE size = BarSizeFor(m_rects, metrics());
    // CCS_BOTTOM is made of two bits, one of which is CCS_TOP, so both have to be compared;
    // testing for nonzero would send a top bar to the bottom.
    const bool bottom = (style() & CCS_BOTTOM) == CCS_BOTTOM;
    // In a parent 300 pixels high, a bottom bar of height 28 is placed at y = 272.
    MoveWindow(m_hwnd, 0, bottom ? client.bottom - size.cy : 0, client.right, size.cy, TRUE);
}

void Toolbar::paint()
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(m_hwnd, &ps);
    if (dc == nullptr)
        return;
    for (int i = 0; i < m_model.count(); ++i) {
        const ToolButton& b = m_model.at(i);
        if (b.isHidden() || b.isSeparator())
            continue;
        RECT r = rectOf(i), overlap{};
        // Only buttons that touch the area to be repainted are drawn, so invalidating one button
        // stays cheap.
        if (IntersectRect(&overlap, &r, &ps.rcPaint))
            paintButton(dc, i);
    }
    EndPaint(m_hwnd, &ps);
}

void Toolbar::paintButton(HDC dc, int index)
{
    const ToolButton& b = m_model.at(index);
    const RECT r = rectOf(index);
    // A button under the mouse looks pressed only while the pointer is on it, which shows that
    // letting go elsewhere does nothing. A checked button stays down regardless.
    const bool down = (b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0 || (index == m_pressed && m_pressedInside);
    // A disabled button can become hot, and the parent is told so, but it is not drawn as hot.
    const bool hot = index == m_hot && b.isEnabled();
    // An edge width of 0 marks a display of character cells, where a button's state has to show in
    // its colours.
    const bool edges = GetSystemMetrics(SM_CXEDGE) > 0;
    if (edges) {
        // A flat button rises under the pointer and sinks while pressed.
        FillSys(dc, r, COLOR_BTNFACE);
        RECT border = r;
        if (down)
            DrawEdge(dc, &border, BDR_SUNKENOUTER, BF_RECT);
        else if (hot)
            DrawEdge(dc, &border, BDR_RAISEDINNER, BF_RECT);
    } else {
        // A cell can't show an edge: the face itself is sunk in shadow
        // while pressed and lit while the pointer is on it.
        FillSys(dc, r, down ? COLOR_BTNSHADOW : hot ? COLOR_3DLIGHT : COLOR_BTNFACE);
    }
    // A button whose image number is not in the list keeps its face and gets no picture.
    if (m_images == nullptr || b.image < 0 || b.image >= m_imageCount)
        return;
    // Centred, and moved by one pixel right and down while pressed: a 16 pixel image in a button
    // 28 wide starts 6 pixels in, or 7 when down.
    const int x = r.left + (r.right - r.left - m_bitmapSize.cx) / 2 + (down ? 1 : 0);
    const int y = r.top + (r.bottom - r.top - m_bitmapSize.cy) / 2 + (down ? 1 : 0);
    const COLORREF oldText = SetTextColor(dc, GetSysColor(b.isEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (b.isEnabled()) {
        ImageList_Draw(m_images, b.image, dc, x, y, ILD_TRANSPARENT);
    } else if (edges) {
        // Disabled images are embossed where edges can be seen; on a cell display they are blended
        // half and half with the button face instead.
        DrawImageEmbossed(m_images, b.image, dc, x, y);
    } else {
        ImageList_DrawEx(m_images, b.image, dc, x, y, 0, 0, CLR_NONE, GetSysColor(COLOR_BTNFACE),
                         ILD_TRANSPARENT | ILD_BLEND50);
    }
    // The device context is shared by all buttons of this paint, so its text colour is put back.
    SetTextColor(dc, oldText);
}

void Toolbar::invalidateButton(int index)
{
    if (!m_model.valid(index))
        return;
    RECT r = rectOf(index);
    InvalidateRect(m_hwnd, &r, TRUE);
}

void Toolbar::onMouseMove(POINT point)
{
    zx::display::CurrentDisplay().showPointer(zx::display::Display::Pointer::Arrow);
    const int hit = ButtonAt(m_model.buttons(), m_rects, point);
    // During a press the capture keeps mouse moves coming from outside the bar as well. The button
    // is repainted only when the pointer crosses its border, not on each move.
    if (m_pressed >= 0) {
        const bool inside = hit == m_pressed;
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            invalidateButton(m_pressed);
        }
    }
    if (hit != m_hot)
        setHot(hit, HICF_MOUSE);
}

void Toolbar::onButtonDown(POINT point)
{
    const int hit = ButtonAt(m_model.buttons(), m_rects, point);
    if (hit < 0 || !m_model.at(hit).isPressable())
        return;
    m_pressed = hit;
    m_pressedInside = true;
    // With the capture, the button-up message arrives here even if the mouse is let go outside the
    // bar.
    SetCapture(m_hwnd);
    invalidateButton(hit);
}

void Toolbar::onButtonUp(POINT point)
{
    if (m_pressed < 0)
        return;
    const int pressed = m_pressed;
    // Cleared before ReleaseCapture(), which sends WM_CAPTURECHANGED at once; that handler would
    // otherwise treat the click as an interrupted press.
    m_pressed = -1;
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    invalidateButton(pressed);
    // It is a click only if the mouse is let go on the button it went down on, and that button can
    // still be pressed; it may have been disabled meanwhile.
    if (ButtonAt(m_model.buttons(), m_rects, point) != pressed || !m_model.at(pressed).isPressable())
        return;
    const ToolButton& b = m_model.at(pressed);
    // The check mark is toggled before the command is sent, so a parent that asks for the state in
    // its WM_COMMAND handler gets the new one.
    if (b.style & TBSTYLE_CHECK)
        changeState(b.command, TBSTATE_CHECKED, !(b.state & TBSTATE_CHECKED));
    if (HWND parent = GetParent(m_hwnd))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(b.command), 0), reinterpret_cast<LPARAM>(m_hwnd));
}

void Toolbar::onLeaveCheck()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    // The button stays hot while the pointer is on the bar, and also during a press, when the
    // pointer may wander off and come back.
    if (WindowFromPoint(cursor) == m_hwnd || m_pressed >= 0)
        return;
    setHot(-1, HICF_LEAVING);
    if (m_tooltip != nullptr)
        SendMessageA(m_tooltip, TTM_POP, 0, 0);
}

// Makes a button hot, or none with -1, and tells the parent. Calls that change nothing return
// early, so TBN_HOTITEMCHANGE is sent only for a real change.
void Toolbar::setHot(int index, DWORD flags)
{
    if (!m_model.valid(index) || m_model.at(index).isSeparator() || m_model.at(index).isHidden())
        index = -1;
    if (index == m_hot)
        return;
    const int old = m_hot;
    m_hot = index;
    // Both buttons need a repaint, the old one to lose its highlight and the new one to gain it;
    // invalidateButton() ignores -1.
    invalidateButton(old);
    invalidateButton(index);
    // The flag keeps the timer from being restarted when the pointer goes straight from one button
    // to the next.
    if (m_hot >= 0 && !m_leaveTimer) {
        SetTimer(m_hwnd, kLeaveTimer, kLeaveCheckMs, nullptr);
        m_leaveTimer = true;
    } else if (m_hot < 0 && m_leaveTimer) {
        KillTimer(m_hwnd, kLeaveTimer);
        m_leaveTimer = false;
    }
    NMTBHOTITEM nm{};
    nm.hdr.hwndFrom = m_hwnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    nm.hdr.code = TBN_HOTITEMCHANGE;
    // The notification carries command ids, not indexes, with 0 where there is no button. The
    // parent's answer is not used, as the change has already been made.
    nm.idOld = old >= 0 ? m_model.at(old).command : 0;
    nm.idNew = index >= 0 ? m_model.at(index).command : 0;
    nm.dwFlags = flags | (index < 0 ? HICF_LEAVING : 0);
    if (HWND parent = GetParent(m_hwnd))
        SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void Toolbar::relayToTooltip(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_tooltip == nullptr)
        return;
    // The tooltip doesn't see the bar's mouse messages by itself, so it gets a copy of each to
    // decide when to appear or vanish.
    MSG msg{m_hwnd, message, wParam, lParam, 0, {}};
    GetCursorPos(&msg.pt);
    SendMessageA(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void Toolbar::createTooltip()
{
    // The bar owns this popup, so the system destroys it together with the bar. It has no tools
    // until updateToolRects() adds them.
    m_tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_hwnd,
                                nullptr, nullptr, nullptr);
}

void Toolbar::updateToolRects()
{
    if (m_tooltip == nullptr)
        return;
    // One tool a button, named by its command; rebuilt whenever the layout changes.
    for (int command : m_toolIds) {
        // The ids come from the last rebuild, not from the model, so that tools of buttons deleted
        // since then are removed too.
        TOOLINFOA info{};
        info.cbSize = sizeof info;
        info.hwnd = m_hwnd;
        info.uId = static_cast<UINT_PTR>(command);
        SendMessageA(m_tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    m_toolIds.clear();
    for (int i = 0; i < m_model.count(); ++i) {
        const ToolButton& b = m_model.at(i);
        if (b.isSeparator() || b.isHidden())
            continue;
        TOOLINFOA info{};
        info.cbSize = sizeof info;
        info.hwnd = m_hwnd;
        info.uId = static_cast<UINT_PTR>(b.command);
        info.rect = rectOf(i);
        // The text is asked for when the tip is shown: the tooltip sends WM_NOTIFY to the bar, and
        // handle() passes it on to the parent.
        info.lpszText = LPSTR_TEXTCALLBACKA;
        SendMessageA(m_tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        m_toolIds.push_back(b.command);
    }
}

} // namespace zx::comctl32
