// The capture program taken apart: each program below does one more step of
// a traced call (or one alternative of a step), so the bench can tell where
// the cost above the floor goes. Only the bench's own process is selected.
#include <linux/bpf.h>
#include <bpf/bpf_helpers.h>
#include "ZavexRecord.h"

char LICENSE[] SEC("license") = "GPL";

__u32 selected_tgid = 0;
__u64 sink = 0; // keeps the steps from being optimised away

struct step_ring {
    __uint(type, BPF_MAP_TYPE_RINGBUF);
    __uint(max_entries, 1 << 24);
} step_ring SEC(".maps");

static __always_inline int Selected(void)
{
    return (__u32)(bpf_get_current_pid_tgid() >> 32) == selected_tgid;
}

SEC("raw_tp/sys_enter")
int step_filter(void *ctx)
{
    if (Selected())
        sink += 1;
    return 0;
}

SEC("raw_tp/sys_enter")
int step_filter_ktime(void *ctx)
{
    if (Selected())
        sink += bpf_ktime_get_ns();
    return 0;
}

SEC("raw_tp/sys_enter")
int step_filter_jiffies(void *ctx)
{
    if (Selected())
        sink += bpf_jiffies64();
    return 0;
}

SEC("raw_tp/sys_enter")
int step_filter_reserve(unsigned long long *ctx)
{
    if (!Selected())
        return 0;
    struct zavex_record *record = bpf_ringbuf_reserve(&step_ring, sizeof(*record), 0);
    if (!record)
        return 0;
    record->call_number = (__u16)ctx[1];
    record->process_id = 0;
    record->reserved = 0;
    record->monotonic_ns = 0;
    bpf_ringbuf_discard(record, BPF_RB_NO_WAKEUP);
    return 0;
}
