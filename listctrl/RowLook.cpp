/*
 * Reduces a row's state bits to plain drawing decisions, so the painter need not test them itself.
 */
#include "listctrl/RowLook.h"

RowLook DecideRowLook(UINT state, DWORD style, bool listHasFocus)
{
    RowLook look;
    const bool selectionShown = listHasFocus || (style & LVS_SHOWSELALWAYS) != 0;
    // A drop target is highlighted even when the list lacks the focus.
    look.selected = (selectionShown && (state & LVIS_SELECTED) != 0) || (state & LVIS_DROPHILITED) != 0;

    look.imageStyle = ILD_TRANSPARENT;
    // Being tested first, a cut row keeps the background blend colour even when it is also
    // selected.
    if ((state & LVIS_CUT) != 0) {
        look.imageStyle = ILD_TRANSPARENT | ILD_BLEND50;
    } else if (look.selected) {
        look.imageColour = ImageColour::Highlight;
        look.imageStyle = ILD_TRANSPARENT | ILD_BLEND50;
    }
    look.imageStyle |= state & LVIS_OVERLAYMASK;

    // State image index k (bits 12-15) is image k - 1 of the state list.
    const UINT stateIndex = (state & LVIS_STATEIMAGEMASK) >> 12;
    look.stateImage = stateIndex == 0 ? -1 : static_cast<int>(stateIndex) - 1;

    look.focusRect = (state & LVIS_FOCUSED) != 0 && listHasFocus;
    return look;
}
