#include "platform/display/Display.h"
#include "platform/user32/user32.h"

int GetSystemMetrics(int index)
{
    using zx::display::kCharHeight;
    using zx::display::kCharWidth;
    auto& screen = zx::display::CurrentDisplay().screen();
    // One cell is the smallest thing the terminal shows: bars and captions
    // are one cell thick, borders take no room.
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return screen.width();
    case SM_CYSCREEN:
        return screen.height();
    case SM_CYFULLSCREEN:
        return screen.height() - kCharHeight;
    case SM_CXVSCROLL:
    case SM_CXHSCROLL:
    case SM_CXHTHUMB:
        return kCharWidth;
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CYVTHUMB:
    case SM_CYCAPTION:
    case SM_CYMENU:
        return kCharHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 0;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXDOUBLECLK:
        return kCharWidth;
    case SM_CYDOUBLECLK:
        return kCharHeight;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    default:
        return 0;
    }
}

UINT GetDoubleClickTime() { return 500; }

BOOL MessageBeep(UINT) { return TRUE; }
