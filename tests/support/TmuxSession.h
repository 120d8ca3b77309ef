#pragma once
// A private tmux server with one session, for tests that run a program in a
// real terminal and read the pane as the user sees it.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace zavex_test {

class TmuxSession {
public:
    static bool Available() { return std::system("tmux -V > /dev/null 2>&1") == 0; }

    // tag names the server's socket (with this process's id added).
    explicit TmuxSession(const std::string& tag) : m_socket("zavex-" + tag + "-" + std::to_string(::getpid())) {}
    ~TmuxSession() { stop(); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Runs the shell script (single quotes not allowed in it) in a new session.
    void start(const std::string& script, int columns = 80, int rows = 24)
    {
        m_started = true;
        // A server that is still going away after a stop refuses the new
        // session; try again until it stands.
        for (int attempt = 0; attempt < 40 && !hasSession(); ++attempt) {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            run("new-session -d -s main -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " \"sh -c '" +
                script + "'\"");
        }
    }

    bool hasSession() const
    {
        return std::system(("tmux -L " + m_socket + " -f /dev/null has-session -t main 2>/dev/null").c_str()) == 0;
    }

    // Ends the server and whatever runs in it.
    void stop()
    {
        if (m_started) {
            run("kill-server");
            for (int i = 0; i < 40 && hasSession(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_started = false;
    }

    std::string run(const std::string& arguments) const
    {
        return Output("tmux -L " + m_socket + " -f /dev/null " + arguments + " 2>/dev/null");
    }

    std::string pane() const { return run("capture-pane -p -t main"); }
    void sendKeys(const std::string& keys) const { run("send-keys -t main " + keys); }

    // Waits until the pane shows the text; false after a generous while.
    bool waitFor(const std::string& text) const
    {
        for (int i = 0; i < 200; ++i) {
            if (pane().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // A press and release of the left button on a cell (0-based), as the
    // terminal reports it in SGR form.
    void clickCell(int column, int row) const
    {
        const std::string at = std::to_string(column + 1) + ";" + std::to_string(row + 1);
        run("send-keys -t main -l \"$(printf '\\033[<0;" + at + "M')\"");
        run("send-keys -t main -l \"$(printf '\\033[<0;" + at + "m')\"");
    }

private:
    static std::string Output(const std::string& command)
    {
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
                out.append(buffer, n);
            ::pclose(pipe);
        }
        return out;
    }

    std::string m_socket;
    bool m_started = false;
};

} // namespace zavex_test
