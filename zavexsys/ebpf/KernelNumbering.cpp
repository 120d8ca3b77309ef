#include "zavexsys/ebpf/KernelNumbering.h"

#include "zavexsys/ebpf/LibbpfLog.h"
#include "zavexsys/ebpf/SyscallNumbering.h"

#include "zavexsys/bpf/SyscallMetadata.h"
#include "zavex_numbering.skel.h"

#include <bpf/bpf.h>

#include <cstring>
#include <memory>

namespace zavexsys::ebpf {
namespace {

struct NumberingDeleter {
    void operator()(zavex_numbering* skeleton) const { zavex_numbering__destroy(skeleton); }
};

} // namespace

std::optional<std::vector<SyscallEntry>> ReadKernelNumbering(std::string_view kallsyms)
{
    const auto start = FindKernelSymbol(kallsyms, "__start_syscalls_metadata");
    const auto stop = FindKernelSymbol(kallsyms, "__stop_syscalls_metadata");
    if (!start || !stop || *stop <= *start)
        return std::nullopt;

    BeginLibbpfCapture();
    std::unique_ptr<zavex_numbering, NumberingDeleter> skeleton(zavex_numbering__open());
    if (!skeleton)
        return std::nullopt;
    skeleton->rodata->metadata_start = *start;
    skeleton->rodata->metadata_count = static_cast<__u32>((*stop - *start) / sizeof(void*));
    if (zavex_numbering__load(skeleton.get()) != 0)
        return std::nullopt;

    LIBBPF_OPTS(bpf_test_run_opts, run);
    if (bpf_prog_test_run_opts(bpf_program__fd(skeleton->progs.zavex_read_syscall_metadata), &run) != 0)
        return std::nullopt;
    TakeLibbpfWarnings();

    const auto& bss = *skeleton->bss;
    std::vector<KernelSyscallName> names;
    for (__u32 i = 0; i < bss.entries_read && i < ZAVEX_MAX_SYSCALL_METADATA; ++i) {
        const auto& entry = bss.entries[i];
        names.push_back({static_cast<int>(entry.number), std::string_view(entry.name, strnlen(entry.name, sizeof entry.name))});
    }
    auto numbering = NumberingFromKernelNames(names, EntryFunctionPrefix());
    if (numbering.empty())
        return std::nullopt;
    return numbering;
}

} // namespace zavexsys::ebpf
