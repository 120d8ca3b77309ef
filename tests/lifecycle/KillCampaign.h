#pragma once
// Runs the lifecycle probe from a driver's folder, kills it with SIGKILL at
// a chosen moment, and says what a run left behind.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace zavex_test {

struct ProbeRun {
    int exitCode = -1; // -1 when killed
    std::vector<std::string> phases;
    std::chrono::microseconds took{0};
};

class KillCampaign {
public:
    // driverFolder holds the ZAVEX.SYS that the probe, started there, runs.
    explicit KillCampaign(std::string driverFolder) : m_folder(std::move(driverFolder)) {}

    ProbeRun runToEnd(pid_t target) const;
    // Killed as soon as it announces the phase (so inside that phase).
    ProbeRun killInPhase(pid_t target, const std::string& phase) const;
    // Killed after the delay, whatever it is doing.
    ProbeRun killAfter(pid_t target, std::chrono::microseconds delay) const;

    // What is left of Zavex once a run has ended: a service entry, a daemon
    // of this folder's driver, a device socket. Empty when nothing is.
    std::vector<std::string> leftovers() const;

    const std::string& folder() const { return m_folder; }

private:
    enum class Kill { Never, InPhase, AfterDelay };
    ProbeRun run(pid_t target, Kill kill, const std::string& phase, std::chrono::microseconds delay) const;

    std::string m_folder;
};

// Every phase the probe announces, in order.
const std::vector<std::string>& ProbePhases();

} // namespace zavex_test
