// A small program whose system calls are known: it writes its pid to the
// file named by its first argument, waits for SIGUSR1, makes 50 getppid and
// 30 sched_yield calls (or as many as its second and third arguments say),
// then waits for SIGTERM and ends.
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGTERM);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    if (argc > 1) {
        if (FILE* out = std::fopen(argv[1], "w")) {
            std::fprintf(out, "%d\n", static_cast<int>(getpid()));
            std::fclose(out);
        }
    }
    const long getppidCalls = argc > 2 ? std::atol(argv[2]) : 50;
    const long schedYieldCalls = argc > 3 ? std::atol(argv[3]) : 30;
    int received = 0;
    while (sigwait(&signals, &received) == 0 && received != SIGUSR1) {
        if (received == SIGTERM)
            return 0;
    }
    for (long i = 0; i < getppidCalls; ++i)
        getppid();
    for (long i = 0; i < schedYieldCalls; ++i)
        sched_yield();
    while (sigwait(&signals, &received) == 0 && received != SIGTERM) {
    }
    return 0;
}
