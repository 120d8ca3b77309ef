// Dialogs from templates on the headless display: where they and their
// controls go, the modal loop and its owner, the keyboard, the buttons.
#include <gtest/gtest.h>

#include <string_view>

#include <thread>

#include "platform/user32/DialogLayout.h"
#include "res/resource.h"
#include "tests/dialogs/DialogHarness.h"

// Rectangles compare and print in the tests' messages.
static bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }
// Both operators stand outside the unnamed namespace, because gtest's templates find them through
// the namespace of RECT, not through the scope of the test.
static std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

using namespace dialog_test;
using zx::display::MouseAction;

// A visible popup that can serve as a dialog's owner or as a window that is no dialog. The static
// initialiser registers the class on the first call only, and the caller destroys the window.
HWND CreateOwner()
{
    static bool registered = [] {
        WNDCLASSA c{};
        c.lpfnWndProc = DefWindowProcA;
        c.lpszClassName = "TestOwner";
        RegisterClassA(&c);
        return true;
    }();
    (void)registered;
    return CreateWindowExA(0, "TestOwner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 640, 384, nullptr, nullptr, nullptr,
                           nullptr);
}

TEST(DialogLayout, TheFilterTemplateInPixels)
{
    const zx::res::Dialog* filter = zx::res::FindDialog(IDD_PROCESS_FILTER);
    ASSERT_NE(filter, nullptr);
    struct Control {
        const char* name;
        RECT window;
    };
    // The metrics are the base character's width and height, the caption height and the dialog
    // frame's width. A horizontal unit is a quarter of the character width and a vertical one an
    // eighth of its height, so 5 x 16 gives 1.25 x 2 pixels. OK's left edge at 169 units becomes
    // 211.25, thus 211, and its right edge at 219 becomes 273.75, thus 274. The control rectangles
    // are relative to the client area, so the caption and the 3 pixel frame change the window size
    // but move no control.
    struct Case {
        const char* what;
        zx::user32::DialogMetrics metrics;
        SIZE window;
        std::vector<Control> controls;
    } cases[] = {
        {"the cell screen's: units of 1.25 x 2 pixels rounded, no control frames",
         {{5, 16}, 16, 0},
         {283, 266 + 16}, // the frame's caption above the template's area, the client area
         {{"OK", {211, 14, 274, 42}},
          {"Cancel", {211, 48, 274, 76}},
          {"list", {9, 14, 199, 252}},
          {"Refresh", {211, 150, 274, 178}}}},
        {"whole units; the bordered list's window is its rectangle, its border its own frame",
         {{8, 16}, 16, 0},
         {452, 266 + 16},
         {{"OK", {338, 14, 438, 42}},
          {"Cancel", {338, 48, 438, 76}},
          {"list", {14, 14, 318, 252}},
          {"Refresh", {338, 150, 438, 178}}}},
        {"a dialog frame of 3 pixels around the caption and client area",
         {{8, 16}, 16, 3},
         {452 + 6, 266 + 16 + 6},
         {{"OK", {338, 14, 438, 42}},
          {"Cancel", {338, 48, 438, 76}},
          {"list", {14, 14, 318, 252}},
          {"Refresh", {338, 150, 438, 178}}}},
    };
    for (const Case& c : cases) {
        zx::user32::DialogLayout layout = zx::user32::LayOutDialog(*filter, c.metrics);
        EXPECT_EQ(layout.window.cx, c.window.cx) << c.what;
        EXPECT_EQ(layout.window.cy, c.window.cy) << c.what;
        // An assertion rather than an expectation, since the loop below indexes both lists by the
        // same position.
        ASSERT_EQ(layout.controls.size(), c.controls.size()) << c.what;
        for (std::size_t i = 0; i < c.controls.size(); ++i) {
            EXPECT_EQ(layout.controls[i], c.controls[i].window) << c.what << ": " << c.controls[i].name;
        }
    }
}

TEST(DialogLayout, PlacedOnCellBoundariesWithItsButtonsOnTheScreen)
{
    // The filter dialog's whole window on 5 x 16 cells: 266 pixels of client height plus the 16 of
    // the caption.
    const SIZE kFilter{283, 282};
    // The union of OK at {211, 14, 274, 42} and Cancel at {211, 48, 274, 76}, moved down by the 16
    // pixel caption, because this rectangle is relative to the window and not to the client area.
    const RECT kButtons{211, 30, 274, 92}; // the filter dialog's OK and Cancel, below its caption
    // The expected points are multiples of the 5 x 16 cell. On 400 x 384 the centred position is
    // 58, 51, which goes down to 55, 48. On 200 x 160 the buttons end at 274, 74 too far right, so
    // the window moves left by 75. On a screen 80 high they end at 92, 12 too low, so it moves up
    // by 16. With a 40 x 32 screen the 63 x 62 buttons cannot fit: -210, -16 leaves their corner
    // visible at 1, 14, where one more cell either way would cut it off.
    struct Case {
        const char* what;
        SIZE window, screen;
        RECT keep;
        POINT expected;
    } cases[] = {
        {"fits: centred, 58 down to a step of 5", kFilter, {400, 384}, kButtons, {55, 48}},
        {"as large as the screen", {400, 384}, {400, 384}, {}, {0, 0}},
        {"too large, nothing to keep: its top left shows", {800, 600}, {400, 384}, {}, {0, 0}},
        {"too large, keep within the screen from the top left", {800, 600}, {400, 384}, {5, 16, 395, 368}, {0, 0}},
        {"40 x 10 cells: moved left just enough for the buttons", kFilter, {200, 160}, kButtons, {-75, 0}},
        {"buttons below the screen: moved up by whole cells", kFilter, {400, 80}, kButtons, {55, -16}},
        {"keep longer than the screen: its start shows", kFilter, {40, 32}, kButtons, {-210, -16}},
        {"small", {5, 16}, {15, 48}, {}, {5, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        POINT at = zx::user32::PlaceOnScreen(c.window, c.screen, {5, 16}, c.keep);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

TEST(DialogLayout, TheButtonsToKeepAreTheDefaultAndCancelButtons)
{
    const zx::user32::DialogMetrics cells{{5, 16}, 16, 0};
    const zx::res::Dialog* filter = zx::res::FindDialog(IDD_PROCESS_FILTER);
    ASSERT_NE(filter, nullptr);
    const zx::user32::DialogLayout layout = zx::user32::LayOutDialog(*filter, cells);
    EXPECT_EQ(layout.clientOrigin.y, 16);
    EXPECT_EQ(zx::user32::ButtonsToKeepOnScreen(*filter, layout), (RECT{211, 30, 274, 92})) << "below the caption";

    // Id 7 without the default style is neither a default nor a cancel button, so there is nothing
    // to keep and the rectangle comes back empty.
    const zx::res::DialogItem plain[] = {{"BUTTON", "Go", 7, kButton, 0, 10, 10, 20, 10}};
    const zx::res::Dialog none{3, "none", WS_POPUP, 0, "", 8, 0, 0, 50, 50, plain};
    EXPECT_EQ(zx::user32::ButtonsToKeepOnScreen(none, zx::user32::LayOutDialog(none, cells)), (RECT{}));
}

// Labels laid out for a narrower font grow to their text where there is
// room, and never over the control beside them or past the client area.
TEST(DialogLayout, ACutLabelGrowsToItsTextWhereThereIsRoom)
{
    const zx::user32::DialogMetrics cells{{5, 16}, 16, 0};
    constexpr int kCharWidth = 5;     // the measure below: one cell a character
    constexpr WORD kLabelId = 0xFFFF; // the id a resource script gives every label
    // The measure has no captures, which lets it convert to a plain function pointer. Its first
    // parameter goes unused here.
    auto measure = [](void*, std::string_view text) { return static_cast<int>(text.size()) * kCharWidth; };
    // The labels share one id, so the checks below go by position in this list. The second label
    // spans 40 to 56 pixels down and the OK button 32 to 60, so the button stands in its way. The
    // first label, at 0 to 16, has nothing beside it.
    const zx::res::DialogItem items[] = {
        {"STATIC", "a label far longer than its box", kLabelId, WS_CHILD | SS_LEFT, 0, 8, 0, 40, 8},
        {"Static", "a label beside a button", kLabelId, WS_CHILD | SS_LEFT, 0, 8, 20, 40, 8},
        {"BUTTON", "OK", IDOK, kButton, 0, 60, 16, 30, 14},
        {"STATIC", "centred labels keep their box", kLabelId, WS_CHILD | SS_CENTER, 0, 8, 40, 40, 8},
        {"STATIC", "two lines keep their box and wrap", kLabelId, WS_CHILD | SS_LEFT, 0, 8, 60, 40, 16},
        {"STATIC", "fits", kLabelId, WS_CHILD | SS_LEFT, 0, 8, 80, 40, 8},
    };
    const zx::res::Dialog dialog{3, "labels", WS_POPUP, 0, "", 8, 0, 0, 80, 100, items};
    zx::user32::DialogLayout layout = zx::user32::LayOutDialog(dialog, cells);
    // Copied before the widening, which changes the layout in place, so that the untouched
    // controls can be compared with their former rectangles.
    const std::vector<RECT> before = layout.controls;
    // 100 is the client width in pixels, the template's 80 units at 1.25.
    zx::user32::WidenCutLabels(dialog, layout, 100, 16, measure, nullptr);
    // The text has 31 characters, so from its left edge at 10 it would reach 165, and the client
    // width cuts that to 100.
    EXPECT_EQ(layout.controls[0].right, 10 + 31 * kCharWidth > 100 ? 100 : 10 + 31 * kCharWidth)
        << "as far as the client area";
    // Its 23 characters would reach 125, but the button begins at 60 units, which is pixel 75.
    EXPECT_EQ(layout.controls[1].right, layout.controls[2].left) << "up to the button beside it";
    for (std::size_t i : {2u, 3u, 4u, 5u})
        EXPECT_EQ(layout.controls[i], before[i]) << items[i].text;
}

TEST(DialogLayout, BaseUnitsAreTheCellScreensCharacter) { EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(5, 16)); }

// A terminal of 40 x 10 cells, smaller than the dialog.
TEST(ModalDialog, LargerThanTheScreenItsDefaultAndCancelButtonsShow)
{
    auto& display = zx::display::CurrentDisplay();
    const auto before = display.size();
    const auto grain = display.grain();
    // The display is shared by the tests, so its size is saved first and put back after the dialog
    // has closed, ahead of the expectations.
    display.deliver(zx::display::Resize(40 * grain.width, 10 * grain.height));
    const RECT screen{0, 0, 40 * grain.width, 10 * grain.height};
    std::vector<int> shown;
    RECT placed{}, field{}, back{};
    std::string text;
    RunDialog({[&](HWND dialog) {
                   GetWindowRect(dialog, &placed);
                   for (int id : {IDOK, IDCANCEL}) {
                       RECT r, inside;
                       GetWindowRect(GetDlgItem(dialog, id), &r);
                       // The intersection equals the button's own rectangle only when the whole
                       // button lies on the screen.
                       if (IntersectRect(&inside, &r, &screen) && EqualRect(&inside, &r))
                           shown.push_back(id);
                   }
                   UpdateWindow(dialog);
                   text = display.screen().toString();
               },
               // The keyboard brings the control it moves to onto the screen.
               [](HWND) { Deliver(KeyEvent(VK_TAB)); }, [](HWND) { Deliver(KeyEvent(VK_TAB)); },
               [&](HWND dialog) { GetWindowRect(GetDlgItem(dialog, kFieldId), &field); },
               [](HWND) { Deliver(KeyEvent(VK_TAB, 0, true)); },
               [&](HWND dialog) {
                   GetWindowRect(dialog, &back);
                   // Clicked where it shows, Cancel answers.
                   POINT at = CentreOf(GetDlgItem(dialog, IDCANCEL));
                   Deliver(MouseEvent(MouseAction::Press, at));
                   Deliver(MouseEvent(MouseAction::Release, at));
               }});
    display.deliver(zx::display::Resize(before.width, before.height));
    EXPECT_EQ(shown, (std::vector<int>{IDOK, IDCANCEL}));
    // The template has the filter dialog's size in units, so on a screen of 200 x 160 pixels it
    // too has to move left for its buttons to fit.
    EXPECT_LT(placed.left, 0) << "moved left to bring the buttons in";
    EXPECT_EQ(placed.top, 0);
    EXPECT_TRUE(field.left >= 0 && field.right <= screen.right && field.top >= 0) << "the field's start shows";
    // Shift+Tab returned the focus to Cancel, and the window must land exactly where it was first
    // placed.
    EXPECT_EQ(back, placed) << "back on Cancel, the buttons show again";
    EXPECT_NE(text.find("[ OK ]"), std::string::npos) << text;
    EXPECT_NE(text.find("Cancel"), std::string::npos) << text;
    EXPECT_EQ(TheLog().commands, (std::vector<Command>{{IDCANCEL, BN_CLICKED, true}}));
}

TEST(ModalDialog, DisablesTheOwnerWhileItRunsAndHandsBackTheEndResult)
{
    HWND owner = CreateOwner();
    // The owner needs the focus beforehand, or the check that it gets the focus back would prove
    // nothing.
    SetFocus(owner);
    bool ownerEnabledInside = true;
    int focusInside = 0;
    int initFocus = 0;
    RECT placed{};
    RECT mapped{0, 0, 4, 8};
    INT_PTR result = RunDialog({[&](HWND dialog) {
                                   ownerEnabledInside = IsWindowEnabled(owner);
                                   focusInside = GetDlgCtrlID(GetFocus());
                                   // The control ids are read while the dialog lives, since the
                                   // stored handle means nothing once its window is destroyed.
                                   initFocus = GetDlgCtrlID(TheLog().initFocus);
                                   GetWindowRect(dialog, &placed);
                                   MapDialogRect(dialog, &mapped);
                                   EndDialog(dialog, 1234);
                               }},
                               owner, kTemplate, 99);
    EXPECT_EQ(result, 1234);
    EXPECT_EQ(TheLog().initParam, 99);
    EXPECT_EQ(initFocus, IDOK) << "the first tab stop";
    EXPECT_EQ(focusInside, IDOK);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), owner);
    // The template's 226 x 133 units become 283 x 266 pixels, and the caption makes the height
    // 282. Centring gives 58, 51, and the cell edges below that are 55, 48.
    EXPECT_EQ(placed, (RECT{55, 48, 55 + 283, 48 + 282})) << "centred on the 400 x 384 screen, on a cell edge";
    EXPECT_EQ(mapped, (RECT{0, 0, 5, 16})) << "4 x 8 dialog units are one character";
    DestroyWindow(owner);
}

TEST(ModalDialog, Keys)
{
    // Tab follows the order of the template's items: OK, Cancel, the field, Refresh, then OK
    // again, passing over the disabled button and the one without a tab stop. Refresh does not end
    // the dialog in TestDialogProc, so those cases can still check the focus afterwards, while OK
    // and Cancel end it and are marked with 0.
    struct Case {
        const char* what;
        int focus; // the control focused first
        std::vector<zx::display::InputEvent> keys;
        std::vector<Command> commands;
        int focusAfter; // 0: the dialog ended
        std::vector<std::string> fieldKeys = {};
    } cases[] = {
        {"Tab moves to the next tab stop", IDOK, {KeyEvent(VK_TAB)}, {}, IDCANCEL},
        {"Tab skips disabled controls and those without a tab stop", kFieldId, {KeyEvent(VK_TAB)}, {}, kRefreshId},
        {"Tab wraps around", kRefreshId, {KeyEvent(VK_TAB)}, {}, IDOK},
        {"Shift+Tab goes back", IDOK, {KeyEvent(VK_TAB, 0, true)}, {}, kRefreshId},
        {"Enter on a control that is no button presses the default button",
         kFieldId,
         {KeyEvent(VK_RETURN)},
         {{IDOK, BN_CLICKED, true}},
         0},
        {"Enter on a push button presses that one",
         kRefreshId,
         {KeyEvent(VK_RETURN)},
         {{kRefreshId, BN_CLICKED, true}},
         kRefreshId},
        {"Enter on Cancel cancels", IDCANCEL, {KeyEvent(VK_RETURN)}, {{IDCANCEL, BN_CLICKED, true}}, 0},
        {"Escape cancels", kFieldId, {KeyEvent(VK_ESCAPE)}, {{IDCANCEL, BN_CLICKED, true}}, 0, {}},
        {"Space presses the focused button",
         kRefreshId,
         {KeyEvent(VK_SPACE, ' ')},
         {{kRefreshId, BN_CLICKED, true}},
         kRefreshId},
        {"Alt and the marked letter press that button",
         kFieldId,
         {KeyEvent('R', 'r', false, true)},
         {{kRefreshId, BN_CLICKED, true}},
         kFieldId},
        {"the marked letter alone, where the focus takes no characters",
         IDOK,
         {KeyEvent('R', 'r')},
         {{kRefreshId, BN_CLICKED, true}},
         IDOK},
        {"a control that takes characters gets the letter",
         kFieldId,
         {KeyEvent('R', 'r')},
         {},
         kFieldId,
         {"down 82", "char r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays -1 if the keys end the dialog, because the third step then never runs. That is how
        // the cases with focusAfter 0 are told apart.
        int focusAfter = -1;
        // Setting the focus, sending the keys and reading the result are three steps, so that the
        // modal loop handles the queued input between them.
        RunDialog({[&](HWND dialog) { SetFocus(GetDlgItem(dialog, c.focus)); },
                   [&](HWND) {
                       for (const auto& key : c.keys)
                           Deliver(key);
                   },
                   [&](HWND dialog) {
                       focusAfter = GetDlgCtrlID(GetFocus());
                       EndDialog(dialog, 0);
                   }});
        EXPECT_EQ(TheLog().commands, c.commands);
        if (c.focusAfter) {
            EXPECT_EQ(focusAfter, c.focusAfter);
        } else {
            EXPECT_EQ(focusAfter, -1) << "the dialog should have ended";
        }
        EXPECT_EQ(TheLog().fieldKeys, c.fieldKeys);
    }
}

TEST(ModalDialog, AFieldThatWantsAllKeysKeepsEnterAndEscape)
{
    RunDialog({[](HWND dialog) {
                   // Replaces the log's DLGC_WANTCHARS, under which the dialog itself would act on
                   // Enter, Escape and Tab. RunDialog resets the log, so this has to be set in a
                   // step and not before the call.
                   TheLog().fieldCode = DLGC_WANTALLKEYS;
                   SetFocus(GetDlgItem(dialog, kFieldId));
               },
               [](HWND) {
                   Deliver(KeyEvent(VK_RETURN));
                   Deliver(KeyEvent(VK_ESCAPE));
                   Deliver(KeyEvent(VK_TAB));
               },
               [](HWND dialog) { EndDialog(dialog, 0); }});
    EXPECT_TRUE(TheLog().commands.empty());
    // The three codes are Enter, Escape and Tab. No "char" entries appear, since these events
    // carry no character.
    EXPECT_EQ(TheLog().fieldKeys, (std::vector<std::string>{"down 13", "down 27", "down 9"}));
}

TEST(ModalDialog, ButtonsClickWhenPressedAndReleasedOnThem)
{
    struct Case {
        const char* what;
        int button;
        POINT releaseOffset;
        std::vector<Command> commands;
    } cases[] = {
        {"press and release on the button", kRefreshId, {0, 0}, {{kRefreshId, BN_CLICKED, true}}},
        {"released beside it", kRefreshId, {0, 40}, {}},
        {"a disabled button", kDisabledId, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool focusedByPress = false;
        RunDialog({[&](HWND dialog) {
                       POINT at = CentreOf(GetDlgItem(dialog, c.button));
                       Deliver(MouseEvent(MouseAction::Press, at));
                       Deliver(MouseEvent(MouseAction::Release, {at.x + c.releaseOffset.x, at.y + c.releaseOffset.y}));
                   },
                   [&](HWND dialog) {
                       focusedByPress = GetFocus() == GetDlgItem(dialog, c.button);
                       EndDialog(dialog, 0);
                   }});
        EXPECT_EQ(TheLog().commands, c.commands);
        // The press alone moves the focus, so it is expected even when the release falls
        // elsewhere. Only the disabled button is refused it.
        EXPECT_EQ(focusedByPress, c.button != kDisabledId);
    }
}

TEST(ModalDialog, DefaultButtonFollowsSetDefId)
{
    LRESULT before = 0, after = 0;
    RunDialog({[&](HWND dialog) {
                   before = SendMessageA(dialog, DM_GETDEFID, 0, 0);
                   SendMessageA(dialog, DM_SETDEFID, kRefreshId, 0);
                   after = SendMessageA(dialog, DM_GETDEFID, 0, 0);
                   // The field is no button and takes characters but not all keys, so Enter goes
                   // to whichever button is the default at that moment.
                   SetFocus(GetDlgItem(dialog, kFieldId));
               },
               [](HWND) { Deliver(KeyEvent(VK_RETURN)); }, [](HWND dialog) { EndDialog(dialog, 0); }});
    // The low word holds the button's id and the high word the flag that says there is one.
    EXPECT_EQ(before, MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_EQ(after, MAKELRESULT(kRefreshId, DC_HASDEFID));
    EXPECT_EQ(TheLog().commands, (std::vector<Command>{{kRefreshId, BN_CLICKED, true}}));
}

TEST(ModalDialog, ServesMessagesSentByOtherThreadsWhileItRuns)
{
    LRESULT answer = 0;
    std::thread worker;
    INT_PTR result = RunDialog({[&](HWND dialog) {
        // The step must return without joining. The worker's SendMessage waits for this thread to
        // get back to the modal loop and answer, so a join here would block both.
        worker = std::thread([&answer, dialog] { answer = SendMessageA(dialog, kEndFromThread, 31, 0); });
    }});
    // The dialog may be gone before the worker has stored its answer, so the join has to come
    // before answer is read.
    worker.join();
    EXPECT_EQ(result, 31);
    EXPECT_EQ(answer, 55);
}

TEST(ModalDialog, EndDialogFromAnotherThreadEndsItOnItsOwn)
{
    BOOL ended = FALSE, endedOther = TRUE;
    std::thread worker;
    HWND other = CreateOwner();
    INT_PTR result = RunDialog({[&](HWND dialog) {
        worker = std::thread([&ended, &endedOther, dialog, other] {
            // The plain window is tried first, while the dialog is still running, so a wrong
            // success there could not be put down to the dialog having closed.
            endedOther = EndDialog(other, 5);
            ended = EndDialog(dialog, 42);
        });
    }});
    // Both flags are written by the worker, and it still uses the other window, so the join
    // precedes the checks and DestroyWindow.
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(endedOther) << "a window that is no dialog";
    DestroyWindow(other);
}

TEST(ModalDialog, AQuitRequestEndsItAsCancelAndIsPostedAgain)
{
    INT_PTR result = RunDialog({[](HWND) { PostQuitMessage(7); }});
    EXPECT_EQ(result, IDCANCEL);
    MSG msg;
    // Taking WM_QUIT out of the queue also matters for later tests in the same process, because a
    // quit left there would end their dialogs at once.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST(ModalDialog, FailuresReturnMinusOneAndLeaveTheOwnerEnabled)
{
    HWND owner = CreateOwner();
    // Cleared before each attempt, so that a code left by an earlier call cannot satisfy the
    // check.
    SetLastError(0);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(4321), owner, TestDialogProc, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

    const zx::res::DialogItem unknown[] = {{"NoSuchClass", "", 1, WS_CHILD | WS_VISIBLE, 0, 0, 0, 10, 10}};
    const zx::res::Dialog broken{2, "broken", WS_POPUP | WS_CAPTION, 0, "", 8, 0, 0, 50, 50, unknown};
    SetLastError(0);
    // Here the template itself is found, but its one control names an unregistered class, so
    // creation fails at the control. The script is empty because the modal loop is never reached.
    EXPECT_EQ(RunDialog({}, owner, broken), -1);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // RunDialog started a fresh log, so a handle here could come only from this attempt.
    EXPECT_FALSE(TheLog().initFocus) << "no WM_INITDIALOG for a dialog that was never made";
    DestroyWindow(owner);
}

TEST(ModalDialog, DrawsItsCaptionAndButtons)
{
    std::string screen;
    // Painting and reading are separate steps: the timer tick that runs the second comes after
    // pending paints, so the buttons have drawn themselves by then.
    RunDialog({[](HWND dialog) { UpdateWindow(dialog); },
               [&](HWND dialog) {
                   screen = zx::display::CurrentDisplay().screen().toString();
                   EndDialog(dialog, 0);
               }});
    EXPECT_NE(screen.find("Test dialog"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[ OK ]"), std::string::npos) << "the default button is marked\n" << screen;
    EXPECT_NE(screen.find("Cancel"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Refresh"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("&Refresh"), std::string::npos) << "the access-key mark is not shown\n" << screen;
}

} // namespace
