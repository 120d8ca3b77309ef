// Reads the kernel's system call metadata (the pointer array between
// __start_syscalls_metadata and __stop_syscalls_metadata): each record names
// an entry and carries the number the kernel gave it at boot. Run once with
// BPF_PROG_TEST_RUN; never attached.
#include <linux/bpf.h>
#include <bpf/bpf_helpers.h>
#include <bpf/bpf_core_read.h>
#include "SyscallMetadata.h"

char LICENSE[] SEC("license") = "GPL";

// Only the fields read here; CO-RE finds their offsets in the kernel's BTF.
struct syscall_metadata {
    const char *name;
    int syscall_nr;
} __attribute__((preserve_access_index));

const volatile __u64 metadata_start = 0;
const volatile __u32 metadata_count = 0;

struct zavex_syscall_entry entries[ZAVEX_MAX_SYSCALL_METADATA];
__u32 entries_read = 0;

SEC("raw_tp")
int zavex_read_syscall_metadata(void *ctx)
{
    for (__u32 i = 0; i < ZAVEX_MAX_SYSCALL_METADATA && i < metadata_count; i++) {
        struct syscall_metadata *meta = 0;
        if (bpf_probe_read_kernel(&meta, sizeof(meta), (const void *)(metadata_start + i * sizeof(meta))) || !meta)
            break;
        struct zavex_syscall_entry *out = &entries[i];
        out->number = BPF_CORE_READ(meta, syscall_nr);
        const char *name = BPF_CORE_READ(meta, name);
        if (bpf_probe_read_kernel_str(out->name, sizeof(out->name), name) < 0)
            out->name[0] = 0;
        entries_read = i + 1;
    }
    return 0;
}
