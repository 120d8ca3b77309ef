#pragma once
// Where a template's dialog and controls go, in pixels: pure arithmetic on
// the template, so the units and the frame can be checked without windows.
#include <string_view>
#include <vector>

#include "platform/user32/dialogs.h"

namespace zx::user32 {

// A font's base units in pixels: four horizontal dialog units make baseX,
// eight vertical ones baseY.
struct DialogBaseUnits {
    int baseX = 0;
    int baseY = 0;
};

struct DialogLayout {
    SIZE window{};              // the dialog window, its frame (caption) included
    POINT clientOrigin{};       // where the client area starts in the window
    std::vector<RECT> controls; // each control's window, in the dialog's client coordinates
};

// Each unit scaled and rounded to the nearest pixel.
RECT DialogUnitsToPixels(const RECT& units, DialogBaseUnits base);
// What a layout depends on besides the template.
struct DialogMetrics {
    DialogBaseUnits base;
    int captionHeight = 0;      // the frame's caption bar of a WS_CAPTION dialog, above its client area
    int frameBorder = 0;        // the dialog frame around it all
    bool managerFrames = false; // a window manager draws the caption and frame instead
};
// The client area is the template's; the frame the window's styles ask for
// (a DS_MODALFRAME dialog's as WS_EX_DLGMODALFRAME) goes around it.
DialogLayout LayOutDialog(const DLGTEMPLATE& dialogTemplate, const DialogMetrics& metrics);
DWORD DialogExStyle(const DLGTEMPLATE& dialogTemplate);
// The top-left corner of a window of that size on the screen, on a step of
// the screen's grain so a cell screen shows its edges where they are. Along
// an axis it fits in, the window is centred; along one it doesn't, it starts
// at the screen's edge unless that would leave `keep` (a part in window
// coordinates that must show, such as its buttons) off the screen: then it
// moves just far enough for keep to show, as much of keep as fits.
POINT PlaceOnScreen(SIZE window, SIZE screen, SIZE grain, RECT keep = {});

// The frames of the default push button and of the Cancel button (IDCANCEL)
// together, in window coordinates: what a dialog that doesn't fit on the
// screen keeps on it, so that the user sees what Enter and Escape do and
// can click them. Empty when the template has neither.
RECT ButtonsToKeepOnScreen(const DLGTEMPLATE& dialogTemplate, const DialogLayout& layout);

// A left-aligned one-line text static whose text is wider than the room the
// template gave it (a font wider than the one the dialog was laid out for)
// grows to its text as far as the client area and the controls beside it
// allow, so a label is not cut where there is room for it. `measure` gives
// a text's width in pixels, `lineHeight` the font's line.
using MeasureText = int (*)(void* context, std::string_view text);
void WidenCutLabels(const DLGTEMPLATE& dialogTemplate, DialogLayout& layout, LONG clientWidth, int lineHeight,
                    MeasureText measure, void* context);

} // namespace zx::user32
