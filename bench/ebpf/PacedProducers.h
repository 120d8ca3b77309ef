#pragma once
// Child processes that make getppid calls at a set total rate, paced per
// millisecond, for the sustained-capture measurement.
#include <chrono>
#include <cstdint>
#include <vector>
#include <sys/types.h>

namespace zavexsys::bench {

class PacedProducers {
public:
    explicit PacedProducers(int count);
    ~PacedProducers();
    PacedProducers(const PacedProducers&) = delete;
    PacedProducers& operator=(const PacedProducers&) = delete;

    std::vector<std::uint16_t> ids() const;
    // Runs every child for `duration` at `callsPerSecond` in all; returns the
    // calls they made (fewer than asked when the CPUs cannot keep up).
    std::uint64_t run(double callsPerSecond, std::chrono::milliseconds duration);

private:
    struct Child {
        pid_t pid;
        int commands;
        int results;
    };
    std::vector<Child> m_children;
};

} // namespace zavexsys::bench
