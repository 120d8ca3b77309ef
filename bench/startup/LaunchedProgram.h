#pragma once
// The program started on a pseudo-terminal of its own, as a user starts it in
// a terminal of 80 x 24, from the folder whose driver file it installs. Its
// screen's bytes are read until a text shows; SIGTERM ends it in order.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace zavex_bench {

class LaunchedProgram {
public:
    LaunchedProgram(const std::filesystem::path& program, const std::filesystem::path& driverFolder,
                    const std::filesystem::path& runtimeDirectory);
    ~LaunchedProgram();
    LaunchedProgram(const LaunchedProgram&) = delete;
    LaunchedProgram& operator=(const LaunchedProgram&) = delete;

    bool started() const { return m_pid > 0; }
    // Seconds from the start until `text` was drawn; negative when the
    // program ended or `limit` passed first.
    double secondsUntilShown(const std::string& text, std::chrono::seconds limit);
    // Ends the program with SIGTERM and waits for it; its exit status.
    int end();

private:
    pid_t m_pid = -1;
    int m_terminal = -1;
    std::chrono::steady_clock::time_point m_start;
    std::string m_screen;
};

// Every process whose program is `image`: the driver daemons started from
// that file.
std::vector<pid_t> ProcessesOf(const std::filesystem::path& image);
// Voluntary and involuntary context switches of all threads of `pid` so far.
long long ContextSwitches(pid_t pid);

} // namespace zavex_bench
