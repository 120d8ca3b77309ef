/*
 * Turns stop signals into a flag for the main loop to poll.
 */
#include "StopSignals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

// A handler may do little more than set such a flag. A second signal overwrites the first.
void RequestStop(int signal) { g_stopRequested = signal; }

} // namespace

void CatchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // With SIGPIPE ignored, writing to a closed pipe returns EPIPE instead of ending the process.
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool StopRequested() { return g_stopRequested != 0; }

int StopSignal() { return g_stopRequested; }
