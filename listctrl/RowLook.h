#pragma once
// How one owner-drawn row looks, decided from its state bits, the list's
// style and whether the list has the keyboard focus.
#include "platform/comctl32/comctl32.h"

enum class ImageColour {
    Background, // the list's background colour
    Highlight,  // the system's highlight colour
};

struct RowLook {
    bool selected = false; // highlight bar and highlight text colours
    ImageColour imageColour = ImageColour::Background;
    UINT imageStyle = 0;    // image-list draw style of the small icon, overlay bits included
    int stateImage = -1;    // image of the state list to draw, -1 for none
    bool focusRect = false; // dotted focus rectangle over the bar

    bool operator==(const RowLook&) const = default;
};

RowLook DecideRowLook(UINT state, DWORD style, bool listHasFocus);
