/*
 * Draws a rectangle's outline on the screen with four thin popup windows, one per side. The first
 * show creates them, later calls move them, and hide or the destructor destroys them. Each window
 * keeps a pointer to its Side in its user data, so the DragOutline must stay at one address while
 * shown. On a display with no border width, a side paints glyphs chosen by its place in the whole
 * outline's grid of cells; elsewhere the class brush fills it.
 */
#include "platform/afx/DragOutline.h"

#include <algorithm>

namespace zx::afx {
namespace {

constexpr char kClassName[] = "ZxDragOutline";

// Where a border is thinner than the display's step, a line is a cell.
bool LinesAreCells() { return GetSystemMetrics(SM_CXBORDER) == 0; }

// Rounds to the nearest whole cell, never below one: 20 pixels in cells of 8 give (20 + 4) / 8 =
// 3.
int CellsAcross(int pixels, int cell) { return cell > 0 ? std::max(1, (pixels + cell / 2) / cell) : 1; }

void PaintCellSide(HWND window, const DragOutline::Side& side)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    SetBkMode(dc, TRANSPARENT);
    const COLORREF text = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    const int width = GetSystemMetrics(SM_CXVSCROLL), height = GetSystemMetrics(SM_CYHSCROLL);
    for (int y = 0; y * height < client.bottom; ++y)
        for (int x = 0; x * width < client.right; ++x)
            if (const char* glyph = CellOutlineGlyph(side.column + x, side.row + y, side.columns, side.rows)) {
                RECT cell{x * width, y * height, (x + 1) * width, (y + 1) * height};
                DrawTextA(dc, glyph, -1, &cell, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
            }
    SetTextColor(dc, text);
    EndPaint(window, &paint);
}

// The user data is still null while CreateWindowExA runs, so a side without its record falls
// through to the default handling.
LRESULT CALLBACK SideProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The frame that drags holds the mouse: a side only paints.
    if (message == WM_PAINT && LinesAreCells())
        if (const auto* side = reinterpret_cast<const DragOutline::Side*>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
            PaintCellSide(window, *side);
            return 0;
        }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterOutlineClass()
{
    // The static's initializer registers the class once per process, however many outlines are
    // shown.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = SideProc;
        // A class brush given as a system colour must be the colour's index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNSHADOW + 1));
        wc.lpszClassName = kClassName;
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
}

} // namespace

// Null means nothing to draw: the cell lies outside the grid or in its interior, as column 2, row
// 1 of a 5 by 3 grid does.
const char* CellOutlineGlyph(int column, int row, int columns, int rows)
{
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return nullptr;
    const bool first = column == 0, last = column == columns - 1;
    const bool top = row == 0, bottom = row == rows - 1;
    if (columns == 1 && rows == 1)
        return "\xE2\x96\xA1"; // a small square
    // Tested before the corners, because a single row is top and bottom at once and its ends have
    // glyphs of their own.
    if (rows == 1)
        return first ? "\xE2\x94\x9C" : last ? "\xE2\x94\xA4" : "\xE2\x94\x80";
    if (columns == 1)
        return top ? "\xE2\x94\xAC" : bottom ? "\xE2\x94\xB4" : "\xE2\x94\x82";
    if (top)
        return first ? "\xE2\x94\x8C" : last ? "\xE2\x94\x90" : "\xE2\x94\x80";
    if (bottom)
        return first ? "\xE2\x94\x94" : last ? "\xE2\x94\x98" : "\xE2\x94\x80";
    return first || last ? "\xE2\x94\x82" : nullptr;
}

DragOutline::~DragOutline() { hide(); }

void DragOutline::show(HWND owner, const RECT& screen, int thick)
{
    // Where a line finer than the display's step would vanish, a side is
    // one step (a scroll bar's thickness, a cell on a cell display).
    const int across = std::max(thick, GetSystemMetrics(SM_CXBORDER) > 0 ? 1 : GetSystemMetrics(SM_CXVSCROLL));
    const int down = std::max(thick, GetSystemMetrics(SM_CYBORDER) > 0 ? 1 : GetSystemMetrics(SM_CYHSCROLL));
    // Top and bottom take the full width, and the other two fit between them without overlap. For
    // 0, 0, 100, 60 and a thickness of 2, the left side is 0, 2, 2, 58.
    const RECT sides[4] = {
        {screen.left, screen.top, screen.right, screen.top + down},
        {screen.left, screen.bottom - down, screen.right, screen.bottom},
        {screen.left, screen.top + down, screen.left + across, screen.bottom - down},
        {screen.right - across, screen.top + down, screen.right, screen.bottom - down},
    };
    const int cellWidth = GetSystemMetrics(SM_CXVSCROLL), cellHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int columns = CellsAcross(screen.right - screen.left, cellWidth);
    const int rows = CellsAcross(screen.bottom - screen.top, cellHeight);
    RegisterOutlineClass();
    m_where = screen;
    for (std::size_t i = 0; i < m_sides.size(); ++i) {
        const RECT& r = sides[i];
        Side& side = m_sides[i];
        side.column = r.left > screen.left ? columns - 1 : 0;
        // The side's first row within the outline: with cells 16 high, a bottom side starting 64
        // below the top gets row 4, the last of 5.
        side.row = r.top > screen.top ? CellsAcross(r.top - screen.top, cellHeight) : 0;
        side.columns = columns;
        side.rows = rows;
        // A rectangle lower than two thicknesses would give the left and right sides a negative
        // height.
        const int width = std::max<int>(0, r.right - r.left), height = std::max<int>(0, r.bottom - r.top);
        if (side.window == nullptr) {
            side.window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP, r.left, r.top,
                                          width, height, owner, nullptr, nullptr, nullptr);
            if (side.window != nullptr) {
                // Set before the window is shown, so that its first paint finds the record.
                SetWindowLongPtrA(side.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&side));
                ShowWindow(side.window, SW_SHOWNA);
            }
        } else {
            SetWindowPos(side.window, HWND_TOP, r.left, r.top, width, height, SWP_NOACTIVATE);
            // The same place and size can stand for other glyphs (a corner becomes an end).
            if (LinesAreCells())
                InvalidateRect(side.window, nullptr, FALSE);
        }
    }
}

void DragOutline::hide()
{
    for (Side& side : m_sides) {
        // Windows destroys owned popups along with their owner, so the handle may already be dead.
        if (side.window != nullptr && IsWindow(side.window))
            DestroyWindow(side.window);
        side = {};
    }
    m_where = {};
}

} // namespace zx::afx
