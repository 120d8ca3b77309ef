/*
 * Drives SimEngine without the device: a parsed script is started on an EventQueue, a list of
 * process ids is applied, and the events are taken from the queue while the engine works in the
 * background. Each test declares the queue before the engine, so the engine is destroyed first and
 * its queue outlives it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "zavexsys/core/EventQueue.h"
#include "zavexsys/sim/SimEngine.h"

using namespace zavexsys;

namespace {

// Takes events until count have come or the engine has had seconds to
// make them; never asserts on time.
std::vector<CapturedEvent> Collect(EventQueue& queue, std::size_t count)
{
    std::vector<CapturedEvent> all;
    for (int i = 0; i < 5000 && all.size() < count; ++i) {
        // Asks only for what is still missing, so surplus events stay in the queue, where the
        // final size checks can find them.
        auto some = queue.take(count - all.size());
        all.insert(all.end(), some.begin(), some.end());
        if (all.size() < count)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return all;
}

sim::Script ScriptOf(const char* text)
{
    auto outcome = sim::ParseScript(text);
    // A script that does not parse marks the test as failed but does not end it.
    EXPECT_TRUE(outcome.ok) << outcome.error;
    return outcome.script;
}

TEST(SimEngine, AOnePassScriptRunsOncePerAppliedListForThoseIdsOnly)
{
    EventQueue queue;
    sim::SimEngine engine(ScriptOf("call 7 x2\nsleep 1\ncall 9\nend\n"));
    ASSERT_EQ(engine.start(queue), 0);
    const std::uint64_t before = sim::FileTimeNow();
    const std::uint16_t ids[] = {100, 200};
    ASSERT_EQ(engine.applyProcessList(ids), 0);

    const auto events = Collect(queue, 6);
    ASSERT_EQ(events.size(), 6u);
    const std::pair<std::uint16_t, std::uint16_t> expected[] = {{7, 100}, {7, 100}, {7, 200},
                                                                {7, 200}, {9, 100}, {9, 200}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(events[i].callNumber, expected[i].first) << i;
        EXPECT_EQ(events[i].processId, expected[i].second) << i;
        EXPECT_GE(events[i].fileTime, before) << "a real current time";
    }

    const std::uint16_t other[] = {300};
    ASSERT_EQ(engine.applyProcessList(other), 0);
    // One id now, so a pass gives two of call 7 and one of call 9.
    const auto again = Collect(queue, 3);
    ASSERT_EQ(again.size(), 3u);
    for (const auto& event : again)
        EXPECT_EQ(event.processId, 300);
    engine.stop();
    EXPECT_EQ(queue.size(), 0u) << "one pass per list, and nothing after stop";
}

TEST(SimEngine, NothingIsProducedWhileNothingIsWatched)
{
    EventQueue queue;
    sim::SimEngine engine(ScriptOf("call 1 x5\nsleep 1\n"));
    ASSERT_EQ(engine.start(queue), 0);
    const std::uint16_t ids[] = {42};
    ASSERT_EQ(engine.applyProcessList(ids), 0);
    // A pass makes 5 events for the single id, so 10 need a second pass.
    ASSERT_EQ(Collect(queue, 10).size(), 10u) << "a repeating script repeats";
    ASSERT_EQ(engine.applyProcessList({}), 0);
    // No event of the old list follows the apply; the engine is idle now.
    queue.take(1 << 20);
    // Long enough for several more passes of a script that sleeps 1 ms, had the old list stayed in
    // force.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    engine.stop();
    EXPECT_EQ(queue.size(), 0u);
}

} // namespace
