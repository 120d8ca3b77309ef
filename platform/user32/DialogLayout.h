#pragma once
// Where a template's dialog and controls go, in pixels: pure arithmetic on
// the template, so the units and the frame can be checked without windows.
#include <vector>

#include "platform/user32/dialogs.h"

namespace zx::user32 {

constexpr int kDialogUnitPixels = 2;

struct DialogLayout {
    SIZE window{};                // the dialog window, its frame (caption) included
    std::vector<RECT> controls;   // each control's window, in the dialog's client coordinates
    std::vector<RECT> frames;     // the rectangle each control was given; wider than its window by the border
};

RECT DialogUnitsToPixels(const RECT& units);
// The client area is the template's; the frame the window's styles ask for
// (a DS_MODALFRAME dialog's as WS_EX_DLGMODALFRAME) goes around it.
DialogLayout LayOutDialog(const DLGTEMPLATE& dialogTemplate);
DWORD DialogExStyle(const DLGTEMPLATE& dialogTemplate);
// The top-left corner of a window of that size centred on the screen, on a
// cell boundary so the terminal shows its edges where they are.
POINT CentreOnScreen(SIZE window, SIZE screen);

} // namespace zx::user32
