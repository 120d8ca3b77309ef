// The pure parts of the frame and of menus: where a frame's parts lie and
// what a point hits, scroll bar thumbs, menu texts and keyboard walking.
#include <gtest/gtest.h>

#include "platform/user32/FrameLayout.h"
#include "platform/user32/MenuLayout.h"
#include "platform/user32/MoveSizeGeometry.h"
#include "platform/user32/ScrollGeometry.h"
#include "platform/user32/dialogs.h"

namespace {

using namespace zx::user32;

// All four edges must match exactly, so two empty rectangles at different places count as
// different. The result is a plain bool and a failure prints no coordinates, which is why callers
// that need them stream the edges themselves.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A pixel display's metrics: every part has a size of its own.
FrameMetrics PixelMetrics()
{
    // The expected rectangles in the layout and hit tests are worked out from these numbers, so
    // changing one means recomputing them. The caption box and the vertical scroll bar are both 16
    // wide, so a mix-up between those two would not show.
    FrameMetrics m;
    m.border = 1;
    m.dialogFrame = 3;
    m.sizingFrame = 4;
    m.clientEdge = 2;
    m.captionHeight = 18;
    m.captionBoxWidth = 16;
    m.menuHeight = 19;
    m.verticalScrollWidth = 16;
    m.horizontalScrollHeight = 17;
    return m;
}

// Each client rectangle is what remains after the parts are taken off a 400 by 300 window. For the
// main window the ring takes 4 on each side, then the caption 18 and the menu 19, so the client
// starts at 4 + 18 + 19 = 41. For the sunken child with both bars, the right edge is 400 - 2 - 16
// = 382 and the bottom is 300 - 2 - 17 = 281.
TEST(FrameLayout, PartsComeOffTheWindowInOrder)
{
    const SIZE size{400, 300};
    struct Case {
        const char* what;
        FrameStyle frame;
        RECT client;
    } cases[] = {
        {"a child without frame", {WS_CHILD, 0, false}, {0, 0, 400, 300}},
        {"a bordered child", {WS_CHILD | WS_BORDER, 0, false}, {1, 1, 399, 299}},
        {"a sunken child with both bars",
         {WS_CHILD | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, false},
         {2, 2, 382, 281}},
        {"a main window with a menu", {WS_OVERLAPPEDWINDOW, 0, true}, {4, 41, 396, 296}},
        {"a child's menu is its id, no bar", {WS_CHILD | WS_CAPTION, 0, true}, {3, 21, 397, 297}},
        {"a dialog", {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, false}, {3, 21, 397, 297}},
    };
    for (const Case& c : cases) {
        FrameParts parts = LayOutFrame(size, c.frame, PixelMetrics());
        EXPECT_TRUE(Same(parts.client, c.client)) << c.what << ": " << parts.client.left << "," << parts.client.top
                                                  << "," << parts.client.right << "," << parts.client.bottom;
        RECT grown = parts.client;
        // This is the inverse of the layout: growing the client area by the same style and metrics
        // must give the whole window back. Scroll bars count too, so 382 + 16 + 2 returns to 400.
        // A part added to only one of the two functions fails here.
        AdjustForFrame(grown, c.frame, PixelMetrics());
        EXPECT_TRUE(Same(grown, RECT{0, 0, 400, 300})) << c.what << ": the frame grows back to the window";
    }
    FrameParts main = LayOutFrame(size, {WS_OVERLAPPEDWINDOW, 0, true}, PixelMetrics());
    // The caption and the menu bar stack without a gap, 4 to 22 and then 22 to 41. The two boxes
    // lie inside the caption at its ends, each 16 wide, so the caption rectangle is not shortened
    // for them.
    EXPECT_TRUE(Same(main.caption, {4, 4, 396, 22}));
    EXPECT_TRUE(Same(main.systemBox, {4, 4, 20, 22}));
    EXPECT_TRUE(Same(main.closeBox, {380, 4, 396, 22}));
    EXPECT_TRUE(Same(main.menuBar, {4, 22, 396, 41}));
    FrameParts dialog =
        LayOutFrame(size, {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, false}, PixelMetrics());
    EXPECT_TRUE(IsRectEmpty(&dialog.systemBox)) << "a dialog frame has only the close box";
    EXPECT_FALSE(IsRectEmpty(&dialog.closeBox));
    FrameParts bars = LayOutFrame(size, {WS_CHILD | WS_VSCROLL | WS_HSCROLL, 0, false}, PixelMetrics());
    // The bars leave a corner of 16 by 17 at the bottom right that belongs to neither: the
    // vertical one ends at 300 - 17 = 283 and the horizontal one at 400 - 16 = 384.
    EXPECT_TRUE(Same(bars.verticalScroll, {384, 0, 400, 283})) << "the vertical bar stops above the horizontal one";
    EXPECT_TRUE(Same(bars.horizontalScroll, {0, 283, 384, 300}));
}

TEST(FrameLayout, ATinyWindowKeepsAnEmptyClientAreaInsideIt)
{
    // The parts need far more than 10 pixels: the client's top would be at 41 while the ring alone
    // puts its bottom at 6. The layout has to clamp, or the client area would come out with a
    // negative height.
    FrameParts parts = LayOutFrame({10, 10}, {WS_OVERLAPPEDWINDOW | WS_VSCROLL, 0, true}, PixelMetrics());
    EXPECT_GE(parts.client.right, parts.client.left);
    EXPECT_GE(parts.client.bottom, parts.client.top);
    EXPECT_LE(parts.client.bottom, 10);
}

TEST(FrameLayout, HitTestNamesEachPart)
{
    const SIZE size{400, 300};
    // The points follow from the layout: with the ring off, the close box and the vertical scroll
    // bar both span x 380 to 396, so x = 390 hits one or the other depending on the row. A point
    // at x = 500 is outside the window and hits nothing.
    FrameParts parts = LayOutFrame(size, {WS_OVERLAPPEDWINDOW | WS_VSCROLL, 0, true}, PixelMetrics());
    struct Case {
        POINT at;
        LRESULT hit;
    } cases[] = {
        {{200, 150}, HTCLIENT}, {{10, 10}, HTSYSMENU},   {{390, 10}, HTCLOSE}, {{200, 10}, HTCAPTION},
        {{200, 30}, HTMENU},    {{390, 150}, HTVSCROLL}, {{1, 150}, HTLEFT},   {{500, 10}, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestFrame(parts, size, c.at), c.hit) << c.at.x << "," << c.at.y;
}

TEST(FrameLayout, ASizingFramesRingSizesAlongItsEdgesAndBothWaysNearItsCorners)
{
    const SIZE size{400, 300};
    // The ring is 4 pixels; a corner reaches 22 (the ring and a caption) along each edge.
    const FrameParts sizable = LayOutFrame(size, {WS_OVERLAPPEDWINDOW, 0, true}, PixelMetrics());
    // The points sit in pairs on both sides of a boundary. Along the top, x = 21 is still the
    // corner and x = 22 the plain edge; from the far ends the corner begins at 400 - 22 = 378 and
    // 300 - 22 = 278. At x = 3 the ring is still hit, at x = 4 the client area.
    struct Case {
        POINT at;
        LRESULT hit;
    } cases[] = {
        {{0, 150}, HTLEFT},       {{3, 150}, HTLEFT},          {{4, 150}, HTCLIENT},        {{399, 150}, HTRIGHT},
        {{200, 0}, HTTOP},        {{200, 299}, HTBOTTOM},      {{0, 0}, HTTOPLEFT},         {{21, 1}, HTTOPLEFT},
        {{22, 1}, HTTOP},         {{1, 21}, HTTOPLEFT},        {{1, 22}, HTLEFT},           {{399, 0}, HTTOPRIGHT},
        {{378, 2}, HTTOPRIGHT},   {{397, 21}, HTTOPRIGHT},     {{0, 299}, HTBOTTOMLEFT},    {{21, 298}, HTBOTTOMLEFT},
        {{2, 278}, HTBOTTOMLEFT}, {{399, 299}, HTBOTTOMRIGHT}, {{378, 297}, HTBOTTOMRIGHT}, {{398, 278}, HTBOTTOMRIGHT},
        {{200, 10}, HTCAPTION},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestFrame(sizable, size, c.at), c.hit) << c.at.x << "," << c.at.y;
    struct Unsized {
        const char* what;
        FrameStyle frame;
        const FrameMetrics metrics;
    } unsized[] = {
        {"maximised", {WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 0, true}, PixelMetrics()},
        {"a dialog frame", {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, false}, PixelMetrics()},
        {"a ring too thin to show",
         {WS_OVERLAPPEDWINDOW, 0, true},
         [] {
             FrameMetrics cells = PixelMetrics();
             // With no ring there is nothing to grab, even though the style still asks for a
             // sizing frame.
             cells.sizingFrame = 0;
             return cells;
         }()},
    };
    for (const Unsized& u : unsized) {
        const FrameParts parts = LayOutFrame(size, u.frame, u.metrics);
        const LRESULT edge = HitTestFrame(parts, size, {0, 0});
        // The eight sizing hit codes are consecutive from HTLEFT to HTBOTTOMRIGHT, so one range
        // check rules them all out without fixing which other part the corner belongs to.
        EXPECT_TRUE(edge < HTLEFT || edge > HTBOTTOMRIGHT) << u.what << ": " << edge;
    }
}

// The offset counts only for the picked sides, and the opposite side stays put when a limit is
// reached. Dragging the top down by 200 would pass the bottom at 250, so the least height of 60
// stops it at 190. Dragging the bottom down by 300 asks for 550, and the greatest height of 300
// stops it at 400, before the screen's 480 matters.
TEST(MoveSizeGeometry, SizingMovesOnlyThePickedSidesWithinTheLimitsAndTheScreen)
{
    const RECT start{100, 100, 300, 250};
    const SizeLimits limits{{120, 60}, {400, 300}};
    const SIZE screen{640, 480};
    struct Case {
        const char* what;
        WPARAM edge;
        POINT offset;
        RECT expected;
        RECT from{}; // the start when not empty
    } cases[] = {
        {"right, wider", WMSZ_RIGHT, {30, 99}, {100, 100, 330, 250}},
        {"left, narrower", WMSZ_LEFT, {50, -7}, {150, 100, 300, 250}},
        {"top, down to the smallest", WMSZ_TOP, {0, 200}, {100, 190, 300, 250}},
        {"bottom left both ways", WMSZ_BOTTOMLEFT, {-20, 10}, {80, 100, 300, 260}},
        {"top right to the largest", WMSZ_TOPRIGHT, {500, -90}, {100, 10, 500, 250}},
        {"left past the screen", WMSZ_LEFT, {-150, 0}, {0, 100, 300, 250}},
        {"bottom past the screen", WMSZ_BOTTOM, {0, 300}, {100, 100, 300, 400}},
        {"no side", 0, {40, 40}, start},
        {"a side off the screen goes no further", WMSZ_RIGHT, {20, 0}, {500, 100, 700, 250}, {500, 100, 700, 250}},
        {"but comes back without a jump", WMSZ_RIGHT, {-20, 0}, {500, 100, 680, 250}, {500, 100, 700, 250}},
    };
    for (const Case& c : cases) {
        // Most cases leave `from` out, which makes it an all-zero and therefore empty rectangle.
        // The cases that set it start with the right side at 700, beyond the 640 wide screen: it
        // may not go further out, but moving back by 20 gives 680 and not a jump to 640.
        const RECT from = IsRectEmpty(&c.from) ? start : c.from;
        const RECT r = SizedRect(from, SidesOfEdge(c.edge), c.offset, limits, screen);
        EXPECT_TRUE(Same(r, c.expected)) << c.what << ": " << r.left << "," << r.top << "," << r.right << ","
                                         << r.bottom;
    }
    for (WPARAM edge = WMSZ_LEFT; edge <= WMSZ_BOTTOMRIGHT; ++edge) {
        EXPECT_EQ(EdgeOfSides(SidesOfEdge(edge)), edge);
        // The hit codes and the WMSZ edges list the eight directions in the same order, so a
        // constant shift turns one into the other.
        EXPECT_EQ(SizingEdgeOfHit(static_cast<LRESULT>(edge) - WMSZ_LEFT + HTLEFT), edge);
    }
    // HTBORDER comes directly after HTBOTTOMRIGHT, so this also checks the upper end of the range.
    // Zero means no edge.
    EXPECT_EQ(SizingEdgeOfHit(HTCAPTION), 0u);
    EXPECT_EQ(SizingEdgeOfHit(HTBORDER), 0u);
}

// The move clamps the top left corner and leaves the size alone. At least 60 pixels of width stay
// visible, so the left edge ranges from 60 - 200 = -140 to 640 - 60 = 580. The top never goes
// above 0, and at the bottom 20 pixels remain: 480 - 20 = 460.
TEST(MoveSizeGeometry, AMoveKeepsTheTopOnTheScreenAndAPartOfTheWindowBesideIt)
{
    const RECT start{100, 100, 300, 250};
    const SIZE screen{640, 480}, reach{60, 20};
    struct Case {
        const char* what;
        POINT offset;
        POINT topLeft;
    } cases[] = {
        {"anywhere inside", {-50, 30}, {50, 130}}, {"above the screen", {0, -300}, {100, 0}},
        {"below it", {0, 900}, {100, 460}},        {"far left", {-900, 0}, {-140, 100}},
        {"far right", {900, 0}, {580, 100}},
    };
    for (const Case& c : cases) {
        const RECT r = MovedRect(start, c.offset, screen, reach);
        EXPECT_EQ(r.left, c.topLeft.x) << c.what;
        EXPECT_EQ(r.top, c.topLeft.y) << c.what;
        EXPECT_EQ(r.right - r.left, 200) << c.what;
        EXPECT_EQ(r.bottom - r.top, 150) << c.what;
    }
    // What a move leaves bare: the old place less the new one and less the
    // other windows, in pieces that add up.
    const RECT others[] = {{0, 0, 150, 120}};
    const std::vector<RECT> bare = BareAfterMove(start, {150, 130, 350, 280}, others);
    int area = 0;
    for (const RECT& piece : bare) {
        // The sum catches what the overlap checks below cannot: an area covered by two pieces
        // makes it too large, and a missed area makes it too small.
        area += (piece.right - piece.left) * (piece.bottom - piece.top);
        RECT overlap;
        EXPECT_FALSE(IntersectRect(&overlap, &piece, &others[0]));
        const RECT moved{150, 130, 350, 280};
        EXPECT_FALSE(IntersectRect(&overlap, &piece, &moved));
    }
    // 200 x 150 less the 150 x 120 the window still covers, less the
    // 50 x 20 under the other one.
    EXPECT_EQ(area, 200 * 150 - 150 * 120 - 50 * 20);
    // The negative value shows the direction: -9 on a grain of 16 goes to -16, where plain integer
    // division would cut it to 0. A grain of 1 leaves offsets unchanged.
    const POINT snapped = SnapToGrain({12, -9}, {5, 16});
    EXPECT_EQ(snapped.x, 10);
    EXPECT_EQ(snapped.y, -16);
    const POINT fine = SnapToGrain({12, -9}, {1, 1});
    EXPECT_EQ(fine.x, 12);
    EXPECT_EQ(fine.y, -9);
}

// The last position is the one that still fills a page, 99 - 20 + 1 = 80. On a track of 100 the
// thumb is 100 * 20 / 100 = 20 long, which leaves 80 for 80 positions, so offset and position are
// equal here. A position of 500 is treated as 80.
TEST(ScrollGeometry, ThumbFollowsThePositionAndDraggingGivesItBack)
{
    const ScrollRange rows{0, 99, 20, 0};
    EXPECT_TRUE(NeedsScrolling(rows));
    EXPECT_FALSE(NeedsScrolling({0, 19, 20, 0})) << "a page holds all";
    EXPECT_FALSE(NeedsScrolling({0, 0, 1, 0}));
    EXPECT_EQ(MaxScrollPos(rows), 80);
    struct Case {
        int pos;
        ThumbSpan thumb;
    } cases[] = {{0, {0, 20}}, {40, {40, 20}}, {80, {80, 20}}, {500, {80, 20}}};
    for (const Case& c : cases) {
        ThumbSpan t = ThumbOf({0, 99, 20, c.pos}, 100, 5);
        EXPECT_EQ(t.offset, c.thumb.offset) << c.pos;
        EXPECT_EQ(t.size, c.thumb.size) << c.pos;
        EXPECT_EQ(PosForThumb(rows, 100, 5, t.offset), std::min(c.pos, 80)) << c.pos;
    }
    // A million rows: the thumb keeps its least size and the ends still reach the ends.
    const ScrollRange many{0, 999'999, 20, 999'980};
    // In proportion the thumb would be 300 * 20 / 1,000,000, less than a pixel, so the minimum of
    // 16 applies. The travel is then 300 - 16 = 284, and the position has to be scaled over that
    // rather than over the whole track. Offsets outside the track clamp to the first and last
    // position.
    EXPECT_EQ(ThumbOf(many, 300, 16).size, 16);
    EXPECT_EQ(ThumbOf(many, 300, 16).offset, 300 - 16);
    EXPECT_EQ(PosForThumb(many, 300, 16, 10'000), 999'980);
    EXPECT_EQ(PosForThumb(many, 300, 16, -10), 0);
}

// A tab separates the label from the key label, which is empty when there is no tab. A doubled
// ampersand is shown as one and marks nothing, so the access key of "Fish && &Chips" is c. Access
// keys come back in lower case, and 0 means none.
TEST(MenuText, MarksKeyLabelsAndAccessKeys)
{
    struct Case {
        const char* text;
        const char* shown;
        const char* key;
        char access;
    } cases[] = {
        {"&Save As\tCtrl+S", "Save As", "Ctrl+S", 's'},
        {"E&xit", "Exit", "", 'x'},
        {"Recent File", "Recent File", "", 0},
        {"Fish && &Chips", "Fish & Chips", "", 'c'},
        {"&About ZavexGui...", "About ZavexGui...", "", 'a'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuDisplayText(MenuLabelOf(c.text)), c.shown) << c.text;
        EXPECT_EQ(MenuKeyLabelOf(c.text), c.key) << c.text;
        EXPECT_EQ(MenuAccessKeyOf(c.text), c.access) << c.text;
    }
}

TEST(MenuLayout, PopupsStayOnTheScreenAndTheKeyboardSkipsSeparators)
{
    EXPECT_EQ(PlacePopup({10, 20}, {50, 40}, {400, 300}).x, 10);
    // The popup is pushed back just far enough: 400 - 50 = 350 and 300 - 40 = 260. One larger than
    // the screen would get a negative corner that way, so it is held at 0 and its top left stays
    // visible.
    POINT moved = PlacePopup({380, 290}, {50, 40}, {400, 300});
    EXPECT_EQ(moved.x, 350);
    EXPECT_EQ(moved.y, 260);
    POINT big = PlacePopup({10, 10}, {500, 400}, {400, 300});
    EXPECT_EQ(big.x, 0);
    EXPECT_EQ(big.y, 0);

    std::vector<MenuItem> items(5);
    items[1].flags = MF_SEPARATOR;
    items[3].flags = MF_SEPARATOR;
    items[2].flags = MF_GRAYED; // highlighted on the way, never chosen
    // Row -1 means nothing is highlighted yet, and the last argument is the direction of the step.
    EXPECT_EQ(NextSelectableRow(items, -1, 1), 0);
    EXPECT_EQ(NextSelectableRow(items, 0, 1), 2);
    EXPECT_EQ(NextSelectableRow(items, 2, 1), 4);
    EXPECT_EQ(NextSelectableRow(items, 4, 1), 0) << "wraps";
    EXPECT_EQ(NextSelectableRow(items, 0, -1), 4);
    // With nothing but separators the wrapping search must still end, and it answers -1.
    EXPECT_EQ(NextSelectableRow(std::vector<MenuItem>(2, MenuItem{"", 0, MF_SEPARATOR, nullptr}), -1, 1), -1);

    // Text is measured at 5 units a character, which keeps the sums simple: "Save As" is 35 wide
    // and "Ctrl+S" 30. The marks and the tab must be gone before measuring, or the widths below
    // would not match.
    auto chars = [](std::string_view s) { return static_cast<int>(s.size()) * 5; };
    std::vector<MenuItem> file{{"&Save As\tCtrl+S", 1, 0, nullptr},
                               {"", 0, MF_SEPARATOR, nullptr},
                               {"E&xit", 2, 0, nullptr}};
    PopupLayout popup = LayOutPopup(file, chars, {16, 5});
    EXPECT_EQ(popup.labelLeft, 10);
    EXPECT_EQ(popup.keyRight, 10 + 35 + 10 + 30) << "labels, a two-character gap, key labels";
    EXPECT_EQ(popup.size.cx, popup.keyRight + 5);
    // A separator takes a full row like any entry, so y = 40 falls in row 40 / 16 = 2.
    EXPECT_EQ(popup.size.cy, 3 * 16);
    EXPECT_EQ(PopupRowAt(popup, {3, 40}), 2);
    // A frame a cell thick each side: the rows and columns move inside it,
    // the popup grows by it, and the frame itself is no row.
    PopupLayout framed = LayOutPopup(file, chars, {16, 5, {5, 16}, true});
    EXPECT_EQ(framed.labelLeft, 5 + 10);
    EXPECT_EQ(framed.keyRight, popup.keyRight + 5);
    EXPECT_EQ(framed.size.cx, popup.size.cx + 2 * 5);
    EXPECT_EQ(framed.size.cy, popup.size.cy + 2 * 16);
    EXPECT_TRUE(Same(framed.rows[0], {5, 16, framed.size.cx - 5, 32}));
    EXPECT_EQ(PopupRowAt(framed, {10, 8}), -1) << "the top line";
    EXPECT_EQ(PopupRowAt(framed, {2, 20}), -1) << "the left side";
    EXPECT_EQ(PopupRowAt(framed, {10, 20}), 0);
    EXPECT_EQ(PopupRowAt(framed, {10, framed.size.cy - 8}), -1) << "the bottom line";
    std::vector<RECT> titles =
        LayOutMenuBar({{"&File", 0, MF_POPUP, nullptr}, {"&Edit", 0, MF_POPUP, nullptr}}, chars, {16, 5});
    // Each title has a margin of 5 on both sides of its text, 5 + 20 + 5 = 30, and the titles
    // follow one another without a gap. A point past the last one is no item.
    EXPECT_TRUE(Same(titles[1], {30, 0, 60, 16}));
    EXPECT_EQ(MenuBarItemAt(titles, {45, 3}), 1);
    EXPECT_EQ(MenuBarItemAt(titles, {61, 3}), -1);
}

} // namespace
