/*
 * Exercises the window calls without a display and judges them by the messages that reach a
 * recording window procedure, as well as by return values and last errors. RecordingClass is one
 * shared object: Create makes windows of its class, OnMessage sets an answer for a message, and
 * Take hands over the log and empties it. Tests therefore call Take once after their setup to
 * throw its messages away, act, and call Take again for the messages of the act alone. Handles,
 * focus and class names are shared too, so tests destroy the windows they leave standing.
 */
#include <gtest/gtest.h>

#include <thread>
#include <tuple>

#include "tests/user32/HeadlessWindows.h"

using zx::test::RecordingClass;

namespace {

class WindowTreeTest : public ::testing::Test {
protected:
    // Reset on both sides because the recorder outlives each test: the -1 answer to WM_CREATE set
    // in one test would otherwise make window creation fail in the next.
    void SetUp() override { RecordingClass::Get().Reset(); }
    void TearDown() override { RecordingClass::Get().Reset(); }
};

TEST_F(WindowTreeTest, CreationSendsCreateAndSizeAndFailsForUnknownClassOrMissingParent)
{
    // The rectangle is given by its edges, so the window is 88 - 8 = 80 wide and 64 - 16 = 48
    // high. With style 0 it has no frame, and the client area is expected to be just as large.
    HWND window = RecordingClass::Get().Create(nullptr, 0, {8, 16, 88, 64});
    auto log = RecordingClass::Get().Take();
    std::vector<UINT> messages;
    for (auto& r : log)
        messages.push_back(r.message);
    // The whole sequence is compared, which also justifies log[3] below: WM_SIZE is the fourth
    // message. A message added earlier in creation would shift that index.
    EXPECT_EQ(messages, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_EQ(log[3].lParam, MAKELPARAM(80, 48));
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 80);
    EXPECT_EQ(client.bottom, 48);

    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // WS_CHILD needs a parent, and the class name is a registered one here, so the missing parent
    // is the reason for the failure.
    EXPECT_EQ(CreateWindowExA(0, "RecordingWindow", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    DestroyWindow(window);
}

TEST_F(WindowTreeTest, CreateReturningMinusOneDestroysTheWindow)
{
    RecordingClass::Get().OnMessage(WM_CREATE, [](HWND, WPARAM, LPARAM) { return LRESULT{-1}; });
    EXPECT_EQ(RecordingClass::Get().Create(), nullptr);
    // The window already existed when its procedure refused it, so it must still get both destroy
    // messages, although the caller receives no handle to it.
    auto messages = RecordingClass::Get().TakeMessages({WM_DESTROY, WM_NCDESTROY});
    EXPECT_EQ(messages, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowTreeTest, DestroyingAParentDestroysChildrenBetweenItsDestroyAndNcDestroy)
{
    HWND parent = RecordingClass::Get().Create();
    HWND first = RecordingClass::Get().Create(parent);
    HWND second = RecordingClass::Get().Create(parent);
    RecordingClass::Get().Take();
    ASSERT_TRUE(DestroyWindow(parent));
    // Handle and message are kept together because the nesting matters, not just the count: the
    // parent hears WM_DESTROY while its children still exist, and WM_NCDESTROY only once they are
    // gone. The child created last goes first.
    std::vector<std::pair<HWND, UINT>> seen;
    for (auto& r : RecordingClass::Get().Take())
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            seen.emplace_back(r.window, r.message);
    EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{{parent, WM_DESTROY},
                                                        {second, WM_DESTROY},
                                                        {second, WM_NCDESTROY},
                                                        {first, WM_DESTROY},
                                                        {first, WM_NCDESTROY},
                                                        {parent, WM_NCDESTROY}}));
    for (HWND w : {parent, first, second})
        EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTreeTest, OwnedWindowsGoBeforeTheirOwner)
{
    HWND owner = RecordingClass::Get().Create();
    // A popup without an owner, there to show that destroying the owner takes only its own windows
    // along.
    HWND box = RecordingClass::Get().Create(nullptr, WS_POPUP);
    // For a WS_POPUP window the parent argument sets the owner; with WS_CHILD the same argument
    // would make it a child.
    HWND owned = CreateWindowExA(0, "RecordingWindow", "", WS_POPUP, 0, 0, 8, 16, owner, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetParent(owned), owner) << "an owned window names its owner";
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    RecordingClass::Get().Take();
    DestroyWindow(owner);
    std::vector<std::pair<HWND, UINT>> seen;
    for (auto& r : RecordingClass::Get().Take())
        if (r.message == WM_DESTROY)
            seen.emplace_back(r.window, r.message);
    EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{{owned, WM_DESTROY}, {owner, WM_DESTROY}}));
    EXPECT_TRUE(IsWindow(box)) << "an unrelated window stays";
    DestroyWindow(box);
}

TEST_F(WindowTreeTest, AClassGoesOnlyWhenNoWindowUsesItAndItsNameIsThenFree)
{
    // This class uses the default procedure, so its windows leave nothing in the recorder. The
    // zeroed fields keep the registration minimal.
    WNDCLASSA c{};
    c.lpfnWndProc = DefWindowProcA;
    c.lpszClassName = "Passing";
    ASSERT_NE(RegisterClassA(&c), 0);
    HWND window = CreateWindowExA(0, "Passing", "", 0, 0, 0, 8, 16, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    EXPECT_FALSE(UnregisterClassA("Passing", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA("PASSING", nullptr)) << "class names ignore case";
    EXPECT_EQ(CreateWindowExA(0, "Passing", "", 0, 0, 0, 8, 16, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // The same missing name gives a different error by call: creating a window reports that the
    // class cannot be found, unregistering reports that it does not exist.
    EXPECT_FALSE(UnregisterClassA("Passing", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
    EXPECT_NE(RegisterClassA(&c), 0) << "the name can be registered again";
    // Leaves the name free, since a registered class would outlast the test.
    EXPECT_TRUE(UnregisterClassA("Passing", nullptr));
}

TEST_F(WindowTreeTest, StylesIdsParentsAndUserData)
{
    HWND parent = RecordingClass::Get().Create(nullptr, WS_VISIBLE | WS_CLIPCHILDREN);
    // Create adds WS_CHILD when a parent is given, which is why the style read back below contains
    // it. The id 59648 is above 32767: held as a signed 16-bit number it would come back as -5888.
    HWND child = RecordingClass::Get().Create(parent, WS_VISIBLE | 0x0401, {0, 0, 10, 10}, 59648);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetParent(parent), nullptr);
    EXPECT_EQ(GetDlgCtrlID(child), 59648);
    EXPECT_EQ(GetDlgItem(parent, 59648), child);
    EXPECT_TRUE(IsChild(parent, child));

    DWORD style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
    EXPECT_EQ(style, WS_CHILD | WS_VISIBLE | 0x0401u);
    // SetWindowLongA returns the value it replaced, so this checks the old style and the next line
    // the new one, whose low bits went from 0x0401 to 0x0001.
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongA(child, GWL_STYLE, static_cast<LONG>(style & ~0x0400u))), style);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)), style & ~0x0400u);
    // The top bit of a style survives the 32-bit signed form.
    SetWindowLongA(parent, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(parent, GWL_STYLE)), WS_POPUP | WS_VISIBLE);

    int object = 0;
    // The Ptr form is needed because a pointer can be wider than the LONG that the plain form
    // carries.
    SetWindowLongPtrA(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&object));
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&object));
    EXPECT_TRUE(SetWindowTextA(parent, "Zavex"));
    char text[16];
    // The returned length leaves out the closing zero: 5 for the whole text, and 2 when a buffer
    // of 3 must also hold the zero.
    EXPECT_EQ(GetWindowTextA(parent, text, sizeof text), 5);
    EXPECT_STREQ(text, "Zavex");
    EXPECT_EQ(GetWindowTextA(parent, text, 3), 2) << "cut to the buffer, with its zero";
    DestroyWindow(parent);
}

TEST_F(WindowTreeTest, MovingSendsSizeOnlyWhenTheSizeChanges)
{
    HWND window = RecordingClass::Get().Create();
    RecordingClass::Get().Take();
    MoveWindow(window, 0, 0, 320, 96, TRUE);
    // Same 320 by 96 at another place, so no second WM_SIZE may follow; the right edge becomes 16
    // + 320 = 336.
    MoveWindow(window, 16, 16, 320, 96, TRUE);
    std::vector<LPARAM> sizes;
    for (auto& r : RecordingClass::Get().Take())
        if (r.message == WM_SIZE)
            sizes.push_back(r.lParam);
    EXPECT_EQ(sizes, (std::vector<LPARAM>{MAKELPARAM(320, 96)}));
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 16);
    EXPECT_EQ(r.right, 336);
    DestroyWindow(window);
}

TEST_F(WindowTreeTest, FocusChangesTellEachSideTheOtherWindow)
{
    HWND a = RecordingClass::Get().Create();
    HWND b = RecordingClass::Get().Create();
    // Comes before Take so that the messages of this first focus change stay out of the
    // comparison.
    SetFocus(a);
    RecordingClass::Get().Take();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    std::vector<std::tuple<HWND, UINT, WPARAM>> seen;
    for (auto& r : RecordingClass::Get().Take())
        if (r.message == WM_SETFOCUS || r.message == WM_KILLFOCUS)
            seen.emplace_back(r.window, r.message, r.wParam);
    // The loser is told first. In both messages wParam names the other window: the one gaining the
    // focus for WM_KILLFOCUS, the one that had it for WM_SETFOCUS.
    EXPECT_EQ(seen, (std::vector<std::tuple<HWND, UINT, WPARAM>>{{a, WM_KILLFOCUS, reinterpret_cast<WPARAM>(b)},
                                                                 {b, WM_SETFOCUS, reinterpret_cast<WPARAM>(a)}}));
    // b holds the focus at this point, and its end leaves no window focused rather than handing
    // the focus back to a.
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), nullptr) << "focus does not outlive its window";
    DestroyWindow(a);
}

TEST_F(WindowTreeTest, DestroyingFromAnotherThreadIsRefused)
{
    HWND window = RecordingClass::Get().Create();
    // Starts as TRUE, so the test fails unless the thread really stored a refusal.
    BOOL result = TRUE;
    DWORD error = 0;
    std::thread other([&] {
        result = DestroyWindow(window);
        // The last error is kept per thread, so it has to be read here and not after the join.
        error = GetLastError();
    });
    other.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
}

} // namespace
