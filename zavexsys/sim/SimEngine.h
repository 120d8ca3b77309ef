#pragma once
// The sim engine: replays a script (SimScript.h) for the applied process
// ids, with real current times, on a thread of its own.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "zavexsys/core/Engine.h"
#include "zavexsys/sim/SimScript.h"

namespace zavexsys::sim {

class SimEngine : public Engine {
public:
    // Without a script the engine reads zavex-sim.script beside the running
    // driver file, or takes the default.
    explicit SimEngine(std::optional<Script> script = std::nullopt) : m_script(std::move(script)) {}
    ~SimEngine() override;

    int start(EventSink& sink) override;
    void stop() override;
    std::vector<std::uint32_t> serviceTable() override;
    int applyProcessList(std::span<const std::uint16_t> processIds) override;

private:
    void run(EventSink& sink);
    // Runs one pass; false when it was cut short (stop or a new list).
    bool runPass(EventSink& sink, const std::vector<std::uint16_t>& processIds, std::uint64_t generation);

    std::optional<Script> m_script;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::uint16_t> m_processIds;
    std::uint64_t m_generation = 0;
    bool m_stopping = false;
    std::jthread m_thread;
};

// The current time as a UTC FILETIME.
std::uint64_t FileTimeNow();

} // namespace zavexsys::sim
