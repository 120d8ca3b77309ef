#pragma once
// The capture program loaded into the kernel with its maps: one ring of
// records per CPU, the watched-id stamps (mapped into this process) and the per-CPU
// count of records the program could not reserve. Destroying it detaches and
// unloads everything; nothing of it outlives the object.
#include "zavexsys/bpf/ZavexRecord.h"
#include "zavexsys/core/Engine.h"
#include "zavexsys/ebpf/CpuRing.h"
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
    static int Load(std::unique_ptr<LoadedCapture>& loaded);
    LoadedCapture() = default; // empty until Load fills it
    ~LoadedCapture();
    LoadedCapture(const LoadedCapture&) = delete;
    LoadedCapture& operator=(const LoadedCapture&) = delete;

    int attach();
    void detach();

    // Replaces the watched set with `ids` at once. Not thread-safe against
    // itself; the engine serialises calls.
    void watchOnly(std::span<const std::uint16_t> ids);

    // Appends every record waiting in the ring, converted with `clock`.
    void drain(const FileTimeClock& clock, std::vector<CapturedEvent>& out);
    // Records the program could not reserve since it was loaded, all CPUs.
    std::uint64_t unreservedTotal() const;
    // The kernel's id of the loaded program (as `bpftool prog` lists it).
    std::uint32_t programId() const;

private:
    struct SkeletonDeleter { void operator()(zavex_capture* skeleton) const; };
    struct MapFd {
        int fd = -1;
        explicit MapFd(int descriptor) : fd(descriptor) {}
        MapFd(MapFd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
        MapFd(const MapFd&) = delete;
        MapFd& operator=(const MapFd&) = delete;
        ~MapFd();
    };
    struct Mapping {
        void* address = nullptr;
        std::size_t length = 0;
        Mapping() = default;
        Mapping(const Mapping&) = delete;
        Mapping& operator=(const Mapping&) = delete;
        ~Mapping();
    };

    int createRings();
    int fillRings();

    // Declared in the order they are built; destroyed in reverse.
    std::unique_ptr<zavex_capture, SkeletonDeleter> m_skeleton;
    std::vector<MapFd> m_cpuRings;
    std::vector<std::unique_ptr<CpuRing>> m_readers;
    Mapping m_watched;
    std::span<zavex_watch_stamps> m_stamps;
    int m_possibleCpus = 0;
};

} // namespace zavexsys::ebpf
