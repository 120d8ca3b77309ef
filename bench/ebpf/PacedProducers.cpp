/*
 * Forks child processes that wait on a command pipe, make getppid calls at their share of a total
 * rate, and write back how many they made. The parent sends out the commands before it collects
 * the first count, so the children run side by side. Closing a command pipe ends that child's
 * loop, which is how the destructor stops the children before it waits for them.
 */
#include "PacedProducers.h"

#include <algorithm>
#include <ctime>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zavexsys::bench {
namespace {

// Crosses the pipe as raw bytes; both ends are the same forked program, so the layout agrees.
struct Command {
    double callsPerSecond;
    std::int64_t durationNs;
};

constexpr std::int64_t kTickNs = 1'000'000;

std::int64_t Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void SleepUntil(std::int64_t ns)
{
    const timespec until{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

[[noreturn]] void ProducerLoop(int commands, int results)
{
    Command command{};
    while (read(commands, &command, sizeof command) == static_cast<ssize_t>(sizeof command)) {
        const std::int64_t begin = Now();
        const std::int64_t end = begin + command.durationNs;
        std::uint64_t made = 0;
        for (std::int64_t now = begin; now < end; now = Now()) {
            // Calls due by now at the asked rate; made in slices so the run
            // ends on time even when the CPU cannot keep up.
            const auto due =
                static_cast<std::uint64_t>(command.callsPerSecond * static_cast<double>(now - begin) / 1e9);
            // The amount due is counted from the start of the run, so a late wake-up is made good
            // on the next pass. At 500,000 calls a second, 1 ms in, 500 are due and made in one
            // slice.
            const std::uint64_t slice = std::min<std::uint64_t>(due > made ? due - made : 0, 1024);
            for (std::uint64_t i = 0; i < slice; ++i)
                syscall(SYS_getppid);
            made += slice;
            // A full slice may leave calls still owing, so the loop goes round again without
            // sleeping.
            if (slice < 1024)
                SleepUntil(std::min(now + kTickNs, end));
        }
        if (write(results, &made, sizeof made) != static_cast<ssize_t>(sizeof made))
            break;
    }
    _exit(0);
}

} // namespace

PacedProducers::PacedProducers(int count)
{
    for (int i = 0; i < count; ++i) {
        int commands[2];
        int results[2];
        if (pipe(commands) != 0 || pipe(results) != 0)
            return;
        const pid_t pid = fork();
        if (pid == 0) {
            // A child inherits the parent's pipe ends for the children forked earlier. Were it to
            // keep them, closing a command pipe in the parent would not reach its reader as end of
            // file, and the destructor's waitpid would hang.
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != commands[0] && fd != results[1])
                    close(fd);
            ProducerLoop(commands[0], results[1]);
        }
        close(commands[0]);
        close(results[1]);
        m_children.push_back({pid, commands[1], results[0]});
    }
}

PacedProducers::~PacedProducers()
{
    for (const auto& child : m_children) {
        close(child.commands);
        close(child.results);
    }
    for (const auto& child : m_children)
        waitpid(child.pid, nullptr, 0);
}

std::vector<std::uint16_t> PacedProducers::ids() const
{
    std::vector<std::uint16_t> ids;
    // Keeps the low 16 bits of the pid: 70000 becomes 4464.
    for (const auto& child : m_children)
        ids.push_back(static_cast<std::uint16_t>(child.pid));
    return ids;
}

std::uint64_t PacedProducers::run(double callsPerSecond, std::chrono::milliseconds duration)
{
    const Command command{callsPerSecond / static_cast<double>(m_children.size()),
                          std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count()};
    for (const auto& child : m_children)
        if (write(child.commands, &command, sizeof command) != static_cast<ssize_t>(sizeof command))
            return 0;
    std::uint64_t total = 0;
    // Each read blocks until that child's run is over; a child that gives no full count adds
    // nothing to the total.
    for (const auto& child : m_children) {
        std::uint64_t made = 0;
        if (read(child.results, &made, sizeof made) == static_cast<ssize_t>(sizeof made))
            total += made;
    }
    return total;
}

} // namespace zavexsys::bench
