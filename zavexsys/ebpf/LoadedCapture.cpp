/*
 * Loads the capture program and shares memory with it: the rings of records, the stamps that say
 * which ids are watched, and single variables in its data sections. load() sizes the rings for
 * this machine before the kernel sees them, then maps both arrays; attach() and detach() can
 * alternate on the same load. Changing the watched set and draining are plain memory accesses,
 * with atomic stores to publish changes to the kernel side.
 */
#include "zavexsys/ebpf/LoadedCapture.h"

#include "zavexsys/ebpf/BpfErrors.h"
#include "zavexsys/ebpf/CpuRings.h"
#include "zavexsys/ebpf/WatchGenerations.h"

#include "zavex_capture.skel.h"

#include <bpf/bpf.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace zavexsys::ebpf {
namespace {

// Where the running kernel describes its own types.
constexpr const char* kKernelTypeInformation = "/sys/kernel/btf/vmlinux";

} // namespace

void LoadedCapture::SkeletonDeleter::operator()(zavex_capture* skeleton) const { zavex_capture__destroy(skeleton); }

int LoadedCapture::Mapping::map(int fd, std::size_t bytes)
{
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        return -errno;
    address = mapped;
    length = bytes;
    return 0;
}

LoadedCapture::Mapping::~Mapping()
{
    if (address)
        munmap(address, length);
}

int LoadedCapture::load(std::unique_ptr<LoadedCapture>& loaded)
{
    auto capture = std::make_unique<LoadedCapture>();
    capture->m_possibleCpus = libbpf_num_possible_cpus();
    // A count of 0 becomes -EINVAL, because returning 0 would read as success.
    if (capture->m_possibleCpus <= 0)
        return capture->m_possibleCpus < 0 ? capture->m_possibleCpus : -EINVAL;

    // A null skeleton leaves its reason in errno; clearing it first keeps an older error from
    // being taken for that reason.
    errno = 0;
    capture->m_skeleton.reset(zavex_capture__open());
    if (!capture->m_skeleton)
        return NegativeErrno(-errno);
    auto& maps = capture->m_skeleton->maps;
    const std::uint32_t slots = CpuRingSlots(capture->m_possibleCpus);
    capture->m_ringBytes = CpuRingBytes(slots);
    // Read-only data and map sizes are fixed once the program is loaded, so they are set before
    // that. The mask works because slots is a power of two: with 1024 slots it is 1023, and
    // position 1025 lands in slot 1.
    capture->m_skeleton->rodata->ring_slot_mask = slots - 1;
    if (const int error = bpf_map__set_max_entries(maps.rings, static_cast<__u32>(capture->m_possibleCpus)))
        return NegativeErrno(error);
    if (const int error = bpf_map__set_value_size(maps.rings, static_cast<__u32>(capture->m_ringBytes)))
        return NegativeErrno(error);
    capture->m_canFollowChildren = ::access(kKernelTypeInformation, R_OK) == 0;
    // One program that fails to load fails the whole object, so this one is left out where it
    // cannot load.
    if (!capture->m_canFollowChildren)
        bpf_program__set_autoload(capture->m_skeleton->progs.zavex_sched_process_fork, false);
    if (const int error = zavex_capture__load(capture->m_skeleton.get()); error)
        return AsPermissionError(NegativeErrno(error));

    if (const int error = capture->m_rings.map(
            bpf_map__fd(maps.rings), capture->m_ringBytes * static_cast<std::size_t>(capture->m_possibleCpus)))
        return error;
    const std::size_t stampBytes = sizeof(zavex_watch_stamps) * ZAVEX_WATCH_SLOTS;
    if (const int error = capture->m_watched.map(bpf_map__fd(maps.watched), stampBytes))
        return error;
    capture->m_stamps = {static_cast<zavex_watch_stamps*>(capture->m_watched.address), ZAVEX_WATCH_SLOTS};

    // An earlier return frees what was built so far and leaves the caller's pointer untouched.
    loaded = std::move(capture);
    return 0;
}

LoadedCapture::~LoadedCapture() { detach(); }

int LoadedCapture::attach() { return AsPermissionError(zavex_capture__attach(m_skeleton.get())); }

void LoadedCapture::detach()
{
    if (m_skeleton)
        zavex_capture__detach(m_skeleton.get());
}

void LoadedCapture::watchOnly(std::span<const std::uint16_t> ids)
{
    // The generation lives in the program's mapped data section.
    auto& generation = m_skeleton->data->generation;
    const std::uint64_t current = std::atomic_ref<__u64>(generation).load(std::memory_order_relaxed);
    // The new set is prepared under a generation not yet in force, so the single store below
    // switches all ids together.
    const std::uint64_t next = StageWatchGeneration(m_stamps, current, ids);
    // Release: the kernel must see the stamps no later than the generation
    // that makes them count.
    std::atomic_ref<__u64>(generation).store(next, std::memory_order_release);
}

void LoadedCapture::followChildren(bool follow)
{
    std::atomic_ref<__u32>(m_skeleton->bss->follow_children).store(follow ? 1 : 0, std::memory_order_release);
}

void LoadedCapture::drain(const FileTimeClock& clock, std::vector<CapturedEvent>& out, std::vector<ExecNotice>& notices)
{
    const std::span area(static_cast<std::byte*>(m_rings.address), m_rings.length);
    // A notice's name is the slot after it, in the same ring and drain: the
    // program publishes both at once.
    bool nameFollows = false;
    // Each ring is drained whole before the next, so a notice and its name arrive in consecutive
    // calls. The result is a total since the load, so it replaces m_lost.
    m_lost = DrainCpuRings(area, m_ringBytes, [&](const zavex_record& record) {
        // Tested before call_number, since a name slot holds text whose bytes could look like any
        // call number.
        if (nameFollows) {
            // The extra zero byte ends a name that fills all ZAVEX_COMMAND_NAME_BYTES.
            char name[ZAVEX_COMMAND_NAME_BYTES + 1] = {};
            std::memcpy(name, &record, ZAVEX_COMMAND_NAME_BYTES);
            notices.back().commandName = name;
            nameFollows = false;
        } else if (record.call_number == ZAVEX_EXEC_NOTICE) {
            notices.push_back({record.process_id, clock.fileTimeOf(record.monotonic_ns), {}});
            nameFollows = true;
        } else {
            out.push_back({record.call_number, record.process_id, clock.fileTimeOf(record.monotonic_ns)});
        }
    });
}

std::uint32_t LoadedCapture::programId() const
{
    bpf_prog_info info{};
    __u32 length = sizeof info;
    // A failed query gives 0, the same answer the engine gives when it has no capture.
    if (bpf_obj_get_info_by_fd(bpf_program__fd(m_skeleton->progs.zavex_sys_enter), &info, &length) != 0)
        return 0;
    return info.id;
}

} // namespace zavexsys::ebpf
