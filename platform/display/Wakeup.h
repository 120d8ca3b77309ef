#pragma once
// Wakes a thread that sleeps in poll(): any thread signals, the sleeper
// clears after waking. Signals before the clear count once.
namespace zx::display {

class Wakeup {
public:
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void signal();
    void clear();

private:
    int m_fd;
};

} // namespace zx::display
