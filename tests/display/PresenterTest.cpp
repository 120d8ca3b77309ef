// The presenter every display presents through: frames asked for by painting
// are shown once each, however many asks they took, and a sleeping
// presenting thread is woken by them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/display/Presenter.h"

namespace {

using zx::display::Presenter;

// Sleeps and presents until one frame is shown; `show` counts it.
void PresentOneFrame(Presenter& presenter, const std::function<void()>& show)
{
    for (;;) {
        presenter.sleep();
        if (presenter.presentIfDue(show))
            return;
    }
}

TEST(Presenter, ManyPresentsBeforeAFrameAreOneFrameAndThenNothingIsDue)
{
    Presenter presenter;
    ASSERT_TRUE(presenter.valid());
    int frames = 0;
    EXPECT_FALSE(presenter.presentIfDue([&] { ++frames; })) << "a frame nobody asked for";
    for (int i = 0; i < 100; ++i)
        presenter.present();
    PresentOneFrame(presenter, [&] { ++frames; });
    EXPECT_EQ(frames, 1);
    presenter.sleep(-1, true);
    EXPECT_FALSE(presenter.presentIfDue([&] { ++frames; }));
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(presenter.takeStatistics().frames, 1);
    EXPECT_EQ(presenter.takeStatistics().frames, 0) << "statistics are taken once";
}

TEST(Presenter, PaintingWhileAFrameIsShownWantsAFrameOfItsOwn)
{
    Presenter presenter;
    int frames = 0;
    presenter.present();
    PresentOneFrame(presenter, [&] {
        ++frames;
        presenter.present(); // drawn after the changes were taken
    });
    PresentOneFrame(presenter, [&] { ++frames; });
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(presenter.takeStatistics().frames, 2);
}

TEST(Presenter, APresentOrAWakeOnAnotherThreadWakesTheSleepingPresenter)
{
    for (bool withFrame : {true, false}) {
        SCOPED_TRACE(withFrame ? "present" : "wake");
        Presenter presenter;
        std::atomic<bool> asleep{false};
        int frames = 0;
        std::thread presenting([&] {
            asleep.store(true);
            presenter.sleep(); // returns only when woken: nothing is wanted yet
            presenter.presentIfDue([&] { ++frames; });
        });
        while (!asleep.load())
            std::this_thread::yield();
        if (withFrame)
            presenter.present();
        else
            presenter.wake();
        presenting.join();
        if (!withFrame) {
            EXPECT_EQ(frames, 0) << "a wake is not a frame";
        }
    }
}

TEST(Presenter, TheThreadItselfWantsAFrameAsAPainterDoes)
{
    Presenter presenter;
    int frames = 0;
    presenter.wantFrame();
    PresentOneFrame(presenter, [&] { ++frames; });
    EXPECT_EQ(frames, 1);
}

} // namespace
