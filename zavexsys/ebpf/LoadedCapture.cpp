#include "zavexsys/ebpf/LoadedCapture.h"

#include "zavexsys/ebpf/RingSizing.h"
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

int NegativeErrno(int result)
{
    if (result < 0)
        return result;
    return errno ? -errno : -EINVAL;
}

// A refused load may surface as EPERM or EACCES depending on which step the
// kernel refused; both mean "not allowed here".
int AsPermissionError(int error)
{
    return error == -EACCES ? -EPERM : error;
}

} // namespace

void LoadedCapture::SkeletonDeleter::operator()(zavex_capture* skeleton) const
{
    zavex_capture__destroy(skeleton);
}

LoadedCapture::MapFd::~MapFd()
{
    if (fd >= 0)
        close(fd);
}

LoadedCapture::Mapping::~Mapping()
{
    if (address)
        munmap(address, length);
}

int LoadedCapture::Load(std::unique_ptr<LoadedCapture>& loaded)
{
    auto capture = std::make_unique<LoadedCapture>();
    capture->m_possibleCpus = libbpf_num_possible_cpus();
    if (capture->m_possibleCpus <= 0)
        return capture->m_possibleCpus < 0 ? capture->m_possibleCpus : -EINVAL;

    errno = 0;
    capture->m_skeleton.reset(zavex_capture__open());
    if (!capture->m_skeleton)
        return NegativeErrno(-errno);
    auto& maps = capture->m_skeleton->maps;
    if (const int error = bpf_map__set_max_entries(maps.records, static_cast<__u32>(capture->m_possibleCpus)))
        return NegativeErrno(error);
    // The rings exist before the program loads: the first stands in as the
    // array's template, whose size every ring put in must match.
    if (const int error = capture->createRings())
        return AsPermissionError(error);
    if (const int error = bpf_map__set_inner_map_fd(maps.records, capture->m_cpuRings.front().fd))
        return NegativeErrno(error);
    if (const int error = zavex_capture__load(capture->m_skeleton.get()); error)
        return AsPermissionError(NegativeErrno(error));
    if (const int error = capture->fillRings())
        return error;

    const std::size_t stampBytes = sizeof(zavex_watch_stamps) * ZAVEX_WATCH_SLOTS;
    void* stamps = mmap(nullptr, stampBytes, PROT_READ | PROT_WRITE, MAP_SHARED, bpf_map__fd(maps.watched), 0);
    if (stamps == MAP_FAILED)
        return -errno;
    capture->m_watched.address = stamps;
    capture->m_watched.length = stampBytes;
    capture->m_stamps = {static_cast<zavex_watch_stamps*>(stamps), ZAVEX_WATCH_SLOTS};

    loaded = std::move(capture);
    return 0;
}

int LoadedCapture::createRings()
{
    for (int cpu = 0; cpu < m_possibleCpus; ++cpu) {
        const int fd = bpf_map_create(BPF_MAP_TYPE_RINGBUF, "zavex_cpu_ring", 0, 0, CpuRingBytes(m_possibleCpus), nullptr);
        if (fd < 0)
            return NegativeErrno(fd);
        m_cpuRings.emplace_back(fd);
    }
    return 0;
}

int LoadedCapture::fillRings()
{
    const int outer = bpf_map__fd(m_skeleton->maps.records);
    for (std::size_t cpu = 0; cpu < m_cpuRings.size(); ++cpu) {
        const int fd = m_cpuRings[cpu].fd;
        const __u32 key = static_cast<__u32>(cpu);
        if (bpf_map_update_elem(outer, &key, &fd, BPF_ANY) != 0)
            return NegativeErrno(-errno);
        std::unique_ptr<CpuRing> reader;
        if (const int error = CpuRing::Map(fd, CpuRingBytes(m_possibleCpus), reader))
            return error;
        m_readers.push_back(std::move(reader));
    }
    return 0;
}

LoadedCapture::~LoadedCapture()
{
    detach();
}

int LoadedCapture::attach()
{
    return AsPermissionError(zavex_capture__attach(m_skeleton.get()));
}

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
    const std::uint64_t next = StageWatchGeneration(m_stamps, current, ids);
    // Release: the kernel must see the stamps no later than the generation
    // that makes them count.
    std::atomic_ref<__u64>(generation).store(next, std::memory_order_release);
}

void LoadedCapture::drain(const FileTimeClock& clock, std::vector<CapturedEvent>& out)
{
    for (const auto& reader : m_readers) {
        reader->drain([&](std::span<const std::uint8_t> bytes) {
            if (bytes.size() < sizeof(zavex_record))
                return;
            zavex_record record;
            std::memcpy(&record, bytes.data(), sizeof record);
            out.push_back({record.call_number, record.process_id, clock.fileTimeOf(record.monotonic_ns)});
        });
    }
}

std::uint64_t LoadedCapture::unreservedTotal() const
{
    std::vector<__u64> perCpu(static_cast<std::size_t>(m_possibleCpus), 0);
    const __u32 key = 0;
    if (bpf_map__lookup_elem(m_skeleton->maps.unreserved, &key, sizeof key, perCpu.data(),
                             perCpu.size() * sizeof(__u64), 0) != 0)
        return 0;
    std::uint64_t total = 0;
    for (const auto count : perCpu)
        total += count;
    return total;
}

std::uint32_t LoadedCapture::programId() const
{
    bpf_prog_info info{};
    __u32 length = sizeof info;
    if (bpf_obj_get_info_by_fd(bpf_program__fd(m_skeleton->progs.zavex_sys_enter), &info, &length) != 0)
        return 0;
    return info.id;
}

} // namespace zavexsys::ebpf
