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

// Copies `bytes` at `address` with `program`; false when the run itself failed.
// `copied` tells whether the kernel copied them.
bool RunCopy(zavex_kernel_memory& skeleton, int program, std::uint64_t address, bool& copied)
{
    skeleton.bss->chunk_address = address;
    skeleton.bss->chunk_result = -1;
    LIBBPF_OPTS(bpf_test_run_opts, run);
    if (bpf_prog_test_run_opts(program, &run) != 0)
        return false;
    copied = skeleton.bss->chunk_result == 0;
    return true;
}

// The region as 64-bit words, read a span at a time (a few runs for the
// whole region); a span the kernel refuses is read again a chunk at a time,
// and chunks it refuses read as 0.
std::optional<std::vector<std::uint64_t>> ReadKernelWords(const Region& region)
{
    BeginLibbpfCapture();
    std::unique_ptr<zavex_kernel_memory, KernelMemoryDeleter> skeleton(zavex_kernel_memory__open_and_load());
    TakeLibbpfWarnings();
    if (!skeleton)
        return std::nullopt;
    const int spanProgram = bpf_program__fd(skeleton->progs.zavex_read_kernel_span);
    const int chunkProgram = bpf_program__fd(skeleton->progs.zavex_read_kernel_chunk);

    std::vector<std::uint64_t> words((region.end - region.start) / sizeof(std::uint64_t), 0);
    auto keep = [&](std::uint64_t address, std::uint64_t bytes) {
        const std::size_t first = (address - region.start) / sizeof(std::uint64_t);
        const std::size_t count = std::min<std::uint64_t>(bytes, region.end - address) / sizeof(std::uint64_t);
        std::memcpy(words.data() + first, skeleton->bss->chunk, count * sizeof(std::uint64_t));
    };
    for (std::uint64_t span = region.start; span < region.end; span += ZAVEX_KERNEL_SPAN_BYTES) {
        bool copied = false;
        if (!RunCopy(*skeleton, spanProgram, span, copied))
            return std::nullopt;
        if (copied) {
            keep(span, ZAVEX_KERNEL_SPAN_BYTES);
            continue;
        }
        const std::uint64_t spanEnd = std::min<std::uint64_t>(span + ZAVEX_KERNEL_SPAN_BYTES, region.end);
        for (std::uint64_t address = span; address < spanEnd; address += ZAVEX_KERNEL_CHUNK_BYTES) {
            if (!RunCopy(*skeleton, chunkProgram, address, copied))
                return std::nullopt;
            if (copied)
                keep(address, ZAVEX_KERNEL_CHUNK_BYTES);
        }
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
