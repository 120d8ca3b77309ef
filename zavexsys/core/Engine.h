#pragma once
// What the driver daemon needs of a capture engine. The daemon owns the
// device, the bounded event queue and the control codes; an engine only
// produces events for the applied process ids and knows the service table.
// Errors are negative errno values; -EPERM / -EACCES mean "not allowed to
// capture here" and make the service start fail with an access-denied code.
#include <cerrno>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zavexsys {

struct CapturedEvent {
    std::uint16_t callNumber;
    std::uint16_t processId; // thread group id, cut to the wire's 16 bits
    std::uint64_t fileTime;  // UTC, 100-ns units since 1601-01-01
};

// A watched process replaced its image at fileTime; its calls from then on
// are the new image's, whose command name (at most 15 characters) this is.
struct ExecNotice {
    std::uint16_t processId;
    std::uint64_t fileTime;
    std::string commandName;
};

// Where an engine delivers events; thread-safe, never blocks for long.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void push(std::span<const CapturedEvent> events) = 0;
    // Events the engine could not deliver (for example a full kernel ring).
    virtual void countLost(std::uint64_t events) = 0;
    // Delivered no later than the first call made after each exec.
    virtual void pushExecNotices(std::span<const ExecNotice> notices) { (void)notices; }
};

class Engine {
public:
    virtual ~Engine() = default;
    // Loads and attaches; events start flowing into the sink once a process
    // list is applied. Called once, before the device is registered.
    virtual int start(EventSink& sink) = 0;
    // Detaches and releases everything; no push after it returns.
    virtual void stop() = 0;
    // Entry i: low 32 bits of the address of the entry function of call i,
    // 0 where there is none. At most 511 entries.
    virtual std::vector<std::uint32_t> serviceTable() = 0;
    // Replaces the set of watched process ids at once; empty watches nothing.
    virtual int applyProcessList(std::span<const std::uint16_t> processIds) = 0;
    // While on, a process that a watched one forks or clones is watched from
    // its first call, until the next list is applied. -EOPNOTSUPP where the
    // engine can't. Switching it off returns once everything recorded so far
    // has reached the sink.
    virtual int followChildren(bool follow)
    {
        (void)follow;
        return -EOPNOTSUPP;
    }
};

// Each driver file hands its engine's maker to the daemon; the file chosen
// decides the engine.
using EngineFactory = std::unique_ptr<Engine> (*)();

} // namespace zavexsys
