// The list box's scroll bar on the headless display: shown while the items
// overflow, moved by the mouse, the wheel and the keys, and its info in
// step with the list after every change.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/Display.h"
#include "platform/user32/ListBoxControl.h"
#include "platform/user32/dialogs.h"
#include "platform/user32/extensions.h"
#include "tests/user32/HeadlessWindows.h"

namespace {

using zx::display::MouseAction;
using zx::display::MouseButton;

constexpr int kColumns = 20;
constexpr int kRows = 5;

class ListBoxScroll : public ::testing::Test {
protected:
    void SetUp() override
    {
        zx::user32::RegisterDialogClasses();
        m_parent = zx::test::RecordingClass::Get().Create(
            nullptr, WS_VISIBLE | WS_POPUP, {0, 0, 2 * kColumns * Cell().width, 3 * kRows * Cell().height});
    }
    void TearDown() override
    {
        DestroyWindow(m_parent);
        zx::test::RecordingClass::Get().Reset();
    }
    static zx::display::PixelSize Cell() { return zx::display::CurrentDisplay().grain(); }
    // At the parent's top left, kColumns by kRows cells.
    HWND Create(DWORD style)
    {
        HWND list = CreateWindowExA(0, WC_LISTBOXA, "", WS_CHILD | WS_VISIBLE | style, 0, 0, kColumns * Cell().width,
                                    kRows * Cell().height, m_parent, reinterpret_cast<HMENU>(9), nullptr, nullptr);
        EXPECT_NE(list, nullptr);
        return list;
    }
    static void Add(HWND list, int from, int to)
    {
        for (int i = from; i < to; ++i)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
    }
    static bool HasBar(HWND list) { return (GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) != 0; }
    static int ClientWidth(HWND list)
    {
        RECT client;
        GetClientRect(list, &client);
        return client.right;
    }
    static SCROLLINFO Info(HWND list)
    {
        SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
        EXPECT_TRUE(GetScrollInfo(list, SB_VERT, &info));
        return info;
    }
    static LRESULT Top(HWND list) { return SendMessageA(list, LB_GETTOPINDEX, 0, 0); }
    // The list's top must be what its bar says, and the bar's range and page the items and rows.
    static void ExpectBarInStep(HWND list, const char* after)
    {
        const SCROLLINFO info = Info(list);
        EXPECT_EQ(info.nMin, 0) << after;
        EXPECT_EQ(info.nMax, SendMessageA(list, LB_GETCOUNT, 0, 0) - 1) << after;
        EXPECT_EQ(info.nPage, static_cast<UINT>(kRows)) << after;
        EXPECT_EQ(info.nPos, Top(list)) << after;
    }
    // The bar's cell on a row of the list, on the screen.
    static POINT OnBar(HWND list, int row)
    {
        RECT window;
        GetWindowRect(list, &window);
        return {window.right - Cell().width / 2, window.top + row * Cell().height + Cell().height / 2};
    }
    static void Mouse(MouseAction action, POINT at)
    {
        zx::display::CurrentDisplay().deliver(zx::display::Mouse(action, MouseButton::Left, at.x, at.y));
    }
    // The list's text on a row of the screen, the bar's column left out.
    static std::string ScreenRow(int row)
    {
        std::string screen = zx::display::CurrentDisplay().screen().toString();
        std::size_t start = 0;
        for (int i = 0; i < row; ++i)
            start = screen.find('\n', start) + 1;
        std::string text = screen.substr(start, screen.find('\n', start) - start).substr(0, kColumns - 1);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    HWND m_parent = nullptr;
};

TEST_F(ListBoxScroll, TheBarShowsWhileTheItemsOverflowAndGoesWhenTheyFitAgain)
{
    HWND list = Create(WS_VSCROLL);
    const int full = kColumns * Cell().width;
    EXPECT_FALSE(HasBar(list)) << "an empty list starts without its bar";
    Add(list, 0, kRows);
    EXPECT_FALSE(HasBar(list)) << "a page of items fits";
    EXPECT_EQ(ClientWidth(list), full);

    Add(list, kRows, kRows + 1);
    ASSERT_TRUE(HasBar(list)) << "one item more than fits";
    EXPECT_EQ(ClientWidth(list), full - GetSystemMetrics(SM_CXVSCROLL));
    ExpectBarInStep(list, "adding the item that overflows");
    Add(list, kRows + 1, 3 * kRows);
    ExpectBarInStep(list, "adding more");

    // On the screen: an arrow at each end of the bar's column, the thumb (a
    // third of the track between them) below the top arrow, the track below.
    zx::test::PumpUntilQuiet();
    const auto& screen = zx::display::CurrentDisplay().screen();
    const int barColumn = kColumns - 1;
    const auto listBackground = screen.cell(0, kRows - 1).background;
    const auto thumb = screen.cell(barColumn, 1).background;
    const auto track = screen.cell(barColumn, kRows - 2).background;
    EXPECT_EQ(screen.cell(barColumn, 0).ch, U'\u25B2');
    EXPECT_EQ(screen.cell(barColumn, kRows - 1).ch, U'\u25BC');
    EXPECT_NE(thumb, listBackground);
    // The track is a shade in the thumb's grey, so it shows beside a dialog's
    // face of the same grey as its background; the thumb stays solid.
    EXPECT_EQ(screen.cell(barColumn, kRows - 2).ch, U'\u2591');
    EXPECT_EQ(screen.cell(barColumn, kRows - 2).foreground, thumb);
    EXPECT_EQ(screen.cell(barColumn, 1).ch, U' ');
    EXPECT_NE(track, listBackground);
    EXPECT_NE(thumb, track);
    EXPECT_EQ(ScreenRow(0), "item 0");

    SendMessageA(list, LB_SETTOPINDEX, 2 * kRows, 0);
    while (SendMessageA(list, LB_GETCOUNT, 0, 0) > kRows + 1) {
        SendMessageA(list, LB_DELETESTRING, 0, 0);
        ExpectBarInStep(list, "deleting from the front");
    }
    EXPECT_EQ(Top(list), 1) << "the last page stays full";
    SendMessageA(list, LB_DELETESTRING, kRows, 0);
    EXPECT_FALSE(HasBar(list)) << "the items fit again";
    EXPECT_EQ(Top(list), 0);
    EXPECT_EQ(ClientWidth(list), full);

    Add(list, 0, 3 * kRows);
    SendMessageA(list, LB_SETTOPINDEX, kRows, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(HasBar(list)) << "an emptied list";
    EXPECT_EQ(Info(list).nPos, 0);
}

TEST_F(ListBoxScroll, TheBarTheWheelAndTheKeysMoveTheTopRowAndTheBarFollows)
{
    HWND list = Create(WS_VSCROLL);
    Add(list, 0, 4 * kRows);
    SetFocus(list);

    // The arrows at the ends scroll a row each way.
    const auto click = [&](int row) {
        Mouse(MouseAction::Press, OnBar(list, row));
        Mouse(MouseAction::Release, OnBar(list, row));
        zx::test::PumpUntilQuiet();
    };
    click(kRows - 1);
    EXPECT_EQ(Top(list), 1) << "the bottom arrow";
    ExpectBarInStep(list, "the bottom arrow");
    click(0);
    EXPECT_EQ(Top(list), 0) << "the top arrow";
    click(0);
    EXPECT_EQ(Top(list), 0) << "no further than the top";

    // The thumb is the track's first cell: a click on the row above the bottom arrow is below it.
    click(kRows - 2);
    EXPECT_EQ(Top(list), kRows) << "a click below the thumb turns a page";
    ExpectBarInStep(list, "a click on the track");
    EXPECT_EQ(ScreenRow(0), "item 5");
    EXPECT_EQ(GetFocus(), list);

    zx::display::CurrentDisplay().deliver(zx::display::Mouse(MouseAction::WheelDown, MouseButton::None, 0, 0));
    zx::test::PumpUntilQuiet();
    EXPECT_EQ(Top(list), kRows + 3) << "a notch of the wheel, three rows";
    ExpectBarInStep(list, "the wheel");

    // Dragged from its place to the bar's end: the last page.
    const int thumbRow = 2; // rows 8 to 12 of 20: the thumb is halfway down its track of three cells
    Mouse(MouseAction::Press, OnBar(list, thumbRow));
    Mouse(MouseAction::Move, OnBar(list, kRows - 1));
    Mouse(MouseAction::Release, OnBar(list, kRows - 1));
    zx::test::PumpUntilQuiet();
    EXPECT_EQ(Top(list), 3 * kRows) << "the thumb dragged down to the end";
    ExpectBarInStep(list, "the thumb dragged");

    struct Request {
        WORD code;
        LRESULT top;
    };
    for (const Request& r :
         {Request{SB_TOP, 0}, Request{SB_LINEDOWN, 1}, Request{SB_PAGEDOWN, 1 + kRows}, Request{SB_BOTTOM, 3 * kRows},
          Request{SB_PAGEUP, 2 * kRows}, Request{SB_ENDSCROLL, 2 * kRows}}) {
        SendMessageA(list, WM_VSCROLL, MAKEWPARAM(r.code, 0), 0);
        EXPECT_EQ(Top(list), r.top) << "code " << r.code;
        ExpectBarInStep(list, "WM_VSCROLL");
    }

    // The keys move the current item; the rows follow it and the bar the rows.
    struct Press {
        int key;
        LRESULT current;
        LRESULT top;
    };
    for (const Press& p : {Press{VK_HOME, 0, 0}, Press{VK_NEXT, kRows, 1}, Press{VK_END, 4 * kRows - 1, 3 * kRows},
                           Press{VK_UP, 4 * kRows - 2, 3 * kRows}}) {
        zx::display::CurrentDisplay().deliverKeyPress({p.key, 0, {}});
        zx::test::PumpUntilQuiet();
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), p.current) << "key " << p.key;
        EXPECT_EQ(Top(list), p.top) << "key " << p.key;
        ExpectBarInStep(list, "a key");
    }
}

TEST_F(ListBoxScroll, ANewHeightIsANewPage)
{
    HWND list = Create(WS_VSCROLL);
    Add(list, 0, 3 * kRows);
    SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    const int width = kColumns * Cell().width;
    SetWindowPos(list, nullptr, 0, 0, width, 2 * kRows * Cell().height, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Info(list).nPage, static_cast<UINT>(2 * kRows));
    EXPECT_EQ(Top(list), kRows) << "the taller list shows a full last page";
    EXPECT_EQ(Info(list).nPos, kRows);
    SetWindowPos(list, nullptr, 0, 0, width, 3 * kRows * Cell().height, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(HasBar(list)) << "every item fits";
    EXPECT_EQ(Top(list), 0);
}

TEST_F(ListBoxScroll, AListMadeWithoutTheStyleShowsNoBar)
{
    HWND list = Create(0);
    Add(list, 0, 3 * kRows);
    EXPECT_FALSE(HasBar(list));
    EXPECT_EQ(ClientWidth(list), kColumns * Cell().width);
    SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(Top(list), kRows) << "it still scrolls when asked";
    EXPECT_FALSE(HasBar(list));
}

} // namespace
