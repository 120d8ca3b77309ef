/*
 * Checks the style arithmetic behind full-row drawing on plain numbers, without a window. It
 * covers switching the owner-draw bit, the style a new list is created with, and whether a focus
 * change calls for a repaint.
 */
#include "listctrl/FullRowStyle.h"

#include <gtest/gtest.h>

namespace {

// Window style bits outside the list view's own; they have to come through each style change
// untouched.
constexpr DWORD kChildVisibleBorder = 0x50800000;
// The view type is a two-bit number, not a set of flags. kList is 3 and so contains the bit of
// kReport, which means a report test has to compare both bits.
constexpr DWORD kIcon = 0x0000;
constexpr DWORD kReport = 0x0001;
constexpr DWORD kSmallIcon = 0x0002;
constexpr DWORD kList = 0x0003;
constexpr DWORD kShowSelAlways = 0x0008;
constexpr DWORD kOwnerDraw = 0x0400;

TEST(SwitchOwnerDraw, ChangesOneBitAndRepaintsOnlyARealChangeInReportView)
{
    // The expected value holds the resulting style, whether it changed, and whether a repaint is
    // due. A repaint needs both a real change and report view.
    struct {
        const char* what;
        DWORD style;
        bool on;
        OwnerDrawSwitch expected;
    } const cases[] = {
        {"on, plain report list", kReport | kShowSelAlways, true, {kReport | kShowSelAlways | kOwnerDraw, true, true}},
        {"on again", kReport | kOwnerDraw, true, {kReport | kOwnerDraw, false, false}},
        {"off, plain list (the dialog's case)", kReport, false, {kReport, false, false}},
        {"off, owner-drawn",
         kChildVisibleBorder | kReport | kOwnerDraw,
         false,
         {kChildVisibleBorder | kReport, true, true}},
        {"on, icon view: changes, no repaint", kIcon, true, {kIcon | kOwnerDraw, true, false}},
        {"on, list view: changes, no repaint", kList, true, {kList | kOwnerDraw, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SwitchOwnerDraw(c.style, c.on), c.expected);
    }
}

TEST(FullRowCreateStyle, AnyViewTypeBecomesOwnerDrawnReport)
{
    // The type has to be replaced, not added to: OR-ing kReport into kSmallIcon would give 3,
    // which is kList.
    for (DWORD type : {kIcon, kReport, kSmallIcon, kList}) {
        SCOPED_TRACE(type);
        const DWORD style = FullRowCreateStyle(kChildVisibleBorder | kShowSelAlways | type);
        EXPECT_EQ(style, kChildVisibleBorder | kShowSelAlways | kOwnerDraw | kReport);
    }
}

TEST(FocusChangeRepaints, NotForTheListsOwnChildrenAndOnlyWithFullRowReport)
{
    // The arguments are whether the other window is the list's own child, whether full-row drawing
    // is on, and the style. The first call meets all the conditions and each later one breaks at
    // least one.
    EXPECT_TRUE(FocusChangeRepaints(false, true, kReport | kOwnerDraw));
    EXPECT_FALSE(FocusChangeRepaints(true, true, kReport | kOwnerDraw));
    EXPECT_FALSE(FocusChangeRepaints(false, false, kReport));
    EXPECT_FALSE(FocusChangeRepaints(false, true, kList | kOwnerDraw));
}

} // namespace
