/*
 * Plays a script's steps into an event sink from a worker thread. The first start loads the script
 * if none was given; run then waits for a non-empty process list and hands a copy of it to
 * runPass. The mutex guards the list, its generation and the stop flag, and the condition variable
 * wakes both the idle wait and a scripted sleep. A pass gives up once its generation is no longer
 * the current one.
 */
#include "zavexsys/sim/SimEngine.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "zavexsys/core/DaemonLog.h"
#include "zavexsys/sim/SimServiceTable.h"

namespace zavexsys::sim {
namespace {

std::string DriverDirectory()
{
    char path[4096];
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink adds no terminating zero, so the string is built from the returned length.
    if (length <= 0)
        return {};
    std::string exe(path, static_cast<std::size_t>(length));
    return exe.substr(0, exe.rfind('/'));
}

// The script beside the driver file, else the default; nullopt (logged)
// when the file is there but not a sound script.
std::optional<Script> LoadScript()
{
    const std::string path = DriverDirectory() + "/" + kScriptFileName;
    std::string text;
    const ScriptFile file = ReadScriptFile(path, text);
    if (file == ScriptFile::Absent)
        text = DefaultScript();
    else if (file != ScriptFile::Read) {
        Log("%s: %s", path.c_str(), DescribeScriptFile(file).data());
        return std::nullopt;
    }
    ParseOutcome outcome = ParseScript(text);
    if (!outcome.ok) {
        Log("%s: %s", file == ScriptFile::Read ? path.c_str() : "built-in script", outcome.error.c_str());
        return std::nullopt;
    }
    if (file == ScriptFile::Read)
        Log("workload from %s", path.c_str());
    return std::move(outcome.script);
}

} // namespace

std::uint64_t FileTimeNow()
{
    // The 11644473600 seconds from 1601 to 1970 in 100 ns ticks; one second after 1970 adds
    // 10000000.
    constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return kUnixEpochAsFileTime + static_cast<std::uint64_t>(now.tv_sec) * 10000000ULL +
           static_cast<std::uint64_t>(now.tv_nsec) / 100;
}

SimEngine::~SimEngine() { stop(); }

int SimEngine::start(EventSink& sink)
{
    if (!m_script) {
        m_script = LoadScript();
        if (!m_script)
            return -EINVAL;
    }
    // The thread keeps a reference to the sink, so the sink must live until stop has joined. It
    // reads m_script without the lock, which is why loading comes first.
    m_thread = std::jthread([this, &sink] { run(sink); });
    return 0;
}

void SimEngine::stop()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so the change cannot fall between a waiter's test and its sleep,
        // where the wakeup would be lost.
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<std::uint32_t> SimEngine::serviceTable() { return SimServiceTable(); }

int SimEngine::applyProcessList(std::span<const std::uint16_t> processIds)
{
    {
        std::lock_guard lock(m_mutex);
        m_processIds.assign(processIds.begin(), processIds.end());
        // Counts up even for an identical list, so applying it again restarts the script, also one
        // that had ended.
        ++m_generation;
    }
    m_changed.notify_all();
    return 0;
}

void SimEngine::run(EventSink& sink)
{
    // No applied list has generation 0, so the first one is never taken for finished.
    std::uint64_t finishedGeneration = 0;
    for (;;) {
        std::vector<std::uint16_t> processIds;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(m_mutex);
            // Idle while nothing is watched or a one-pass script is done.
            m_changed.wait(lock,
                           [&] { return m_stopping || (!m_processIds.empty() && m_generation != finishedGeneration); });
            if (m_stopping)
                return;
            processIds = m_processIds;
            generation = m_generation;
        }
        // A pass cut short returns false and does not mark its generation as finished.
        if (runPass(sink, processIds, generation) && !m_script->repeats)
            finishedGeneration = generation;
    }
}

bool SimEngine::runPass(EventSink& sink, const std::vector<std::uint16_t>& processIds, std::uint64_t generation)
{
    // Call only with m_mutex held, as it reads both shared fields.
    auto current = [&] { return !m_stopping && m_generation == generation; };
    std::vector<CapturedEvent> batch;
    for (const Step& step : m_script->steps) {
        if (step.kind == Step::Kind::Sleep) {
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, std::chrono::milliseconds(step.milliseconds), [&] { return !current(); });
            if (!current())
                return false;
            continue;
        }
        batch.clear();
        // Grouped by id: two ids with count 3 give six events, the first id's three in front.
        for (std::uint16_t processId : processIds)
            for (std::uint32_t i = 0; i < step.count; ++i)
                batch.push_back({step.callNumber, processId, FileTimeNow()});
        // Pushed under the lock: once applyProcessList has returned, no
        // event of an earlier list can follow.
        std::lock_guard lock(m_mutex);
        if (!current())
            return false;
        sink.push(batch);
    }
    return true;
}

} // namespace zavexsys::sim
