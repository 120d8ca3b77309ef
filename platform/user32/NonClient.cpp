// DefWindowProc's frame: the client area it leaves, what lies where, and
// how the caption, its boxes and the menu bar look.
#include "platform/user32/NonClient.h"

#include <tuple>
#include <utility>

#include "platform/display/Display.h"
#include "platform/gdi32/TextWidth.h"
#include "platform/user32/FrameEdges.h"
#include "platform/user32/MenuStore.h"
#include "platform/user32/MoveSizeGeometry.h"
#include "platform/user32/WindowManager.h"
#include "platform/user32/resources.h"
#include "platform/user32/scrolling.h"

namespace zx::user32 {
namespace {

// What lParam points to in WM_NCCALCSIZE when wParam is TRUE. Window procedures read it by the
// platform's layout, so the order and types of the fields must stay. The first rectangle carries
// the window in and the client area out, in the same coordinates.
struct NcCalcSizeParams {
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

// The parts are measured from the window's top left corner, not from the screen's.
FrameParts PartsFor(SIZE size, DWORD style, DWORD exStyle, bool hasMenu)
{
    return LayOutFrame(size, FrameStyle{style, exStyle, hasMenu}, CurrentFrameMetrics());
}

SIZE SizeOf(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

// The title runs from one average character past the system box, or past the caption's left side
// without one, up to the close box. The boxes are drawn after it.
void PaintCaption(HWND window, HDC dc, const FrameParts& parts, bool active)
{
    // A cell screen has always shown every caption active; it still does.
    const bool edges = DisplayShowsEdges();
    const CaptionColours colours = CaptionColoursOf(active || !edges);
    FillRect(dc, &parts.caption, GetSysColorBrush(colours.bar));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(colours.text));
    RECT text = parts.caption;
    text.left = (IsRectEmpty(&parts.systemBox) ? parts.caption.left : parts.systemBox.right) + metrics.tmAveCharWidth;
    if (!IsRectEmpty(&parts.closeBox))
        text.right = parts.closeBox.left;
    // The count passed below is one more than the string's size because the terminator lands on
    // the string's own. Drawing stops at the first null, so a title that became shorter between
    // the two calls does no harm.
    std::string caption(static_cast<std::size_t>(GetWindowTextLengthA(window)), '\0');
    GetWindowTextA(window, caption.data(), static_cast<int>(caption.size()) + 1);
    DrawTextA(dc, caption.c_str(), -1, &text, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_END_ELLIPSIS);
    for (const auto& [box, which, glyph] : {std::tuple{parts.systemBox, CaptionBox::System, "[-]"},
                                            std::tuple{parts.closeBox, CaptionBox::Close, "[X]"}}) {
        if (IsRectEmpty(&box))
            continue;
        // Where edges show, the boxes are painted and the close box can look pressed; elsewhere
        // the bracketed text takes their place and has no pressed look.
        if (edges) {
            PaintCaptionBox(dc, box, which, which == CaptionBox::Close && CloseBoxSunken(window));
            continue;
        }
        RECT r = box;
        DrawTextA(dc, glyph, -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | DT_VCENTER);
    }
}

void PaintMenuBar(HWND window, HDC dc, const FrameParts& parts)
{
    FillRect(dc, &parts.menuBar, GetSysColorBrush(COLOR_MENU));
    std::optional<std::vector<MenuItem>> items = MenuItemsOf(GetMenu(window));
    if (!items)
        return;
    const MenuMetrics metrics = CurrentMenuMetrics(dc);
    // NonClientButton lays the titles out with the same measure and metrics to find the one
    // pressed. Change both together, or a press opens a different menu from the one seen.
    std::vector<RECT> titles = LayOutMenuBar(*items, MeasureWith(dc), metrics);
    const int highlighted = HighlightedBarItem(window);
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        RECT title = titles[i];
        OffsetRect(&title, parts.menuBar.left, parts.menuBar.top);
        // Relies on the titles running from left to right. One that starts inside the bar and runs
        // past its end is still drawn.
        if (title.left >= parts.menuBar.right)
            break;
        const MenuItem& item = (*items)[i];
        const bool lit = static_cast<int>(i) == highlighted;
        const bool grey = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        if (lit)
            FillRect(dc, &title, GetSysColorBrush(COLOR_HIGHLIGHT));
        // Grey wins over lit for the text, though a grey item under the highlight still gets the
        // highlighted background.
        COLORREF text = GetSysColor(grey ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        DrawMenuLabel(dc, title.left + metrics.charWidth, title.top, MenuLabelOf(item.text), text,
                      MenuMarkColour(text, grey, lit));
    }
}

// A line of SM_CYBORDER a pixel below the baseline of text drawn at y.
void Underline(HDC dc, int x, int y, int width, COLORREF colour)
{
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // With y at 20 and an ascent of 13 the line starts at 34.
    const int top = y + metrics.tmAscent + 1;
    const RECT line{x, top, x + width, top + GetSystemMetrics(SM_CYBORDER)};
    HBRUSH ink = CreateSolidBrush(colour);
    FillRect(dc, &line, ink);
    DeleteObject(ink);
}

} // namespace

// A child window's menu handle is its control id on this platform, so it must not count as a menu
// bar. NonClientCalcSize makes the same test; if they differed, the painted parts would not match
// the client area.
FrameParts FramePartsOf(const Window& w)
{
    return PartsFor(SizeOf(w.rect), w.style, w.exStyle, w.menu != nullptr && !(w.style & WS_CHILD));
}

// A window that is not found gives empty parts. The result is a copy, good after the lock is
// released.
FrameParts FramePartsOf(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    return w ? FramePartsOf(*w) : FrameParts{};
}

// Lets the window's own procedure decide the client area and stores the answer relative to the
// window's corner. The lock is taken here only after the message, and the window is looked up then
// because its procedure may have destroyed it.
void RecalculateClient(HWND window, const RECT& windowRect)
{
    NcCalcSizeParams params{};
    params.rgrc[0] = windowRect;
    SendMessageA(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    RECT client = params.rgrc[0];
    // For a window at 100,50, a client area answered as starting at 104,72 is stored as starting
    // at 4,22.
    OffsetRect(&client, -windowRect.left, -windowRect.top);
    RECT whole{0, 0, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top};
    IntersectRect(&client, &client, &whole);
    // Keeps an empty area from having a negative width or height: right and bottom are raised to
    // left and top if they lie below them.
    if (IsRectEmpty(&client))
        client = {client.left, client.top, std::max(client.left, client.right), std::max(client.top, client.bottom)};
    auto lock = Lock();
    if (Window* w = Find(window))
        w->client = client;
}

// Takes both forms of the message, the block or a lone RECT, and overwrites the window rectangle
// with the client area in place. With no lParam or an unknown window nothing is written.
LRESULT NonClientCalcSize(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (!lParam)
        return 0;
    RECT* rect = wParam ? &reinterpret_cast<NcCalcSizeParams*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    FrameParts parts;
    {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w)
            return 0;
        // The size comes from the message rather than from w->rect, so the answer fits the size
        // asked about even when the window does not have it yet.
        parts = PartsFor(SizeOf(*rect), w->style, w->exStyle, w->menu != nullptr && !(w->style & WS_CHILD));
    }
    RECT client = parts.client;
    OffsetRect(&client, rect->left, rect->top);
    *rect = client;
    return 0;
}

LRESULT NonClientHitTest(HWND window, POINT screen)
{
    RECT bounds;
    if (!GetWindowRect(window, &bounds))
        return HTNOWHERE;
    POINT local{screen.x - bounds.left, screen.y - bounds.top};
    return HitTestFrame(FramePartsOf(window), SizeOf(bounds), local);
}

// Draws from the outside in: the border first, then the caption, menu bar and scroll bars over it.
void PaintFrame(HWND window)
{
    FrameParts parts = FramePartsOf(window);
    RECT bounds;
    GetWindowRect(window, &bounds);
    RECT whole{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    // The client area fills the window, so there is no frame to draw.
    if (EqualRect(&parts.client, &whole))
        return;
    HDC dc = GetWindowDC(window);
    if (!dc)
        return;
    // Whether there is a menu is taken from the laid out bar, which already leaves out a child's
    // control id.
    const FrameStyle frame{static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)),
                           static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)), !IsRectEmpty(&parts.menuBar)};
    const bool active = GetActiveWindow() == window;
    if (DisplayShowsEdges()) {
        PaintFrameEdges(dc, SizeOf(bounds), frame, CurrentFrameMetrics(), active);
    } else {
        // The border is what the parts leave around the caption and client area.
        RECT inner = parts.client;
        // UnionRect ignores empty rectangles, so parts the window lacks do not stretch the result.
        for (const RECT* part : {&parts.caption, &parts.menuBar, &parts.verticalScroll, &parts.horizontalScroll})
            UnionRect(&inner, &inner, part);
        // When the parts reach the window's edges no room was left for a border, and a line would
        // run over them.
        if (!EqualRect(&inner, &whole))
            FrameRect(dc, &whole, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (!IsRectEmpty(&parts.caption))
        PaintCaption(window, dc, parts, active);
    if (!IsRectEmpty(&parts.menuBar))
        PaintMenuBar(window, dc, parts);
    PaintScrollBars(window, dc, parts);
    ReleaseDC(window, dc);
}

// Draws the whole label first and then marks its letter, by a line below it or by drawing it again
// in the mark colour. Returns the width of the text as shown.
int DrawMenuLabel(HDC dc, int x, int y, const std::string& label, COLORREF text, COLORREF mark)
{
    std::size_t marked = std::string::npos;
    std::string shown = MenuDisplayText(label, &marked);
    SetTextColor(dc, text);
    TextOutA(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
    if (marked != std::string::npos) {
        SIZE before{}, letter{};
        // The mark is an index into the shown text, so the width of what precedes it places the
        // letter: an index of 2 with characters 8 wide puts it 16 right of x.
        GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(marked), &before);
        GetTextExtentPoint32A(dc, shown.c_str() + marked, 1, &letter);
        // Underlined where a line thinner than a character shows; a cell
        // cannot be underlined reliably, so there the letter has a colour.
        if (GetSystemMetrics(SM_CYBORDER) > 0) {
            Underline(dc, x + before.cx, y, letter.cx, text);
        } else {
            SetTextColor(dc, mark);
            TextOutA(dc, x + before.cx, y, shown.c_str() + marked, 1);
            SetTextColor(dc, text);
        }
    }
    SIZE size{};
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    return size.cx;
}

// Matters only where DrawMenuLabel cannot underline. A grey item's letter is not set apart; a lit
// one's is yellow, others' dark red.
COLORREF MenuMarkColour(COLORREF text, bool grey, bool lit)
{
    return grey ? text : lit ? RGB(255, 255, 0) : RGB(128, 0, 0);
}

MenuMetrics CurrentMenuMetrics(HDC dc)
{
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    MenuMetrics menu{GetSystemMetrics(SM_CYMENU), static_cast<int>(metrics.tmAveCharWidth)};
    // A raised edge and a line of the menu's colour inside it; where edges
    // are too fine to show, one step of the screen's grain for line glyphs.
    if (DisplayShowsEdges()) {
        // At a grain of 1 this makes 2 + 1 = 3 pixels on each axis.
        menu.frame = {GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXBORDER),
                      GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYBORDER)};
    } else {
        const auto grain = zx::display::CurrentDisplay().grain();
        menu.frame = {grain.width, grain.height};
        menu.frameOfGlyphs = true;
    }
    return menu;
}

// The function returned keeps using the device context, so it must not be called once that is
// released.
MeasureText MeasureWith(HDC dc)
{
    return [dc](std::string_view text) { return zx::gdi32::TextWidth(dc, text); };
}

// Hands a press to whatever tracks the part it hit; presses on other parts do nothing.
LRESULT NonClientButton(HWND window, UINT message, LRESULT hit, POINT screen)
{
    // The close box acts on its release, when the press was on it too.
    switch (message) {
    case WM_NCLBUTTONDOWN:
        if (hit == HTCLOSE)
            PressCloseBox(window);
        else if (hit == HTSYSMENU)
            TrackSystemMenu(window, false);
        else if (hit == HTMENU) {
            RECT bounds;
            GetWindowRect(window, &bounds);
            FrameParts parts = FramePartsOf(window);
            HDC dc = GetWindowDC(window);
            std::optional<std::vector<MenuItem>> items = MenuItemsOf(GetMenu(window));
            int index = -1;
            if (dc && items) {
                std::vector<RECT> titles = LayOutMenuBar(*items, MeasureWith(dc), CurrentMenuMetrics(dc));
                // Titles are measured from the bar's left side: a press at 150 in a window at 100
                // whose bar starts at 4 is looked up at 46. The height is 0 because the hit test
                // already placed the press on the bar.
                index = MenuBarItemAt(titles, POINT{screen.x - bounds.left - parts.menuBar.left, 0});
            }
            if (dc)
                ReleaseDC(window, dc);
            // The device context served only to measure and is released before tracking starts. A
            // negative index, as when there is no menu, opens nothing.
            if (index >= 0)
                TrackMenuBar(window, index, false);
        } else if (hit == HTVSCROLL || hit == HTHSCROLL) {
            TrackScrollBar(window, hit == HTVSCROLL ? SB_VERT : SB_HORZ, screen);
        } else if (hit == HTCAPTION || SizingEdgeOfHit(hit)) {
            // Held on the caption it moves the window, on the ring it sizes it.
            const WPARAM command = hit == HTCAPTION ? SC_MOVE | HTCAPTION : SC_SIZE | SizingEdgeOfHit(hit);
            // Sent as a command so that the window procedure can handle it first. The low four
            // bits name the part held, which RunMoveSizeLoop takes as a sign of the mouse: SC_SIZE
            // with WMSZ_LEFT is 0xF001. Each coordinate is cut to 16 bits, so a reader must extend
            // the sign to get negative ones back.
            SendMessageA(window, WM_SYSCOMMAND, command,
                         MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        }
        return 0;
    case WM_NCLBUTTONUP:
        // Passed on wherever the button was let go, so that a press on the close box also ends
        // when the release misses it.
        ReleaseCloseBox(window, hit == HTCLOSE, screen);
        return 0;
    default:
        return 0;
    }
}

} // namespace zx::user32
