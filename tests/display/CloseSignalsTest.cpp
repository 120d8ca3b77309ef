// The close signals every display closes through, in a child process each,
// since signal handling is the whole process's.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "platform/display/CloseSignals.h"

namespace {

using zx::display::CloseCause;
using zx::display::CloseSignals;

constexpr int kRequested = 10;
constexpr int kHungUp = 11;
constexpr char kEnding = 'e';

int g_endingPipe = -1;

void TellEnding()
{
    char c = kEnding;
    [[maybe_unused]] auto n = ::write(g_endingPipe, &c, 1);
}

int ExitCodeOf(CloseCause cause) { return cause == CloseCause::HangUp ? kHungUp : kRequested; }

// Runs `child` in a child process, which says it is ready on the pipe it
// is given; then sends it `signals`, one after the other, and returns how
// it ended.
int RunChild(const std::function<void(int ready)>& child, std::initializer_list<int> signals)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(10); // a close that was lost ends the child by the alarm
        ::close(ready[0]);
        child(ready[1]);
        ::_exit(1);
    }
    ::close(ready[1]);
    char state = 0;
    const bool isReady = ::read(ready[0], &state, 1) == 1;
    for (int signal : signals) {
        if (isReady)
            ::kill(pid, signal);
        // The next one only once the first was handled.
        [[maybe_unused]] auto n = ::read(ready[0], &state, 1);
    }
    ::close(ready[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

void SayReady(int ready)
{
    char c = 'r';
    [[maybe_unused]] auto n = ::write(ready, &c, 1);
}

TEST(CloseSignals, EachSignalClosesOnceAndAHangUpSaysSo)
{
    struct {
        int signal;
        int exitCode;
    } const cases[] = {{SIGTERM, kRequested}, {SIGINT, kRequested}, {SIGQUIT, kRequested}, {SIGHUP, kHungUp}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal);
        const int status = RunChild(
            [](int ready) {
                CloseSignals watching([](CloseCause cause) { ::_exit(ExitCodeOf(cause)); });
                SayReady(ready);
                for (;;)
                    ::pause();
            },
            {c.signal});
        ASSERT_TRUE(WIFEXITED(status)) << "the signal ended the process without a close";
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    }
}

TEST(CloseSignals, ASecondSignalRunsTheLastWordsAndEndsTheProcessByIt)
{
    int ending[2];
    ASSERT_EQ(::pipe(ending), 0);
    const int status = RunChild(
        [&](int ready) {
            g_endingPipe = ending[1];
            // The close is heard but the program does not end.
            CloseSignals watching([ready](CloseCause) { SayReady(ready); }, TellEnding);
            SayReady(ready);
            for (;;)
                ::pause();
        },
        {SIGTERM, SIGTERM});
    ::close(ending[1]);
    char said = 0;
    EXPECT_EQ(::read(ending[0], &said, 1), 1);
    ::close(ending[0]);
    EXPECT_EQ(said, kEnding) << "the last words did not run";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST(CloseSignals, AWatcherGoneLeavesTheSignalsAsUsualAndANewOneWatches)
{
    const int usual = RunChild(
        [](int ready) {
            {
                CloseSignals watching([](CloseCause) { ::_exit(kRequested); });
            }
            SayReady(ready);
            for (;;)
                ::pause();
        },
        {SIGTERM});
    ASSERT_TRUE(WIFSIGNALED(usual)) << "a watcher gone still closed";
    EXPECT_EQ(WTERMSIG(usual), SIGTERM);

    const int again = RunChild(
        [](int ready) {
            {
                CloseSignals first([](CloseCause) { ::_exit(1); });
            }
            CloseSignals second([](CloseCause cause) { ::_exit(ExitCodeOf(cause)); });
            SayReady(ready);
            for (;;)
                ::pause();
        },
        {SIGHUP});
    ASSERT_TRUE(WIFEXITED(again));
    EXPECT_EQ(WEXITSTATUS(again), kHungUp);
}

TEST(CloseSignals, OnlyOneWatchesAtATime)
{
    const int status = RunChild(
        [](int ready) {
            CloseSignals first([](CloseCause cause) { ::_exit(ExitCodeOf(cause)); });
            CloseSignals second([](CloseCause) { ::_exit(1); });
            SayReady(ready);
            for (;;)
                ::pause();
        },
        {SIGINT});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kRequested);
}

} // namespace
