/*
 * Reads the system call numbering out of the kernel's read-only data. The region's bounds come
 * from kallsyms, a BPF program copies it chunk by chunk into a vector of words, and
 * NumberingFromCallTable() gets those words together with the entry functions' addresses and the
 * first four calls as anchors. A missing bound or anchor, a failed load or run, or an empty
 * numbering gives nullopt, so that the caller can fall back.
 */
#include "zavexsys/ebpf/KernelNumbering.h"

#include "zavexsys/ebpf/KernelMemory.h"
#include "zavexsys/ebpf/LibbpfLog.h"
#include "zavexsys/ebpf/SyscallNumbering.h"

#include "zavex_kernel_memory.skel.h"

#include <bpf/bpf.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace zavexsys::ebpf {
namespace {

// The read-only data of a kernel is a few MiB; anything far larger means the
// bounds were misread.
constexpr std::uint64_t kMaxReadOnlyBytes = 64ull << 20;

struct KernelMemoryDeleter {
    void operator()(zavex_kernel_memory* skeleton) const { zavex_kernel_memory__destroy(skeleton); }
};

struct Region {
    std::uint64_t start;
    std::uint64_t end;
};

std::optional<Region> ReadOnlyDataRegion(std::string_view kallsyms)
{
    const auto start = FindKernelSymbol(kallsyms, "__start_rodata");
    if (!start)
        return std::nullopt;
    // The end symbols are tried in turn; one that is missing, not above the start or too far from
    // it is passed over for the next.
    for (const auto* endName : {"__end_rodata", "__start___ex_table", "__init_begin"}) {
        const auto end = FindKernelSymbol(kallsyms, endName);
        if (end && *end > *start && *end - *start <= kMaxReadOnlyBytes)
            return Region{*start, *end};
    }
    return std::nullopt;
}

// The region as 64-bit words; chunks the kernel refuses to copy read as 0.
std::optional<std::vector<std::uint64_t>> ReadKernelWords(const Region& region)
{
    BeginLibbpfCapture();
    std::unique_ptr<zavex_kernel_memory, KernelMemoryDeleter> skeleton(zavex_kernel_memory__open_and_load());
    // The warnings are thrown away: a failed load only means nullopt here.
    TakeLibbpfWarnings();
    if (!skeleton)
        return std::nullopt;
    const int program = bpf_program__fd(skeleton->progs.zavex_read_kernel_chunk);

    std::vector<std::uint64_t> words;
    words.reserve((region.end - region.start) / sizeof(std::uint64_t) + 1);
    for (std::uint64_t address = region.start; address < region.end; address += ZAVEX_KERNEL_CHUNK_BYTES) {
        skeleton->bss->chunk_address = address;
        // Preset to a failure, so that a 0 afterwards comes from this run's copy and not from the
        // chunk before.
        skeleton->bss->chunk_result = -1;
        LIBBPF_OPTS(bpf_test_run_opts, run);
        if (bpf_prog_test_run_opts(program, &run) != 0)
            return std::nullopt;
        // The last chunk may be shorter, and a tail of under 8 bytes is dropped: a region of 20000
        // bytes gives 2048 words, then 3616 / 8 = 452.
        const std::size_t count = std::min<std::uint64_t>(ZAVEX_KERNEL_CHUNK_BYTES, region.end - address) / 8;
        const std::size_t first = words.size();
        // A refused chunk still takes up its words, as zeros, so word i remains the one at
        // region.start + 8 * i.
        words.resize(first + count, 0);
        if (skeleton->bss->chunk_result == 0)
            std::memcpy(words.data() + first, skeleton->bss->chunk, count * sizeof(std::uint64_t));
    }
    return words;
}

// The functions of the first four calls, the table's signature.
std::vector<std::string> AnchorFunctions()
{
    std::vector<std::string> anchors;
    const auto headers = NumberingFromHeaderNames(BuildHeaderSyscallNames(), EntryFunctionPrefix());
    for (std::uint16_t number = 0; number < 4; ++number) {
        const auto entry =
            std::find_if(headers.begin(), headers.end(), [&](const SyscallEntry& e) { return e.number == number; });
        // It is all four or none: an empty list makes ReadKernelNumbering() give up before it
        // loads the reader.
        if (entry == headers.end())
            return {};
        anchors.push_back(entry->function);
    }
    return anchors;
}

} // namespace

std::optional<std::vector<SyscallEntry>> ReadKernelNumbering(std::string_view kallsyms)
{
    const auto region = ReadOnlyDataRegion(kallsyms);
    const auto anchors = AnchorFunctions();
    if (!region || anchors.empty())
        return std::nullopt;
    const auto words = ReadKernelWords(*region);
    if (!words)
        return std::nullopt;
    auto numbering = NumberingFromCallTable(*words, EntryFunctionsByAddress(kallsyms, EntryFunctionPrefix()), anchors,
                                            std::string(EntryFunctionPrefix()) + "sys_ni_syscall");
    if (numbering.empty())
        return std::nullopt;
    return numbering;
}

} // namespace zavexsys::ebpf
