// Copies one span, or one chunk, of kernel memory at `chunk_address` into `chunk`; run with
// BPF_PROG_TEST_RUN, never attached. The user side reads the kernel's
// read-only data with it to find the system call table the kernel really
// dispatches through.
#include <linux/bpf.h>
#include <bpf/bpf_helpers.h>
#include "KernelMemory.h"

char LICENSE[] SEC("license") = "GPL";

__u64 chunk_address = 0;
__s32 chunk_result = 0;
unsigned char chunk[ZAVEX_KERNEL_SPAN_BYTES];

SEC("raw_tp")
int zavex_read_kernel_span(void *ctx)
{
    chunk_result = bpf_probe_read_kernel(chunk, ZAVEX_KERNEL_SPAN_BYTES, (const void *)chunk_address);
    return 0;
}

SEC("raw_tp")
int zavex_read_kernel_chunk(void *ctx)
{
    chunk_result = bpf_probe_read_kernel(chunk, ZAVEX_KERNEL_CHUNK_BYTES, (const void *)chunk_address);
    return 0;
}
