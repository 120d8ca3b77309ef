#pragma once
// The frame as a desktop draws it, where the display shows 3-D edges: a
// raised dialog or sizing frame, a thin black border, a sunken client edge,
// the caption in the colours of an active or an inactive window and its
// boxes as small raised buttons. Each ring lies where LayOutFrame counted
// it, so the client area is where a flat frame leaves it.
#include "platform/user32/FrameLayout.h"

namespace zx::user32 {

// Where edges don't show (SM_CXEDGE 0: a screen of cells) the frame stays
// flat and the caption always wears the active colours.
bool DisplayShowsEdges();

void PaintFrameEdges(HDC dc, SIZE window, const FrameStyle& frame, const FrameMetrics& metrics, bool active);

struct CaptionColours {
    int bar = 0; // system colour indices
    int text = 0;
};
CaptionColours CaptionColoursOf(bool active);

enum class CaptionBox { System, Close };
// A box's button inside the rectangle the frame's layout gave it: raised,
// or sunken with its mark a pixel down and right while it is pressed.
void PaintCaptionBox(HDC dc, const RECT& box, CaptionBox which, bool sunken = false);

} // namespace zx::user32
