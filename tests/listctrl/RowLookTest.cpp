/*
 * Checks how a row's state bits, the list style and the focus combine into the look used to draw
 * it. The first test goes through selection, cut, drop highlight and the focus rectangle; the
 * second covers the image numbers packed into the same state value.
 */
#include "listctrl/RowLook.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kFocused = LVIS_FOCUSED;
constexpr UINT kSelected = LVIS_SELECTED;
constexpr UINT kCut = LVIS_CUT;
constexpr UINT kDropHilited = LVIS_DROPHILITED;
constexpr DWORD kReport = LVS_REPORT;
constexpr DWORD kShowSelAlways = LVS_SHOWSELALWAYS;
// The base style of each icon; kBlend50 adds the half blend expected for selected, cut and
// drop-target rows.
constexpr UINT kTransparent = ILD_TRANSPARENT;
constexpr UINT kBlend50 = ILD_TRANSPARENT | ILD_BLEND50;

// The first three values after the name are the inputs, the rest is the expected look.
struct LookCase {
    const char* what;
    UINT state;
    DWORD style;
    bool focus;
    bool selected;
    ImageColour imageColour;
    UINT imageStyle;
    bool focusRect;
};

TEST(DecideRowLook, SelectionFocusCutAndDropHighlight)
{
    using enum ImageColour;
    // A selected row looks selected only with the focus or the show-always style, whereas a drop
    // target does so regardless. Cut wins over selection for the image colour but not for the
    // selected flag. The focus rectangle needs the real focus, and show-always does not replace
    // it.
    const LookCase cases[] = {
        {"plain row", 0, kReport, true, false, Background, kTransparent, false},
        {"selected, focus", kSelected, kReport, true, true, Highlight, kBlend50, false},
        {"selected, no focus", kSelected, kReport, false, false, Background, kTransparent, false},
        {"selected, no focus, show always", kSelected, kReport | kShowSelAlways, false, true, Highlight, kBlend50,
         false},
        {"drop target, no focus", kDropHilited, kReport, false, true, Highlight, kBlend50, false},
        {"cut", kCut, kReport, true, false, Background, kBlend50, false},
        {"cut and selected", kCut | kSelected, kReport, true, true, Background, kBlend50, false},
        {"focused, focus", kFocused, kReport, true, false, Background, kTransparent, true},
        {"focused, no focus, show always", kFocused | kSelected, kReport | kShowSelAlways, false, true, Highlight,
         kBlend50, false},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RowLook look = DecideRowLook(c.state, c.style, c.focus);
        EXPECT_EQ(look.selected, c.selected);
        EXPECT_EQ(look.imageColour, c.imageColour);
        EXPECT_EQ(look.imageStyle, c.imageStyle);
        EXPECT_EQ(look.focusRect, c.focusRect);
    }
}

TEST(DecideRowLook, StateImageKIsImageKMinusOneAndOverlayJoinsTheStyle)
{
    // State images are numbered from 1 in the item state but from 0 in the image list. Number 0
    // therefore becomes -1, no image, and 15, the largest that fits in four bits, becomes 14.
    EXPECT_EQ(DecideRowLook(INDEXTOSTATEIMAGEMASK(0), kReport, true).stateImage, -1);
    EXPECT_EQ(DecideRowLook(INDEXTOSTATEIMAGEMASK(1), kReport, true).stateImage, 0);
    EXPECT_EQ(DecideRowLook(INDEXTOSTATEIMAGEMASK(2), kReport, true).stateImage, 1);
    EXPECT_EQ(DecideRowLook(INDEXTOSTATEIMAGEMASK(15), kReport, true).stateImage, 14);
    // The overlay number occupies the same bits, 8 to 11, in the item state and in the image
    // style, so 3 is 0x300 in both. The state image bits must not leak into the style.
    EXPECT_EQ(DecideRowLook(INDEXTOSTATEIMAGEMASK(2) | INDEXTOOVERLAYMASK(3) | kSelected, kReport, true).imageStyle,
              kBlend50 | INDEXTOOVERLAYMASK(3));
}

} // namespace
