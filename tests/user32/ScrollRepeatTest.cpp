// A press held on a scroll bar's arrow or track repeats its step as the
// repeat timer ticks, pauses while the pointer is off the part it pressed
// and stops at the release. The test posts the ticks itself, each step of
// its script after the messages of the one before.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/display/Display.h"
#include "platform/user32/FrameLayout.h"
#include "platform/user32/ScrollGeometry.h"
#include "platform/user32/ScrollRepeat.h"
#include "tests/user32/HeadlessWindows.h"

namespace {

using zx::display::MouseAction;
using zx::display::MouseButton;
using zx::test::RecordingClass;

// Posted to the test window with the index of the script step to run in its wParam.
constexpr UINT kStep = WM_APP + 1;
constexpr int kRange = 100;
constexpr int kPage = 10;

// The window's own scroll handler drives the test: the first scroll a press causes posts step 0,
// and each step posts the next once it has returned. The script thus advances in whichever loop is
// dispatching this window's messages, even one entered by the press itself. Steps see the press
// only through the recorded codes and the bar's position.
class ScrollRepeat : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordingClass::Get().Reset();
        // Ticks of a real timer would come whenever the machine is slow: only posted ones count.
        m_pace = std::exchange(zx::user32::ThreadScrollRepeatPace(), {0x7FFFFFF, 0x7FFFFFF});
        m_window = RecordingClass::Get().Create(nullptr, WS_VISIBLE | WS_POPUP, {0, 0, 160, 320});
        for (int bar : {SB_VERT, SB_HORZ}) {
            // Positions run from 0 to 99 with a page of 10, so the furthest the bar can go is 99 -
            // (10 - 1) = 90, which is kRange - kPage.
            SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, kRange - 1, kPage, 0, 0};
            SetScrollInfo(m_window, bar, &info, FALSE);
        }
        // Both bars share one handler, since the horizontal codes have the same values as the
        // vertical ones: SB_LINERIGHT equals SB_LINEDOWN.
        for (UINT message : {WM_VSCROLL, WM_HSCROLL})
            RecordingClass::Get().OnMessage(message, [this, message](HWND w, WPARAM wParam, LPARAM) {
                return Scrolled(w, message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
            });
        RecordingClass::Get().OnMessage(kStep, [this](HWND, WPARAM step, LPARAM) {
            m_script.at(step)();
            // Posted after the step has run, so it queues behind the ticks that step posted. The
            // last step posts nothing, which lets the pump fall quiet.
            if (step + 1 < m_script.size())
                PostMessageA(m_window, kStep, step + 1, 0);
            return 0;
        });
    }
    void TearDown() override
    {
        DestroyWindow(m_window);
        RecordingClass::Get().Reset();
        // The pace was changed through a reference and would otherwise outlast this fixture.
        zx::user32::ThreadScrollRepeatPace() = m_pace;
    }

    // Moves the bar as a window does, and starts the script at the press's first step.
    LRESULT Scrolled(HWND w, int bar, WORD code)
    {
        m_codes.push_back(code);
        // Codes that move nothing, such as SB_ENDSCROLL, give 0 but are still recorded.
        const int step = code == SB_LINEDOWN   ? 1
                         : code == SB_LINEUP   ? -1
                         : code == SB_PAGEDOWN ? kPage
                         : code == SB_PAGEUP   ? -kPage
                                               : 0;
        // A standard bar does not move by itself on a scroll message. Without this the thumb would
        // never come nearer to a pointer held on the track.
        SetScrollPos(w, bar, GetScrollPos(w, bar) + step, TRUE);
        // Only the first scroll starts the script; the repeats that follow must not start it
        // again.
        if (!std::exchange(m_started, true))
            PostMessageA(m_window, kStep, 0, 0);
        return 0;
    }
    void Tick(int times = 1)
    {
        // A posted WM_TIMER keeps its place among the other posted messages, so these ticks come
        // before the next step.
        for (int i = 0; i < times; ++i)
            PostMessageA(m_window, WM_TIMER, zx::user32::kScrollRepeatTimer, 0);
    }
    static void Mouse(MouseAction action, POINT at)
    {
        zx::display::CurrentDisplay().deliver(zx::display::Mouse(action, MouseButton::Left, at.x, at.y));
    }
    RECT Client() const
    {
        RECT r;
        GetClientRect(m_window, &r);
        // A null target window means the screen, and the rectangle is converted as its two corner
        // points.
        MapWindowPoints(m_window, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The middle of a bar's first or last arrow, on the screen.
    POINT Arrow(int bar, bool last) const
    {
        // The bars lie outside the client area, just past its right and bottom edges.
        const RECT c = Client();
        if (bar == SB_VERT) {
            const int x = c.right + GetSystemMetrics(SM_CXVSCROLL) / 2, half = GetSystemMetrics(SM_CYVSCROLL) / 2;
            // The bottom edge is exclusive, hence the extra 1: with an arrow 16 high and a bottom
            // of 300, the point is 300 - 8 - 1 = 291, within rows 284 to 299.
            return {x, last ? c.bottom - half - 1 : c.top + half};
        }
        const int y = c.bottom + GetSystemMetrics(SM_CYHSCROLL) / 2, half = GetSystemMetrics(SM_CXHSCROLL) / 2;
        return {last ? c.right - half - 1 : c.left + half, y};
    }
    POINT OffTheBars() const
    {
        const RECT c = Client();
        return {(c.left + c.right) / 2, (c.top + c.bottom) / 2};
    }
    // Runs the script from a press at `at` (its first step comes with the press's own step).
    void PressAndRun(POINT at, std::vector<std::function<void()>> script)
    {
        // Must be in place before the press, whose first scroll already posts step 0. The steps
        // may capture the caller's locals by reference because they run before this returns.
        m_script = std::move(script);
        Mouse(MouseAction::Press, at);
        zx::test::PumpUntilQuiet();
    }
    int Count(WORD code) const { return static_cast<int>(std::count(m_codes.begin(), m_codes.end(), code)); }

    HWND m_window = nullptr;
    zx::user32::ScrollRepeatPace m_pace;
    std::vector<std::function<void()>> m_script;
    // Scroll codes from both bars in order of arrival.
    std::vector<WORD> m_codes;
    // Set beforehand by tests that have no script, so that a scroll posts no step.
    bool m_started = false;
};

TEST_F(ScrollRepeat, AHeldArrowRepeatsItsLineWhileThePointerIsOnItAndStopsAtTheRelease)
{
    struct Case {
        const char* name;
        int bar;
        bool last;
        // The up arrow starts at 50 to leave room for its lines; at 0 the bar could not move back.
        int startAt;
        WORD code;
    };
    for (const Case& c :
         {Case{"the down arrow", SB_VERT, true, 0, SB_LINEDOWN}, Case{"the up arrow", SB_VERT, false, 50, SB_LINEUP},
          Case{"the right arrow", SB_HORZ, true, 0, SB_LINERIGHT}}) {
        SCOPED_TRACE(c.name);
        SetScrollPos(m_window, c.bar, c.startAt, FALSE);
        // The cases share one window, so the codes and the started flag of the previous case must
        // not carry over.
        m_codes.clear();
        m_started = false;
        const POINT arrow = Arrow(c.bar, c.last);
        std::vector<int> lines; // the lines scrolled when each step begins
        PressAndRun(arrow, {
                               [&] {
                                   // Each step counts before it posts anything, so the number
                                   // shows what the previous step's messages did.
                                   lines.push_back(Count(c.code));
                                   Tick(); // the pause is over
                                   Tick();
                               },
                               [&] {
                                   lines.push_back(Count(c.code));
                                   Mouse(MouseAction::Move, OffTheBars());
                                   Tick(2);
                               },
                               [&] {
                                   lines.push_back(Count(c.code));
                                   Mouse(MouseAction::Move, arrow);
                                   Tick();
                               },
                               [&] {
                                   lines.push_back(Count(c.code));
                                   Mouse(MouseAction::Release, arrow);
                               },
                           });
        EXPECT_EQ(lines, (std::vector<int>{1, 3, 3, 4})) << "at the press, two ticks, two off the arrow, one back";
        ASSERT_FALSE(m_codes.empty());
        EXPECT_EQ(m_codes.back(), SB_ENDSCROLL);
        EXPECT_EQ(Count(c.code), 4);
        // KillTimer fails when there is no such timer, so FALSE shows that none was left running.
        EXPECT_FALSE(KillTimer(m_window, zx::user32::kScrollRepeatTimer)) << "the release took the timer";
    }
}

TEST_F(ScrollRepeat, AHeldTrackPagesTowardsThePointerUntilTheThumbReachesIt)
{
    const RECT c = Client();
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    const int trackTop = c.top + arrow, trackLength = c.bottom - c.top - 2 * arrow;
    // Measured from the start of the track, just below the first arrow, as the thumb's offset is
    // further down.
    const int along = trackLength * 3 / 4;
    const POINT onTrack{c.right + GetSystemMetrics(SM_CXVSCROLL) / 2, trackTop + along};
    std::vector<int> positions; // the bar's position when each step begins
    PressAndRun(onTrack, {
                             [&] {
                                 positions.push_back(GetScrollPos(m_window, SB_VERT));
                                 Mouse(MouseAction::Move, OffTheBars());
                                 Tick(2);
                             },
                             [&] {
                                 positions.push_back(GetScrollPos(m_window, SB_VERT));
                                 Mouse(MouseAction::Move, onTrack);
                                 // That is 30 ticks, while nine pages already lead from 0 to 90.
                                 // The paging must therefore stop because of the pointer, not for
                                 // want of ticks.
                                 Tick(3 * kRange / kPage);
                             },
                             [&] {
                                 positions.push_back(GetScrollPos(m_window, SB_VERT));
                                 Mouse(MouseAction::Release, onTrack);
                             },
                         });
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions[0], kPage) << "a page at the press";
    EXPECT_EQ(positions[1], kPage) << "no page while the pointer is off the track";
    const int last = positions[2];
    EXPECT_GT(last, 2 * kPage) << "the ticks paged on";
    EXPECT_LT(last, kRange - kPage) << "and stopped short of the end";
    const zx::user32::ThumbSpan thumb =
        zx::user32::ThumbOf({0, kRange - 1, kPage, last}, trackLength, GetSystemMetrics(SM_CYVSCROLL));
    EXPECT_LE(thumb.offset, along) << "the thumb reached the pointer";
    EXPECT_LT(along, thumb.offset + thumb.size);
    // The bar started at 0 and moved only by whole pages, so a stop at 70 means seven page codes,
    // the press's own included.
    EXPECT_EQ(Count(SB_PAGEDOWN), last / kPage);
    EXPECT_EQ(m_codes.back(), SB_ENDSCROLL);
}

TEST_F(ScrollRepeat, APressSentWithoutTheButtonHeldStepsOnceAndHoldsNothing)
{
    // As a program would send it: no button comes up, so nothing may wait for one.
    m_started = true;
    // The first point is on the last arrow. The second is on the track well below the thumb, which
    // is still near the top after one line, so it pages down.
    for (const POINT at : {Arrow(SB_VERT, true), POINT{Arrow(SB_VERT, true).x, Client().bottom - 40}}) {
        SendMessageA(m_window, WM_NCLBUTTONDOWN, zx::user32::HTVSCROLL, MAKELPARAM(at.x, at.y));
    }
    EXPECT_EQ(m_codes, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
    EXPECT_FALSE(KillTimer(m_window, zx::user32::kScrollRepeatTimer));
}

TEST_F(ScrollRepeat, ADoubleClickOnAnArrowStepsOnceMore)
{
    // Quick clicks come as a press and then a double click: each steps.
    m_started = true;
    const POINT at = Arrow(SB_VERT, true);
    SendMessageA(m_window, WM_NCLBUTTONDOWN, zx::user32::HTVSCROLL, MAKELPARAM(at.x, at.y));
    // The first press has already ended its scroll with SB_ENDSCROLL, so the double click begins a
    // new one with its own end.
    SendMessageA(m_window, WM_NCLBUTTONDBLCLK, zx::user32::HTVSCROLL, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(m_codes, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL}));
}

} // namespace
