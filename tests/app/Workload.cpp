// A small program whose system calls are known: it writes its pid to the
// file named by its argument, waits for SIGUSR1, makes 50 getppid and 30
// sched_yield calls, then waits for SIGTERM and ends.
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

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
    int received = 0;
    while (sigwait(&signals, &received) == 0 && received != SIGUSR1) {
        if (received == SIGTERM)
            return 0;
    }
    for (int i = 0; i < 50; ++i)
        getppid();
    for (int i = 0; i < 30; ++i)
        sched_yield();
    while (sigwait(&signals, &received) == 0 && received != SIGTERM) {
    }
    return 0;
}
