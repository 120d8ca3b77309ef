#include "listctrl/RowLook.h"

namespace {
constexpr UINT kStateFocused = 0x0001;
constexpr UINT kStateSelected = 0x0002;
constexpr UINT kStateCut = 0x0004;
constexpr UINT kStateDropHilited = 0x0008;
constexpr UINT kStateOverlayMask = 0x0F00;
constexpr UINT kStateImageMask = 0xF000;
constexpr DWORD kStyleShowSelAlways = 0x0008;
constexpr UINT kDrawTransparent = 0x0001;
constexpr UINT kDrawBlend50 = 0x0004;
} // namespace

RowLook DecideRowLook(UINT state, DWORD style, bool listHasFocus)
{
    RowLook look;
    const bool selectionShown = listHasFocus || (style & kStyleShowSelAlways) != 0;
    look.selected = (selectionShown && (state & kStateSelected) != 0) || (state & kStateDropHilited) != 0;

    look.imageStyle = kDrawTransparent;
    if ((state & kStateCut) != 0) {
        look.imageStyle = kDrawTransparent | kDrawBlend50;
    } else if (look.selected) {
        look.imageColour = ImageColour::Highlight;
        look.imageStyle = kDrawTransparent | kDrawBlend50;
    }
    look.imageStyle |= state & kStateOverlayMask;

    // State image index k (bits 12-15) is image k - 1 of the state list.
    const UINT stateIndex = (state & kStateImageMask) >> 12;
    look.stateImage = stateIndex == 0 ? -1 : static_cast<int>(stateIndex) - 1;

    look.focusRect = (state & kStateFocused) != 0 && listHasFocus;
    return look;
}
