#pragma once
// The command zavex-trace starts: forked at once but held (stopped) before
// its exec until the driver watches it, so its very first call is its exec.
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

class TracedCommand {
public:
    // The program's path as the shell would find it; empty when there is
    // none to run.
    static std::string FindProgram(const std::string& name);

    // false with errno set when it can't be started.
    bool Start(const std::string& program, const std::vector<std::string>& arguments);
    // Lets it exec.
    void Release();
    pid_t Pid() const { return m_pid; }
    // Whether it has ended; it is not reaped, so its id stays its own until
    // Reap.
    bool HasEnded() const;
    // Its exit status, as a shell gives it (128 + signal when killed).
    int Reap();
    // Ends it when the trace ends before it.
    void Terminate();
    ~TracedCommand();

private:
    pid_t m_pid = -1;
    bool m_held = false;
    std::optional<int> m_status;
};
