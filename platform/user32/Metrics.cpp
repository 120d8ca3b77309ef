/*
 * Answers the system's size queries from the current display, reading its size, font and grain
 * afresh on each call. Bars, scroll bars and borders start as a pixel count and pass through
 * Thickness or Border. A screen with a grain of 1 so gets that count, while a coarser one gets one
 * grain step for bars and nothing for borders. The dialog functions bundle the same answers, so
 * that dialog layout agrees with GetSystemMetrics.
 */
#include "platform/display/Display.h"
#include "platform/user32/DisplayMetrics.h"
#include "platform/user32/user32.h"

namespace zx::user32 {

DialogBaseUnits DisplayDialogBaseUnits()
{
    const auto font = zx::display::CurrentDisplay().font().metrics();
    return {font.averageWidth, font.height};
}

// Where the grain is wider than one pixel the dialog frame comes out as 0, since SM_CXDLGFRAME is
// a border, while the caption keeps a height of one grain step.
DialogMetrics DisplayDialogMetrics()
{
    return {DisplayDialogBaseUnits(), GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXDLGFRAME),
            zx::display::CurrentDisplay().capabilities().managerFrames};
}

SIZE ScreenGrain()
{
    const auto grain = zx::display::CurrentDisplay().grain();
    return {grain.width, grain.height};
}

} // namespace zx::user32

namespace {

// A part that the platform draws `natural` pixels thick: on a screen with a
// coarse grain (character cells), one step of it, the smallest thing shown.
int Thickness(int natural, int grain) { return grain > 1 ? grain : natural; }

// Borders thinner than the screen's grain would show nothing and only take
// room: there they are none.
int Border(int natural, int grain) { return grain > 1 ? 0 : natural; }

} // namespace

int GetSystemMetrics(int index)
{
    auto& display = zx::display::CurrentDisplay();
    const auto screen = display.size();
    const auto grain = display.grain();
    const auto font = display.font().metrics();
    // A font 16 high gives a bar of 18 at grain 1; with a grain 16 high the bar is 16, one row of
    // cells.
    const int bar = Thickness(font.height + 2, grain.height);
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return screen.width;
    case SM_CYSCREEN:
        return screen.height;
    case SM_CYFULLSCREEN:
        // Only the height gives room to the caption: 480 less a bar of 18 leaves 462.
        return screen.height - bar;
    case SM_CXVSCROLL:
    case SM_CXHSCROLL:
    case SM_CXHTHUMB:
        return Thickness(16, grain.width);
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CYVTHUMB:
        return Thickness(16, grain.height);
    case SM_CYCAPTION:
    case SM_CYMENU:
        return bar;
    case SM_CXBORDER:
        return Border(1, grain.width);
    case SM_CYBORDER:
        return Border(1, grain.height);
    case SM_CXEDGE:
        return Border(2, grain.width);
    case SM_CYEDGE:
        return Border(2, grain.height);
    case SM_CXDLGFRAME:
        return Border(3, grain.width);
    case SM_CYDLGFRAME:
        return Border(3, grain.height);
    case SM_CXFRAME:
        return Border(4, grain.width);
    case SM_CYFRAME:
        return Border(4, grain.height);
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXDOUBLECLK:
        return Thickness(4, grain.width);
    case SM_CYDOUBLECLK:
        return Thickness(4, grain.height);
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    default:
        // Borders on a coarse screen are 0 too, so a caller cannot tell an unknown index from a
        // part that has no thickness.
        return 0;
    }
}

UINT GetDoubleClickTime() { return 500; }

BOOL MessageBeep(UINT) { return TRUE; }
