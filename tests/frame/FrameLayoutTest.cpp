// Where the frame puts its bars and view, and how the toolbar docks,
// floats and hides.
#include "tests/frame/FrameHarness.h"

namespace {

using namespace frame_test;

// A child's rectangle in its parent's client coordinates.
RECT ClientRectIn(HWND child, HWND parent)
{
    RECT r{};
    GetWindowRect(child, &r);
    // A null source window means screen coordinates. The rectangle is passed as two points, its
    // top left and bottom right corners, hence the count of 2.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(FrameTest, ToolbarOnTopStatusBarAtTheBottomAndTheViewBetween)
{
    // A client rectangle starts at 0, 0, so its right and bottom are also its width and height in
    // the checks below.
    RECT client{};
    GetClientRect(Frame().m_hWnd, &client);
    const RECT bar = ClientRectIn(Frame().m_wndToolBar.m_hWnd, Frame().m_hWnd);
    const RECT status = ClientRectIn(Frame().m_wndStatusBar.m_hWnd, Frame().m_hWnd);
    const RECT view = ClientRectIn(View().m_hWnd, Frame().m_hWnd);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.right - bar.left, client.right) << "docked, the bar runs along the whole side";
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.right - status.left, client.right);
    // Equal edges mean that neither a gap nor an overlap lies between the bars and the view.
    EXPECT_EQ(view.top, bar.bottom);
    EXPECT_EQ(view.bottom, status.top);
    // With this style off the frame doesn't add the document's title, so the caption stays the
    // bare name.
    EXPECT_EQ(Frame().GetStyle() & FWS_ADDTOTITLE, 0u);
    CString caption;
    Frame().GetWindowText(caption);
    EXPECT_STREQ(caption, "Zavex");
}

TEST_F(FrameTest, TheViewMenusBarCommandsHideAndShowTheBarsWithTheirCheckMarks)
{
    struct Case {
        UINT command;
        CControlBar* bar;
    };
    const Case cases[] = {{ID_VIEW_TOOLBAR, &Frame().m_wndToolBar}, {ID_VIEW_STATUS_BAR, &Frame().m_wndStatusBar}};
    for (const Case& c : cases) {
        // DoUpdate sends the command's update request through the frame, as idle work and an
        // opening menu do, and leaves the result in the object. It is run again after the command
        // to read the new check mark.
        CCmdUI state;
        state.m_nID = c.command;
        state.DoUpdate(&Frame(), TRUE);
        EXPECT_EQ(state.m_nCheck, 1) << c.command;
        EXPECT_TRUE(state.m_bEnabled);

        // The command toggles the bar, and the loop leaves it hidden. Both bars are therefore gone
        // when the view is measured below, and sending the same commands once more brings them
        // back.
        Frame().SendMessage(WM_COMMAND, c.command);
        EXPECT_FALSE(c.bar->IsVisible()) << c.command;
        state.DoUpdate(&Frame(), TRUE);
        EXPECT_EQ(state.m_nCheck, 0) << c.command;
    }
    RECT client{};
    GetClientRect(Frame().m_hWnd, &client);
    const RECT view = ClientRectIn(View().m_hWnd, Frame().m_hWnd);
    EXPECT_EQ(view.top, 0) << "with both bars hidden the view takes the whole client area";
    EXPECT_EQ(view.bottom, client.bottom);

    for (const Case& c : cases)
        Frame().SendMessage(WM_COMMAND, c.command);
    EXPECT_TRUE(Frame().m_wndToolBar.IsVisible());
    EXPECT_TRUE(Frame().m_wndStatusBar.IsVisible());
}

TEST_F(FrameTest, DockedAtASideTheToolbarStandsUprightBesideTheView)
{
    struct Case {
        UINT dockBar;
        bool vertical;
    };
    // The bar goes straight from one side to the next, so each row also checks that the side
    // before was given up. Top comes last, which is where the bar started.
    const Case cases[] = {{AFX_IDW_DOCKBAR_LEFT, true},
                          {AFX_IDW_DOCKBAR_RIGHT, true},
                          {AFX_IDW_DOCKBAR_BOTTOM, false},
                          {AFX_IDW_DOCKBAR_TOP, false}};
    RECT client{};
    GetClientRect(Frame().m_hWnd, &client);
    for (const Case& c : cases) {
        // The rectangles are read with no Pump in between, so the new layout has to be in place
        // when this call returns.
        Frame().DockControlBar(&Frame().m_wndToolBar, c.dockBar);
        const RECT bar = ClientRectIn(Frame().m_wndToolBar.m_hWnd, Frame().m_hWnd);
        const RECT view = ClientRectIn(View().m_hWnd, Frame().m_hWnd);
        const RECT status = ClientRectIn(Frame().m_wndStatusBar.m_hWnd, Frame().m_hWnd);
        // Upright means taller than wide; a square bar would count as lying flat.
        EXPECT_EQ((bar.bottom - bar.top) > (bar.right - bar.left), c.vertical) << c.dockBar;
        RECT overlap{};
        // Rectangles that merely share an edge don't intersect: a bar ending at 30 and a view
        // starting at 30 pass.
        EXPECT_FALSE(IntersectRect(&overlap, &bar, &view)) << c.dockBar;
        EXPECT_EQ(status.right - status.left, client.right) << "the status bar runs under a bar at the side";
        EXPECT_EQ(status.bottom, client.bottom);
        switch (c.dockBar) {
        case AFX_IDW_DOCKBAR_LEFT:
            EXPECT_EQ(bar.left, 0);
            EXPECT_EQ(view.left, bar.right);
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            EXPECT_EQ(bar.right, client.right);
            EXPECT_EQ(view.right, bar.left);
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            // At the bottom the bar stacks on the status bar, which keeps the lowest place.
            EXPECT_EQ(bar.bottom, status.top);
            EXPECT_EQ(view.bottom, bar.top);
            break;
        default:
            EXPECT_EQ(bar.top, 0);
            EXPECT_EQ(view.top, bar.bottom);
        }
    }
}

TEST_F(FrameTest, FloatingTheToolbarPutsItInASmallFrameWhoseButtonsStillCommand)
{
    CToolBar& bar = Frame().m_wndToolBar;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    // The height of 96 is row 6 of the screen, at 16 units a row.
    Frame().FloatControlBar(&bar, CPoint(width / 2, 96));
    ASSERT_TRUE(bar.IsFloating());
    // Kept while the bar floats, to check after docking that this window has been destroyed.
    HWND floating = ::GetParent(bar.m_hWnd);
    ASSERT_NE(floating, Frame().m_hWnd);
    EXPECT_TRUE(IsWindowVisible(floating));
    EXPECT_TRUE(IsWindowVisible(bar.m_hWnd));
    EXPECT_EQ(ClientRectIn(View().m_hWnd, Frame().m_hWnd).top, 0) << "the view takes the room the bar left";

    // The floating bar draws its glyphs where it floats, and a click on
    // Start there reaches the view.
    const RECT where = ScreenRectOf(bar.m_hWnd);
    // Not an exact match, since the small frame has a caption above the bar.
    EXPECT_GE(where.top, 96);
    const std::string screen = Screen();
    // Turns a height on the screen into a text row: a top of 112 is row 7.
    const int row = static_cast<int>(where.top) / 16;
    EXPECT_NE(ScreenLine(row).find("\xe2\x96\xb6"), std::string::npos) << "Start's glyph where the bar floats\n"
                                                                       << screen;
    RECT start{};
    bar.GetItemRect(bar.CommandToIndex(ID_TRACE_START), &start);
    Pump();
    // The button's rectangle is relative to the bar, so the bar's place on the screen is added to
    // the middle of the button.
    Click(where.left + (start.left + start.right) / 2, where.top + (start.top + start.bottom) / 2);
    Pump();
    // Comparing the whole record also rules out a second command from the same click.
    EXPECT_EQ(Commands(), std::vector<UINT>{ID_TRACE_START});

    // A floating bar gets narrower and taller in lines.
    const CSize one = bar.CalcFloatingLayout(1);
    const CSize two = bar.CalcFloatingLayout(2);
    EXPECT_LT(two.cx, one.cx);
    EXPECT_GT(two.cy, one.cy);
    EXPECT_EQ(bar.GetRows(), 2);

    // Docks the bar without naming a side, so it must return to the one it left, the top.
    Frame().ToggleBarFloating(&bar);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(::GetParent(bar.m_hWnd), Frame().m_hWnd);
    EXPECT_FALSE(IsWindow(floating)) << "the small frame goes when the bar docks again";
    EXPECT_EQ(ClientRectIn(bar.m_hWnd, Frame().m_hWnd).top, 0);
}

TEST_F(FrameTest, DraggingTheBarByItsEmptyPartDocksItNearASideAndFloatsItElsewhere)
{
    CToolBar& bar = Frame().m_wndToolBar;
    RECT barRect = ScreenRectOf(bar.m_hWnd);
    RECT client = ScreenRectOf(Frame().m_hWnd);
    const int grabX = barRect.right - 4, grabY = barRect.top + 2; // right of the last button
    using zx::display::MouseAction;
    using zx::display::MouseButton;
    // Presses at the point worked out above, so it serves only while the bar is at its first
    // place. The later drags find their own grip.
    auto drag = [&](int toX, int toY) {
        // Each report is served before the next comes, as a hand is slower than the loop.
        zx::display::CurrentDisplay().deliver(zx::display::Mouse(MouseAction::Press, MouseButton::Left, grabX, grabY));
        Pump();
        zx::display::CurrentDisplay().deliver(zx::display::Mouse(MouseAction::Move, MouseButton::Left, toX, toY));
        Pump();
        zx::display::CurrentDisplay().deliver(zx::display::Mouse(MouseAction::Release, MouseButton::Left, toX, toY));
        Pump();
    };
    drag(client.left + 1, (client.top + client.bottom) / 2);
    // The mask keeps just the alignment bits, as the bar style holds other flags too.
    EXPECT_EQ(bar.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_TRUE(Commands().empty()) << "taking hold of the bar presses no button";

    // The bar has moved and now stands upright, so its rectangle is read again and its empty part
    // is looked for at the lower end.
    barRect = ScreenRectOf(bar.m_hWnd);
    zx::display::CurrentDisplay().deliver(
        zx::display::Mouse(MouseAction::Press, MouseButton::Left, barRect.left + 2, barRect.bottom - 2));
    Pump();
    // No Move comes between press and release here: the place of the release alone must decide
    // that the bar floats.
    zx::display::CurrentDisplay().deliver(zx::display::Mouse(
        MouseAction::Release, MouseButton::Left, (client.left + client.right) / 2, (client.top + client.bottom) / 2));
    Pump();
    EXPECT_TRUE(bar.IsFloating());

    // Floating, the bar is held by a separator and docks again at the top.
    barRect = ScreenRectOf(bar.m_hWnd);
    RECT separator{};
    // Item 1 is a separator, so a press there takes hold of the bar instead of a button.
    bar.GetItemRect(1, &separator);
    zx::display::CurrentDisplay().deliver(
        zx::display::Mouse(MouseAction::Press, MouseButton::Left, barRect.left + separator.left + 1, barRect.top + 1));
    Pump();
    zx::display::CurrentDisplay().deliver(
        zx::display::Mouse(MouseAction::Release, MouseButton::Left, (client.left + client.right) / 2, client.top + 1));
    Pump();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_TOP);
    EXPECT_EQ(::GetParent(bar.m_hWnd), Frame().m_hWnd);
    // The glyph must be in the row where the bar now lies, which shows that it was painted again
    // after docking.
    EXPECT_NE(ScreenLine(static_cast<int>(ScreenRectOf(bar.m_hWnd).top) / 16).find("\xe2\x96\xb6"), std::string::npos)
        << Screen();
}

// The whole window in screen coordinates, caption included, where ClientRectIn gives a place
// relative to a parent.
RECT WindowRectOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// Floating, the bar's small frame moves by its caption: a drag shows an
// outline where it would go and moves it there; a double click on the
// caption docks the bar again.
TEST_F(FrameTest, TheFloatingBarsCaptionMovesItAndADoubleClickDocksItAgain)
{
    CToolBar& bar = Frame().m_wndToolBar;
    RECT client = ScreenRectOf(Frame().m_hWnd);
    Frame().FloatControlBar(&bar, CPoint(client.left + 100, client.top + 128));
    ASSERT_TRUE(bar.IsFloating());
    HWND floating = ::GetParent(bar.m_hWnd);
    Pump();
    // The small frame's place before the drag; the outline and the final place are worked out from
    // it.
    const RECT before = WindowRectOf(floating);
    const int grabX = before.left + 20, grabY = before.top + 2; // on the caption, clear of its boxes
    using zx::display::MouseAction;
    using zx::display::MouseButton;
    auto& display = zx::display::CurrentDisplay();
    display.deliver(zx::display::Mouse(MouseAction::Press, MouseButton::Left, grabX, grabY));
    Pump();
    // Taken after the press, to compare with the bar's place once the outline has been worked out.
    const RECT barBefore = ScreenRectOf(bar.m_hWnd);
    // Over the left side first: the outline is the strip it would dock in,
    // and the bar, floating still, keeps its shape.
    display.deliver(
        zx::display::Mouse(MouseAction::Move, MouseButton::Left, client.left + 1, (client.top + client.bottom) / 2));
    Pump();
    // A reference to the frame's own outline, so the later checks see its current state without
    // fetching it again.
    const auto& outline = Frame().GetBarDragOutline();
    ASSERT_TRUE(outline.shown()) << "the drag shows where the bar would go";
    EXPECT_EQ(outline.where().left, client.left);
    EXPECT_EQ(outline.where().top, client.top);
    EXPECT_EQ(outline.where().bottom, client.bottom);
    const RECT barMeanwhile = ScreenRectOf(bar.m_hWnd);
    EXPECT_TRUE(EqualRect(&barMeanwhile, &barBefore)) << "measuring the docked shape leaves the bar as it is";
    const int toX = grabX + 60, toY = grabY + 64;
    display.deliver(zx::display::Mouse(MouseAction::Move, MouseButton::Left, toX, toY));
    Pump();
    // The grip stays at the same spot of the caption: taken 20 from the left edge and moved by 60,
    // the pointer is at 80, so the edge goes to 60. The size is unchanged.
    const RECT expected{before.left + 60, before.top + 64, before.right + 60, before.bottom + 64};
    EXPECT_TRUE(EqualRect(&outline.where(), &expected)) << "the small frame's outline, moved with the pointer";
    const RECT meanwhile = WindowRectOf(floating);
    EXPECT_TRUE(EqualRect(&meanwhile, &before)) << "the frame stays until the release";
    display.deliver(zx::display::Mouse(MouseAction::Release, MouseButton::Left, toX, toY));
    Pump();
    EXPECT_FALSE(outline.shown());
    // The handle is used again just below, so the test stops here if the move replaced the small
    // frame.
    ASSERT_TRUE(IsWindow(floating));
    EXPECT_TRUE(bar.IsFloating());
    const RECT after = WindowRectOf(floating);
    EXPECT_TRUE(EqualRect(&after, &expected)) << "moved by its caption";
    EXPECT_TRUE(Commands().empty());

    // Dragged by the caption to the top of the client area, it docks there.
    display.deliver(zx::display::Mouse(MouseAction::Press, MouseButton::Left, after.left + 20, after.top + 2));
    Pump();
    display.deliver(
        zx::display::Mouse(MouseAction::Move, MouseButton::Left, (client.left + client.right) / 2, client.top + 1));
    Pump();
    RECT site{};
    GetClientRect(Frame().m_hWnd, &site);
    // The opposite way to ClientRectIn: from the frame's client area to the screen, the
    // coordinates in which the outline is given.
    MapWindowPoints(Frame().m_hWnd, nullptr, reinterpret_cast<POINT*>(&site), 2);
    EXPECT_EQ(outline.where().top, site.top) << "the outline of the docked strip along the top";
    EXPECT_EQ(outline.where().right - outline.where().left, site.right - site.left);
    display.deliver(
        zx::display::Mouse(MouseAction::Release, MouseButton::Left, (client.left + client.right) / 2, client.top + 1));
    Pump();
    EXPECT_FALSE(bar.IsFloating());

    // Floated again, a double click on the caption brings it back.
    Frame().FloatControlBar(&bar, CPoint(client.left + 100, client.top + 128));
    // Docking did away with the earlier small frame, so the handle must be fetched anew before its
    // caption is used.
    floating = ::GetParent(bar.m_hWnd);
    Pump();
    const RECT again = WindowRectOf(floating);
    // Unlike in the drags, no Pump comes between these four reports, so the second press follows
    // the first at once and at the same spot, as a double click needs.
    for (auto action : {MouseAction::Press, MouseAction::Release, MouseAction::Press, MouseAction::Release})
        display.deliver(zx::display::Mouse(action, MouseButton::Left, again.left + 20, again.top + 2));
    Pump();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(::GetParent(bar.m_hWnd), Frame().m_hWnd);
    EXPECT_FALSE(IsWindow(floating));
    // The side comes from the last docking, the drag to the top above, as the double click names
    // none.
    EXPECT_EQ(ScreenRectOf(bar.m_hWnd).top, site.top) << "docked at the top, where it was";
}

} // namespace
