#pragma once
// The capture program loaded into the kernel with its maps: one ring of
// records per CPU and the watched-id stamps, both mapped into this process. Destroying it detaches and
// unloads everything; nothing of it outlives the object.
#include "zavexsys/ebpf/ZavexRecord.h"
#include "zavexsys/core/Engine.h"
#include "zavexsys/ebpf/FileTimeClock.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

struct zavex_capture;

namespace zavexsys::ebpf {

class LoadedCapture {
public:
    // Opens and loads the program; negative errno on failure (-EPERM when
    // this process may not load it).
    static int load(std::unique_ptr<LoadedCapture>& loaded);
    LoadedCapture() = default; // empty until load fills it
    ~LoadedCapture();
    LoadedCapture(const LoadedCapture&) = delete;
    LoadedCapture& operator=(const LoadedCapture&) = delete;

    int attach();
    void detach();

    // Replaces the watched set with `ids` at once. Not thread-safe against
    // itself; the engine serialises calls.
    void watchOnly(std::span<const std::uint16_t> ids);

    // Whether processes forked by watched ones can be watched from their
    // first call: the program that does it needs the kernel's type
    // information, and is not loaded where the kernel has none.
    bool canFollowChildren() const { return m_canFollowChildren; }
    void followChildren(bool follow);

    // Appends every record waiting in the ring, converted with `clock`, and
    // every exec notice to `notices`.
    void drain(const FileTimeClock& clock, std::vector<CapturedEvent>& out, std::vector<ExecNotice>& notices);
    // Records that found their ring full since the load, all CPUs, as of the
    // last drain.
    std::uint64_t lostTotal() const { return m_lost; }
    // The kernel's id of the loaded program (as `bpftool prog` lists it).
    std::uint32_t programId() const;

private:
    struct SkeletonDeleter {
        void operator()(zavex_capture* skeleton) const;
    };
    struct Mapping {
        void* address = nullptr;
        std::size_t length = 0;
        Mapping() = default;
        // Maps `bytes` of the map behind `fd`; negative errno on failure.
        int map(int fd, std::size_t bytes);
        Mapping(const Mapping&) = delete;
        Mapping& operator=(const Mapping&) = delete;
        ~Mapping();
    };

    // Declared in the order they are built; destroyed in reverse.
    std::unique_ptr<zavex_capture, SkeletonDeleter> m_skeleton;
    Mapping m_rings;
    std::size_t m_ringBytes = 0; // one CPU's
    Mapping m_watched;
    std::span<zavex_watch_stamps> m_stamps;
    int m_possibleCpus = 0;
    bool m_canFollowChildren = false;
    std::uint64_t m_lost = 0;
};

} // namespace zavexsys::ebpf
