// The window display under a virtual X server: what it can do, the font
// the dialogs are laid out in, and the trace view and the process dialog as
// pixels in its back buffer, against reference images; a menu's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/CZavexGuiApp.h"
#include "platform/comctl32/comctl32.h"
#include "platform/display/Display.h"
#include "platform/user32/FrameLayout.h"
#include "res/resource.h"
#include "tests/display/PixelReference.h"
#include "tests/display/WindowTesting.h"
#include "tests/trace/FakeZavexDevice.h"
#include "tests/process_dialog/FakeProcessSystem.h"
#include "tests/process_dialog/ScriptedFilterDlg.h"
#include "trace/CZavexGuiView.h"

CZavexGuiApp theApp;

namespace {

using window_test::PumpUntilQuiet;
using zx::display::CurrentDisplay;
using zx::display::PixelRect;

PixelRect ScreenRectOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
}

TEST(WindowDisplay, IsAWindowOfPixelsWithLockKeysAPointerAndAProportionalFont)
{
    SKIP_WITHOUT_DESKTOP();
    auto& display = CurrentDisplay();
    const auto can = display.capabilities();
    EXPECT_TRUE(can.personSees);
    EXPECT_TRUE(can.knowsLockKeys);
    EXPECT_TRUE(can.setsTitle);
    EXPECT_EQ(display.grain(), (zx::display::PixelSize{1, 1}));
    EXPECT_EQ(display.pixels().width, display.size().width);
    const auto font = display.font().metrics();
    EXPECT_FALSE(font.fixedPitch);
    EXPECT_EQ(font.height, 13); // the dialogs' font: a line of 13 pixels at 96 dots an inch
    EXPECT_GE(font.averageWidth, 5);
    EXPECT_LE(font.averageWidth, 6);
    // What the trace's and the dialog's columns were made to hold, with the
    // list's margins of 6 pixels each side.
    EXPECT_LE(display.font().measure("Call number"), 70 - 12);
    EXPECT_LE(display.font().measure("24020"), 50 - 12);
    EXPECT_LT(display.font().measure("iiii"), display.font().measure("MMMM"));
}

class Frame : public CWnd {
public:
    Frame(int width, int height) : Frame(WS_POPUP, 0, {0, 0, width, height}) {}
    Frame(DWORD style, DWORD exStyle, RECT place, const char* title = "frame")
    {
        CreateEx(exStyle, nullptr, title, style | WS_VISIBLE, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, nullptr, nullptr);
    }
    ~Frame() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

zx::display::Rgb PixelAt(const zx::display::PixelCopy& screen, int x, int y)
{
    return screen.pixels[static_cast<std::size_t>(y) * screen.width + x];
}

// The colours of one ring of a frame, from the outside in: on the lit sides
// (top, left) and on the shaded ones (bottom, right).
struct Ring {
    int lit;
    int shaded;
};

// Each ring's colour in the middle of each side of a window's frame.
void ExpectRings(const zx::display::PixelCopy& window, const std::vector<Ring>& rings)
{
    const int midX = window.width / 2, midY = window.height / 2;
    for (int depth = 0; depth < static_cast<int>(rings.size()); ++depth) {
        SCOPED_TRACE(depth);
        const COLORREF lit = GetSysColor(rings[depth].lit), shaded = GetSysColor(rings[depth].shaded);
        EXPECT_EQ(PixelAt(window, midX, depth), lit) << "top";
        EXPECT_EQ(PixelAt(window, depth, midY), lit) << "left";
        EXPECT_EQ(PixelAt(window, midX, window.height - 1 - depth), shaded) << "bottom";
        EXPECT_EQ(PixelAt(window, window.width - 1 - depth, midY), shaded) << "right";
    }
}

const Ring kRaisedOuter{COLOR_3DLIGHT, COLOR_3DDKSHADOW};
const Ring kRaisedInner{COLOR_3DHILIGHT, COLOR_3DSHADOW};

// Frames light on top and left, dark on bottom and right, each as thick as
// the metric the client area was laid out with.
TEST(WindowScreens, FramesAreRaisedAsThickAsTheirMetrics)
{
    SKIP_WITHOUT_DESKTOP();
    const struct {
        const char* name;
        DWORD style;
        DWORD exStyle;
        int metric;
        std::vector<Ring> rings;
    } cases[] = {
        {"dialog frame",
         WS_POPUP | WS_DLGFRAME,
         0,
         SM_CXDLGFRAME,
         {kRaisedOuter, kRaisedInner, {COLOR_3DFACE, COLOR_3DFACE}}},
        {"modal frame",
         WS_POPUP,
         WS_EX_DLGMODALFRAME,
         SM_CXDLGFRAME,
         {kRaisedOuter, kRaisedInner, {COLOR_3DFACE, COLOR_3DFACE}}},
        {"sizing frame",
         WS_POPUP | WS_THICKFRAME,
         0,
         SM_CXFRAME,
         {kRaisedOuter,
          kRaisedInner,
          {COLOR_ACTIVEBORDER, COLOR_ACTIVEBORDER},
          {COLOR_ACTIVEBORDER, COLOR_ACTIVEBORDER}}},
        {"thin border", WS_POPUP | WS_BORDER, 0, SM_CXBORDER, {{COLOR_WINDOWFRAME, COLOR_WINDOWFRAME}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frame(c.style, c.exStyle, {100, 100, 260, 200});
        PumpUntilQuiet();
        const auto window = pixel_test::Crop(CurrentDisplay().pixels(), ScreenRectOf(frame.m_hWnd));
        ExpectRings(window, c.rings);
        POINT origin{0, 0};
        ClientToScreen(frame.m_hWnd, &origin);
        EXPECT_EQ(origin.x - 100, GetSystemMetrics(c.metric));
        EXPECT_EQ(static_cast<int>(c.rings.size()), GetSystemMetrics(c.metric));
        // The client area inside is the class's background, not the frame's.
        EXPECT_NE(PixelAt(window, origin.x - 100, window.height / 2), GetSysColor(c.rings.back().lit));
    }
}

TEST(WindowScreens, AClientEdgeIsSunkenInsideTheBorder)
{
    SKIP_WITHOUT_DESKTOP();
    Frame frame(WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, {100, 100, 260, 200});
    PumpUntilQuiet();
    const auto window = pixel_test::Crop(CurrentDisplay().pixels(), ScreenRectOf(frame.m_hWnd));
    ExpectRings(
        window,
        {{COLOR_WINDOWFRAME, COLOR_WINDOWFRAME}, {COLOR_3DSHADOW, COLOR_3DHILIGHT}, {COLOR_3DDKSHADOW, COLOR_3DLIGHT}});
    POINT origin{0, 0};
    ClientToScreen(frame.m_hWnd, &origin);
    EXPECT_EQ(origin.x - 100, GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXEDGE));
}

// The caption's bar away from its text: the active window's in the active
// colour, the other's in the inactive one, and back when the other is
// activated.
TEST(WindowScreens, OnlyTheActiveWindowsCaptionIsInTheActiveColour)
{
    SKIP_WITHOUT_DESKTOP();
    const DWORD style = WS_POPUP | WS_CAPTION;
    Frame first(style, 0, {40, 300, 240, 400}, "first");
    Frame second(style, 0, {300, 300, 500, 400}, "second");
    const auto captionPixel = [](const Frame& frame) {
        const auto window = pixel_test::Crop(CurrentDisplay().pixels(), ScreenRectOf(frame.m_hWnd));
        const int inside = GetSystemMetrics(SM_CXDLGFRAME);
        return PixelAt(window, window.width - inside - 2, inside + 1);
    };
    for (const Frame* active : {&first, &second}) {
        SetActiveWindow(active->m_hWnd);
        PumpUntilQuiet();
        const Frame* other = active == &first ? &second : &first;
        EXPECT_EQ(captionPixel(*active), GetSysColor(COLOR_ACTIVECAPTION));
        EXPECT_EQ(captionPixel(*other), GetSysColor(COLOR_INACTIVECAPTION));
    }
}

TEST(WindowScreens, TheTraceViewWithRowsAndASelection)
{
    SKIP_WITHOUT_DESKTOP();
    constexpr int kWidth = 640, kHeight = 96;
    // The view tells the driver on closing that nothing is watched any more.
    auto device = std::make_shared<FakeZavexDevice>();
    zx::iomgr::RegisterInProcessDevice("ZAVEX", device);
    theApp.m_hDevice = CreateFileA("\\\\.\\ZAVEX", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(theApp.m_hDevice, INVALID_HANDLE_VALUE);
    Frame frame(kWidth, kHeight);
    auto* view = new CZavexGuiView; // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &frame, 1));
    view->OnInitialUpdate();
    CListCtrl& list = view->GetListCtrl();
    const char* rows[][6] = {
        {"1", "bash", "4242", "0", "__x64_sys_read", "10:4:7'  5"},
        {"2", "bash", "4242", "1", "__x64_sys_write", "10:4:7' 12"},
        {"3", "sshd", "24020", "232", "__x64_sys_epoll_wait", "10:4:8'301"},
    };
    for (int row = 0; row < 3; ++row) {
        list.InsertItem(row, rows[row][0]);
        for (int column = 1; column < 6; ++column)
            list.SetItemText(row, column, rows[row][column]);
    }
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    PumpUntilQuiet();
    const auto screen = pixel_test::Crop(CurrentDisplay().pixels(), ScreenRectOf(frame.m_hWnd));
    // The header's buttons end where the columns do: 50/100/50/70/200/100
    // pixels, each button's right edge dark, the next one's left edge light.
    int right = 0;
    for (int width : {50, 100, 50, 70, 200, 100}) {
        right += width;
        SCOPED_TRACE(right);
        EXPECT_EQ(screen.pixels[static_cast<std::size_t>(4) * screen.width + right - 1], GetSysColor(COLOR_3DDKSHADOW));
        if (right < 570) {
            EXPECT_EQ(screen.pixels[static_cast<std::size_t>(4) * screen.width + right], GetSysColor(COLOR_3DLIGHT));
        }
    }
    // Right of the six columns (570 pixels) nothing but the window's colour.
    pixel_test::ExpectMatchesReference(screen, "trace_view", {{{572, 0, kWidth, kHeight}}, 0.02});
    frame.DestroyWindow();
    CloseHandle(theApp.m_hDevice);
    theApp.m_hDevice = nullptr;
    zx::iomgr::UnregisterInProcessDevice("ZAVEX");
}

// In a window narrower than its six columns the trace view has a
// horizontal scroll bar along its bottom, inside its sunken edge; wide
// enough, it has none.
TEST(WindowScreens, ANarrowTraceViewHasAHorizontalScrollBar)
{
    SKIP_WITHOUT_DESKTOP();
    constexpr int kNarrow = 400, kWide = 640, kHeight = 120;
    auto device = std::make_shared<FakeZavexDevice>();
    zx::iomgr::RegisterInProcessDevice("ZAVEX", device);
    theApp.m_hDevice = CreateFileA("\\\\.\\ZAVEX", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(theApp.m_hDevice, INVALID_HANDLE_VALUE);
    Frame frame(kWide, kHeight);
    auto* view = new CZavexGuiView; // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, kNarrow, kHeight), &frame, 1));
    view->OnInitialUpdate();
    PumpUntilQuiet();
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL) << "570 pixels of columns in 400";
    const auto screen = pixel_test::Crop(CurrentDisplay().pixels(), ScreenRectOf(view->m_hWnd));
    const int edge = GetSystemMetrics(SM_CXEDGE), bar = GetSystemMetrics(SM_CYHSCROLL);
    const int barTop = kHeight - edge - bar;
    // The left arrow: a raised button (lit top left) with a black triangle.
    EXPECT_EQ(PixelAt(screen, edge + 1, barTop + 1), GetSysColor(COLOR_3DHILIGHT));
    int ink = 0;
    for (int y = barTop; y < barTop + bar; ++y)
        for (int x = edge; x < edge + bar; ++x)
            ink += PixelAt(screen, x, y) == GetSysColor(COLOR_BTNTEXT);
    EXPECT_GT(ink, 8) << "the arrow's triangle";
    view->MoveWindow(0, 0, kWide, kHeight);
    PumpUntilQuiet();
    EXPECT_FALSE(view->GetStyle() & WS_HSCROLL) << "the columns fit";
    frame.DestroyWindow();
    CloseHandle(theApp.m_hDevice);
    theApp.m_hDevice = nullptr;
    zx::iomgr::UnregisterInProcessDevice("ZAVEX");
}

TEST(WindowScreens, TheProcessDialogWithOneRowTicked)
{
    SKIP_WITHOUT_DESKTOP();
    FakeProcessSystem system;
    system.AddProcess(1, u"init");
    system.AddProcess(7, u"bash");
    system.AddProcess(24020, u"gnome-terminal-");
    ScriptedFilterDlg dialog(system, system);
    CWordArray selection;
    selection.Add(7);
    dialog.SetSelectedPids(selection);
    zx::display::PixelCopy screen;
    RECT list{};
    dialog.steps = {[&](ScriptedFilterDlg& d) {
                        screen = pixel_test::Crop(CurrentDisplay().pixels(), ScreenRectOf(d.m_hWnd));
                        GetWindowRect(GetDlgItem(d.m_hWnd, IDC_PROCESS_LIST), &list);
                        RECT dialogRect{};
                        GetWindowRect(d.m_hWnd, &dialogRect);
                        OffsetRect(&list, -dialogRect.left, -dialogRect.top);
                    },
                    [](ScriptedFilterDlg& d) { d.Press(IDCANCEL); }};
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    // The dialog's own frame, raised, and its caption in the active colour.
    ExpectRings(screen, {kRaisedOuter, kRaisedInner, {COLOR_3DFACE, COLOR_3DFACE}});
    EXPECT_EQ(PixelAt(screen, screen.width - 5, 4), GetSysColor(COLOR_ACTIVECAPTION));
    // The bordered list wears one line of the frame colour on each side, from
    // the dialog's face to its own client area.
    const COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
    const int midX = (list.left + list.right) / 2, midY = (list.top + list.bottom) / 2;
    const struct {
        const char* side;
        POINT from;
        POINT step;
    } sides[] = {{"left", {list.left - 3, midY}, {1, 0}},
                 {"right", {list.right + 2, midY}, {-1, 0}},
                 {"top", {midX, list.top - 3}, {0, 1}},
                 {"bottom", {midX, list.bottom + 2}, {0, -1}}};
    for (const auto& s : sides) {
        int lines = 0;
        for (int i = 0; i < 6; ++i)
            lines += PixelAt(screen, s.from.x + i * s.step.x, s.from.y + i * s.step.y) == line;
        EXPECT_EQ(lines, 1) << s.side;
    }
    // The check boxes' column holds images only; the OK button's left
    // side, its black frame and raised edge; the frame's rings.
    const int w = screen.width, h = screen.height, ring = GetSystemMetrics(SM_CXDLGFRAME);
    pixel_test::ExpectMatchesReference(screen, "process_dialog",
                                       {{{15, 48, 31, 110},
                                         {257, 30, 261, 51},
                                         {0, 0, w, ring},
                                         {0, h - ring, w, h},
                                         {0, 0, ring, h},
                                         {w - ring, 0, w, h}},
                                        0.02});
}

int g_closeRequests = 0;

LRESULT CALLBACK CloseCountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        ++g_closeRequests;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A caption's close box is raised; held down it is sunken while the pointer
// is on it and raised while it is off, and only a release on it closes.
TEST(WindowScreens, TheCloseBoxIsSunkenWhileItIsHeldAndThePointerIsOnIt)
{
    SKIP_WITHOUT_DESKTOP();
    WNDCLASSA c{};
    c.lpfnWndProc = CloseCountingProc;
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    c.lpszClassName = "CloseCounting";
    RegisterClassA(&c);
    HWND window = CreateWindowExA(0, "CloseCounting", "box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 420,
                                  240, 120, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(window); // a bar of the active colour, which no edge line shares
    PumpUntilQuiet();
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const int frame = GetSystemMetrics(SM_CYDLGFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
    const int y = bounds.top + frame + caption / 2;
    int boxLeft = bounds.right, boxRight = bounds.left;
    for (int x = bounds.left; x < bounds.right; ++x)
        if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == zx::user32::HTCLOSE) {
            boxLeft = std::min(boxLeft, x);
            boxRight = std::max(boxRight, x + 1);
        }
    ASSERT_LT(boxLeft, boxRight);
    const int boxX = (boxLeft + boxRight) / 2;
    // The colour of the button's top left corner: the first pixel of the
    // box, row by row, that is not the caption's bar.
    const auto corner = [&] {
        const auto shot = pixel_test::Crop(CurrentDisplay().pixels(), ScreenRectOf(window));
        const auto bar = PixelAt(shot, boxLeft - bounds.left - 1, frame + 1);
        for (int row = frame; row < frame + caption; ++row)
            for (int x = boxLeft - bounds.left; x < boxRight - bounds.left; ++x)
                if (PixelAt(shot, x, row) != bar)
                    return PixelAt(shot, x, row);
        return bar;
    };
    const COLORREF raised = GetSysColor(COLOR_3DLIGHT), sunken = GetSysColor(COLOR_3DSHADOW);
    const auto mouse = [](zx::display::MouseAction action, int x, int y) {
        CurrentDisplay().deliver(zx::display::Mouse(action, zx::display::MouseButton::Left, x, y));
        PumpUntilQuiet();
    };
    using zx::display::MouseAction;
    g_closeRequests = 0;
    EXPECT_EQ(corner(), raised) << "at rest";
    mouse(MouseAction::Press, boxX, y);
    EXPECT_EQ(corner(), sunken) << "pressed";
    mouse(MouseAction::Move, boxX - 60, y + 40);
    EXPECT_EQ(corner(), raised) << "held, the pointer off the box";
    mouse(MouseAction::Move, boxX, y);
    EXPECT_EQ(corner(), sunken) << "held, the pointer back on it";
    EXPECT_EQ(g_closeRequests, 0);
    mouse(MouseAction::Release, boxX, y);
    EXPECT_EQ(corner(), raised) << "released";
    EXPECT_EQ(g_closeRequests, 1);
    // Let go off the box: nothing closes, and a later release on it that
    // was not pressed there does nothing either.
    mouse(MouseAction::Press, boxX, y);
    mouse(MouseAction::Move, boxX - 60, y + 40);
    mouse(MouseAction::Release, boxX - 60, y + 40);
    EXPECT_EQ(corner(), raised);
    mouse(MouseAction::Move, boxX, y);
    mouse(MouseAction::Release, boxX, y);
    EXPECT_EQ(g_closeRequests, 1);
    DestroyWindow(window);
}

// Below the thumb, down to the arrow, a scroll bar's track is a checker of
// the highlight and the bar's grey, as a desktop draws it.
TEST(WindowScreens, AScrollBarsTrackIsAFineChecker)
{
    SKIP_WITHOUT_DESKTOP();
    Frame frame(WS_POPUP | WS_VSCROLL, 0, {100, 560, 260, 760});
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(frame.m_hWnd, SB_VERT, &info, TRUE);
    PumpUntilQuiet();
    const auto window = pixel_test::Crop(CurrentDisplay().pixels(), ScreenRectOf(frame.m_hWnd));
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT), grey = GetSysColor(COLOR_SCROLLBAR);
    int checked = 0;
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    for (int y = window.height / 2; y < window.height - arrow - 1; ++y)
        for (int x = window.width - bar; x < window.width - 1; ++x) {
            const auto here = PixelAt(window, x, y);
            ASSERT_TRUE(here == light || here == grey) << x << "," << y;
            EXPECT_NE(here, PixelAt(window, x + 1, y)) << x << "," << y;
            EXPECT_NE(here, PixelAt(window, x, y + 1)) << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, 0);
}

// Both bars as a desktop draws them: raised arrow buttons at the ends, the
// thumb a raised button over the checkered track; a bar kept with nothing to
// scroll has grey, embossed arrows and no thumb.
TEST(WindowScreens, ScrollBarsHaveArrowButtonsAndARaisedThumb)
{
    SKIP_WITHOUT_DESKTOP();
    Frame frame(WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {300, 560, 420, 680});
    SCROLLINFO vertical{sizeof vertical, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 30, 0};
    SetScrollInfo(frame.m_hWnd, SB_VERT, &vertical, TRUE);
    SCROLLINFO none{sizeof none, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 1, 0, 0};
    SetScrollInfo(frame.m_hWnd, SB_HORZ, &none, TRUE);
    PumpUntilQuiet();
    const auto window = pixel_test::Crop(CurrentDisplay().pixels(), ScreenRectOf(frame.m_hWnd));
    pixel_test::ExpectMatchesReference(window, "scroll_bars", {{{0, 0, window.width, window.height}}, 0.0});
    // The thumb's top left is lit, its bottom right dark, as a button's.
    const int bar = GetSystemMetrics(SM_CXVSCROLL), arrow = GetSystemMetrics(SM_CYVSCROLL);
    const int trackLength = window.height - bar - 2 * arrow;
    const int thumbTop = arrow + (trackLength - trackLength * 20 / 100) * 30 / 80;
    EXPECT_EQ(PixelAt(window, window.width - bar + 1, thumbTop + 1), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(PixelAt(window, window.width - 1, thumbTop + 4), GetSysColor(COLOR_3DDKSHADOW));
}

// A flat toolbar's buttons as a desktop draws them: plain at rest, raised
// under the pointer, sunken while pressed, a disabled one's image embossed;
// below, a status bar whose panes are sunken.
TEST(WindowScreens, ToolbarStatesAndSunkenStatusPanes)
{
    SKIP_WITHOUT_DESKTOP();
    Frame frame(WS_POPUP, 0, {500, 560, 700, 640});
    HWND bar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, 0, 0, 200, 30,
                               frame.m_hWnd, reinterpret_cast<HMENU>(59392), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
    HBITMAP strip = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDR_MAIN));
    TBADDBITMAP images{nullptr, reinterpret_cast<UINT_PTR>(strip)};
    SendMessageA(bar, TB_ADDBITMAP, 4, reinterpret_cast<LPARAM>(&images));
    DeleteObject(strip);
    // At rest, hot, pressed, disabled.
    TBBUTTON buttons[4] = {{0, 101, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
                           {1, 102, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
                           {2, 103, TBSTATE_ENABLED | TBSTATE_PRESSED, TBSTYLE_BUTTON, {}, 0, 0},
                           {3, 104, 0, TBSTYLE_BUTTON, {}, 0, 0}};
    SendMessageA(bar, TB_ADDBUTTONSA, 4, reinterpret_cast<LPARAM>(buttons));
    HWND status = CreateWindowExA(0, STATUSCLASSNAMEA, "Ready", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame.m_hWnd,
                                  reinterpret_cast<HMENU>(59393), nullptr, nullptr);
    ASSERT_NE(status, nullptr);
    const int rights[] = {120, 160, -1};
    SendMessageA(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights));
    SendMessageA(status, SB_SETTEXTA, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("out"));
    RECT hot{};
    SendMessageA(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&hot));
    POINT pointer{(hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2};
    ClientToScreen(bar, &pointer);
    CurrentDisplay().deliver(
        zx::display::Mouse(zx::display::MouseAction::Move, zx::display::MouseButton::None, pointer.x, pointer.y));
    PumpUntilQuiet();
    const auto window = pixel_test::Crop(CurrentDisplay().pixels(), ScreenRectOf(frame.m_hWnd));
    // Text only in the status bar's panes.
    RECT panes{};
    GetWindowRect(status, &panes);
    OffsetRect(&panes, -500, -560);
    pixel_test::ExpectMatchesReference(window, "bars", {{{0, 0, window.width, panes.top}}, 0.02});
    // The pressed button's top left is dark, the hot one's light.
    RECT pressed{};
    SendMessageA(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&pressed));
    EXPECT_EQ(PixelAt(window, pressed.left, pressed.top + 4), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(PixelAt(window, hot.left, hot.top + 4), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(PixelAt(window, 0, panes.top + 4), GetSysColor(COLOR_3DSHADOW)) << "a sunken pane";
}

// The popup a running menu shows, as it stands when the menu first waits.
zx::display::PixelCopy g_popup;

LRESULT CALLBACK PopupOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
        g_popup = pixel_test::Crop(CurrentDisplay().pixels(), ScreenRectOf(reinterpret_cast<HWND>(lParam)));
        EndMenu();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreatePopupOwner()
{
    WNDCLASSA c{};
    c.lpfnWndProc = PopupOwnerProc;
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    c.lpszClassName = "PopupOwner";
    RegisterClassA(&c); // once; later calls find it registered
    return CreateWindowExA(0, "PopupOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                           nullptr);
}

TEST(WindowScreens, APopupMenuIsARaisedFrameWithEtchedSeparators)
{
    SKIP_WITHOUT_DESKTOP();
    HWND owner = CreatePopupOwner();
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "&Save");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 2, "E&xit");
    PumpUntilQuiet();
    TrackPopupMenu(menu, TPM_RETURNCMD, 20, 20, 0, owner, nullptr);
    DestroyMenu(menu);
    DestroyWindow(owner);
    ASSERT_GT(g_popup.width, 0);
    auto at = [](int x, int y) { return g_popup.pixels[static_cast<std::size_t>(y) * g_popup.width + x]; };
    const int w = g_popup.width, h = g_popup.height;
    // Light outside and white inside it at the top and left, black outside
    // and grey inside it at the bottom and right.
    EXPECT_EQ(at(w / 2, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(at(0, h / 2), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(at(w / 2, 1), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(at(w / 2, h - 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(at(w - 1, h / 2), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(at(w - 2, h / 2), GetSysColor(COLOR_3DSHADOW));
    // The separator, in the middle row: a grey line over a white one, across
    // the inside of the frame and not over it.
    const int frame = GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXBORDER);
    const int item = GetSystemMetrics(SM_CYMENU);
    const int line = frame + item + item / 2 - 1;
    EXPECT_EQ(at(w / 2, line), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(at(w / 2, line + 1), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(at(frame, line), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(at(w - frame - 1, line + 1), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(at(w - 1, line), GetSysColor(COLOR_3DDKSHADOW)) << "the frame stays whole beside the separator";
    EXPECT_EQ(at(w / 2, line + 2), GetSysColor(COLOR_MENU));
}

// The runs of the text colour in the lowest row of a menu entry's band (inside
// the popup's frame, whose dark lines are that colour too) that has the
// colour at all: where the marked letter's underline lies.
struct TextRun {
    int left = 0;
    int width = 0;
    int runs = 0;
};
TextRun LowestRunOfText(const zx::display::PixelCopy& image, int frame, int top, int bottom)
{
    const COLORREF ink = GetSysColor(COLOR_MENUTEXT);
    for (int y = bottom - 1; y >= top; --y) {
        TextRun run;
        for (int x = frame; x < image.width - frame; ++x) {
            if (PixelAt(image, x, y) != ink)
                continue;
            if (x == frame || PixelAt(image, x - 1, y) != ink) {
                ++run.runs;
                run.left = x;
                run.width = 0;
            }
            ++run.width;
        }
        if (run.runs > 0)
            return run;
    }
    return {};
}

TEST(WindowScreens, AMenuUnderlinesTheMarkedLetterInTheTextColour)
{
    SKIP_WITHOUT_DESKTOP();
    HWND owner = CreatePopupOwner();
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "&Save");
    AppendMenuA(menu, MF_STRING, 2, "E&xit");
    PumpUntilQuiet();
    g_popup = {};
    TrackPopupMenu(menu, TPM_RETURNCMD, 20, 20, 0, owner, nullptr);
    DestroyMenu(menu);
    DestroyWindow(owner);
    ASSERT_GT(g_popup.width, 0);
    // Black text on the grey menu: no pixel of another hue.
    int coloured = 0;
    for (zx::display::Rgb p : g_popup.pixels)
        coloured +=
            zx::display::RedOf(p) != zx::display::GreenOf(p) || zx::display::GreenOf(p) != zx::display::BlueOf(p);
    EXPECT_EQ(coloured, 0);
    const int frame = GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYBORDER);
    const int item = GetSystemMetrics(SM_CYMENU);
    const auto& font = CurrentDisplay().font();
    const TextRun save = LowestRunOfText(g_popup, frame, frame, frame + item);
    const TextRun exit = LowestRunOfText(g_popup, frame, frame + item, frame + 2 * item);
    EXPECT_EQ(save.runs, 1);
    EXPECT_EQ(save.width, font.measure("S"));
    EXPECT_EQ(exit.runs, 1);
    EXPECT_EQ(exit.width, font.measure("x"));
    EXPECT_EQ(exit.left - save.left, font.measure("E")) << "under the letter after the mark";
}

} // namespace
