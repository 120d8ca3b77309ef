#include <gtest/gtest.h>

#include <vector>

#include "platform/comctl32/StatusBarLayout.h"
#include "platform/comctl32/ToolbarGeometry.h"
#include "platform/comctl32/TooltipTracker.h"

namespace {

using namespace zx::comctl32;

ToolButton Button(int command, BYTE state = TBSTATE_ENABLED) { return {0, command, state, TBSTYLE_BUTTON, 0, 0}; }
ToolButton Separator() { return {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, 0}; }

// The application's bar: Save | Start Stop | Filter Clear | About.
std::vector<ToolButton> MainBar()
{
    // Indexes in the tests count the separators too: Save is 0, Start 2, Stop 3, Filter 5, Clear 6
    // and About 8.
    return {Button(1), Separator(), Button(2), Button(3), Separator(), Button(4), Button(5), Separator(), Button(6)};
}

// A button is 24 wide and 16 high and a separator 8 wide. The positions below follow from that:
// Save ends at 24, the separator at 32, so Start begins at 32.
constexpr ToolbarMetrics kMetrics{24, 16, 8, 0, 0};

TEST(ToolbarGeometry, LaysButtonsAndSeparatorsSideBySide)
{
    const auto buttons = MainBar();
    const auto rects = LayOutButtons(buttons, kMetrics, false);
    ASSERT_EQ(rects.size(), buttons.size());
    const std::vector<LONG> lefts = {0, 24, 32, 56, 80, 88, 112, 136, 144};
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].left, lefts[i]) << i;
        EXPECT_EQ(rects[i].top, 0);
        EXPECT_EQ(rects[i].bottom, 16);
    }
    // About starts at 144 and is 24 wide, so the bar ends at 168.
    EXPECT_EQ(BarSizeFor(rects, kMetrics).cx, 168);
    EXPECT_EQ(BarSizeFor(rects, kMetrics).cy, 16);
}

TEST(ToolbarGeometry, HiddenButtonsTakeNoRoomAndAreNeverHit)
{
    auto buttons = MainBar();
    // The rectangles keep one entry per item, hidden or not, so index 3 still means Stop.
    buttons[2].state |= TBSTATE_HIDDEN;
    const auto rects = LayOutButtons(buttons, kMetrics, false);
    EXPECT_EQ(rects[3].left, 32) << "Stop moves into Start's place";
    EXPECT_EQ(ButtonAt(buttons, rects, {33, 5}), 3);
    EXPECT_EQ(ButtonAt(buttons, rects, {26, 5}), -1) << "a separator is not a button";
    EXPECT_EQ(ButtonAt(buttons, rects, {500, 5}), -1);
    // The bottom edge is exclusive: y = 16 is the first row outside a bar 16 high.
    EXPECT_EQ(ButtonAt(buttons, rects, {5, 16}), -1) << "below the bar";
}

TEST(ToolbarGeometry, UprightBarPutsEveryItemOnItsOwnLine)
{
    const auto buttons = MainBar();
    const auto rects = LayOutButtons(buttons, kMetrics, true);
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].left, 0);
        EXPECT_EQ(rects[i].top, static_cast<LONG>(i) * 16);
    }
    const SIZE size = BarSizeFor(rects, kMetrics);
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(size.cy, 9 * 16);
}

TEST(ToolbarGeometry, WrapsKeepLinesWithinTheWidthAndBreakAtSeparators)
{
    struct Case {
        int width;
        std::vector<int> breaks; // items that end a line
        std::vector<POINT> at;   // where Start, Filter and About go
    };
    // At width 60 Start ends at 56 and Stop would end at 80, so item 2 ends the line. At 50 Start
    // itself would end at 56, so the separator before it, item 1, ends the line. On the next line
    // Stop ends at 48 and the separator after it no longer fits, so item 4 ends that one.
    const std::vector<Case> cases = {
        {60, {2, 5}, {{32, 0}, {32, 16}, {32, 32}}},
        // A separator that would open a line is the break itself.
        {50, {1, 4, 7}, {{0, 16}, {0, 32}, {0, 48}}},
        {1000, {}, {{32, 0}, {88, 0}, {144, 0}}},
    };
    for (const Case& c : cases) {
        auto buttons = MainBar();
        const auto wraps = WrapsForWidth(buttons, kMetrics, c.width);
        std::vector<int> breaks;
        for (size_t i = 0; i < wraps.size(); ++i) {
            if (wraps[i]) {
                breaks.push_back(static_cast<int>(i));
                // The layout takes its line ends from the button states, so the computed wraps
                // must be copied there before the rectangles are worked out.
                buttons[i].state |= TBSTATE_WRAP;
            }
        }
        EXPECT_EQ(breaks, c.breaks) << c.width;
        const auto rects = LayOutButtons(buttons, kMetrics, false);
        // Separators are checked too: at width 50 item 4 follows Stop, which ends at 48, so at its
        // full 8 it would reach 56.
        for (const RECT& r : rects)
            EXPECT_LE(r.right, c.width) << c.width;
        const int items[] = {2, 5, 8};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(rects[items[k]].left, c.at[k].x) << c.width << " item " << items[k];
            EXPECT_EQ(rects[items[k]].top, c.at[k].y) << c.width << " item " << items[k];
        }
    }
    const auto narrow = WrapsForWidth(MainBar(), kMetrics, 1);
    EXPECT_FALSE(narrow[8]) << "nothing breaks after the last button";
}

TEST(ToolbarGeometry, WidthForRowsGivesTheNarrowestBarWithThatManyLines)
{
    const auto buttons = MainBar();
    EXPECT_EQ(WidthForRows(buttons, kMetrics, 1), 168);
    const int two = WidthForRows(buttons, kMetrics, 2);
    // Both lines come to 80: 24 + 8 + 24 + 24 for the first and 24 + 24 + 8 + 24 for the second.
    EXPECT_EQ(two, 80) << "Save to Stop, then Filter to About";
    EXPECT_EQ(WidthForRows(buttons, kMetrics, 50), 24) << "one button a line is the narrowest";
}

TEST(StatusBarLayout, PanesEndAtTheirEdgesAndTheLastRunsToTheEnd)
{
    std::vector<StatusPane> panes(4);
    const auto rights = StretchFirstPane(std::vector<int>{0, 24, 24, 32}, 300, 2);
    ASSERT_EQ(rights.size(), 4u);
    EXPECT_EQ(rights[3], 300);
    // The fixed panes with the gap of 2 before each take 26, 26 and 34, which leaves 214 for the
    // first pane.
    EXPECT_EQ(rights[0], 300 - (24 + 2) * 2 - (32 + 2));
    for (size_t i = 0; i < 4; ++i)
        panes[i].right = rights[i];
    const auto rects = PaneRects(panes, 300, 16, 2);
    EXPECT_EQ(rects[0].left, 0);
    EXPECT_EQ(rects[1].left, rights[0] + 2);
    EXPECT_EQ(rects[3].right - rects[3].left, 32);

    const auto cramped = StretchFirstPane(std::vector<int>{0, 100, 100}, 50, 0);
    EXPECT_EQ(cramped[0], 0) << "the message pane shrinks to nothing, never below";
    panes[2].right = -1;
    EXPECT_EQ(PaneRects(panes, 300, 16, 2)[2].right, 300) << "-1 runs to the end";
}

TEST(StatusBarLayout, APaneOfNoWidthTakesNoRoomNotEvenItsGap)
{
    const auto rights = StretchFirstPane(std::vector<int>{0, 0, 24, 32}, 300, 2);
    EXPECT_EQ(rights, (std::vector<int>{300 - 26 - 34, 300 - 26 - 34, 300 - 34, 300}));
    std::vector<StatusPane> panes(4);
    for (size_t i = 0; i < 4; ++i)
        panes[i].right = rights[i];
    const auto rects = PaneRects(panes, 300, 16, 2);
    EXPECT_EQ(rects[1].right - rects[1].left, 0);
    EXPECT_EQ(rects[2].left, rights[0] + 2) << "one gap after the message pane";
    EXPECT_EQ(rects[2].right - rects[2].left, 24);
    EXPECT_EQ(rects[3].right - rects[3].left, 32);
}

TEST(TooltipTracker, ShowsAfterThePauseAndAtOnceAlongTheBar)
{
    TooltipTracker t;
    const ToolKey stop{nullptr, 32774}, start{nullptr, 32773};
    EXPECT_EQ(t.pointerAt(stop), TipAction::WaitInitial);
    EXPECT_EQ(t.pointerAt(stop), TipAction::None) << "resting does not restart the pause";
    EXPECT_EQ(t.delayEnded(), TipAction::Show);
    EXPECT_EQ(t.current(), stop);
    EXPECT_EQ(t.pointerAt(start), TipAction::Show) << "a tip is showing: the next one comes at once";
    EXPECT_EQ(t.pointerAt(std::nullopt), TipAction::Hide);
    EXPECT_EQ(t.pointerAt(start), TipAction::WaitInitial) << "after leaving, the pause again";
}

TEST(TooltipTracker, AClickOrTheAutomaticPopSpendsTheToolUntilThePointerLeaves)
{
    TooltipTracker t;
    const ToolKey stop{nullptr, 1}, other{nullptr, 2};
    t.pointerAt(stop);
    EXPECT_EQ(t.buttonPressed(), TipAction::Hide) << "a click cancels the pending tip";
    // A timer set before the click may still run out; the tracker has to ignore it.
    EXPECT_EQ(t.delayEnded(), TipAction::None);
    EXPECT_EQ(t.pointerAt(stop), TipAction::None);
    EXPECT_EQ(t.pointerAt(other), TipAction::WaitInitial);
    EXPECT_EQ(t.delayEnded(), TipAction::Show);
    // The same call reports the end of the pause and the end of the showing time; the tracker's
    // state decides which one it was.
    EXPECT_EQ(t.delayEnded(), TipAction::Hide) << "the automatic pop";
    EXPECT_EQ(t.pointerAt(other), TipAction::None);
    // The automatic pop has already hidden the tip, yet the first pop answers Hide again and only
    // the second None. Hide therefore does not prove that a tip was on the screen.
    EXPECT_EQ(t.pop(), TipAction::Hide);
    EXPECT_EQ(t.pop(), TipAction::None);
}

} // namespace
