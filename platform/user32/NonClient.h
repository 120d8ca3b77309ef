#pragma once
// The frame of a window as DefWindowProc draws and answers it.
#include "platform/user32/FrameLayout.h"
#include "platform/user32/MenuLayout.h"

namespace zx::user32 {

// The frame of a window as it is now; with the manager's lock held.
struct Window;
FrameParts FramePartsOf(const Window& w);
// Without the lock.
FrameParts FramePartsOf(HWND window);

LRESULT NonClientCalcSize(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT NonClientHitTest(HWND window, POINT screen);
void PaintFrame(HWND window);
// The mouse on the frame: boxes, menu bar, scroll bars.
LRESULT NonClientButton(HWND window, UINT message, LRESULT hit, POINT screen);

// The close box held down: the window has the mouse until the release, the
// box shows sunken while the pointer is on it, and a release on it closes
// the window (SC_CLOSE).
void PressCloseBox(HWND window);
bool CloseBoxSunken(HWND window);
// WM_MOUSEMOVE, WM_LBUTTONUP and WM_CAPTURECHANGED (client coordinates) while
// the box is held; false, and nothing done, when it is not.
bool TrackCloseBox(HWND window, UINT message, LPARAM lParam);
// A release the frame heard (no capture came): the box ends held.
void ReleaseCloseBox(HWND window, bool onTheBox, POINT screen);

// Menu text with its marked letter underlined, or in the colour `mark` where
// the display is too coarse for an underline; returns the width drawn.
int DrawMenuLabel(HDC dc, int x, int y, const std::string& label, COLORREF text, COLORREF mark);
// The marked letter's colour on a display that cannot underline it.
COLORREF MenuMarkColour(COLORREF text, bool grey, bool lit);
MenuMetrics CurrentMenuMetrics(HDC dc);
// The marks a menu draws as small images (a cell display shows their
// glyphs): the check mark, and the pieces of a popup's frame of lines.
enum class MenuMark {
    Check,
    Horizontal,
    Vertical,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    LeftTee,
    RightTee,
};
void DrawMenuMark(HDC dc, MenuMark mark, int x, int y);
int MenuMarkWidth();
int MenuMarkHeight();
// A popup's frame and its separators' lines, in the frame's colours.
void DrawPopupFrame(HDC dc, const PopupLayout& layout, const std::vector<MenuItem>& items);
MeasureText MeasureWith(HDC dc);

// The bar entry a running menu highlights in this window, or -1.
int HighlightedBarItem(HWND window);
// Runs the menu bar (entry to open first, or -1 for the bar alone, from
// the keyboard when `keyboard`), or the system menu, modally.
void TrackMenuBar(HWND window, int open, bool keyboard);
void TrackSystemMenu(HWND window, bool keyboard);
// A scroll bar clicked or dragged.
void TrackScrollBar(HWND window, int bar, POINT screen);
void PaintScrollBars(HWND window, HDC dc, const FrameParts& parts);
// The track under a bar's thumb.
void PaintScrollTrack(HDC dc, const RECT& track);
enum class ScrollArrow { Up, Down, Left, Right };
// An arrow button at one end of a bar: raised, or pushed while held; grey
// while the bar has nothing to scroll.
void PaintScrollArrow(HDC dc, const RECT& box, ScrollArrow which, bool pressed, bool disabled);
void PaintScrollThumb(HDC dc, const RECT& thumb);

} // namespace zx::user32
