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

// The engine's filter as it is (a stamp per id in an array map), and as a
// bitmap in a global array; nothing is selected in either, so these two
// measure what an unselected process pays.
struct {
    __uint(type, BPF_MAP_TYPE_ARRAY);
    __uint(max_entries, ZAVEX_WATCH_SLOTS);
    __type(key, __u32);
    __type(value, struct zavex_watch_stamps);
} stamps SEC(".maps");

__u64 generation = 1;
__u64 watch_bits[2][ZAVEX_WATCH_SLOTS / 64];

SEC("raw_tp/sys_enter")
int step_unselected_stamps(void *ctx)
{
    __u32 tgid = bpf_get_current_pid_tgid() >> 32;
    if (tgid > 0xffff)
        return 0;
    __u32 key = tgid;
    __u64 current = *(volatile __u64 *)&generation;
    struct zavex_watch_stamps *entry = bpf_map_lookup_elem(&stamps, &key);
    if (entry && entry->stamp[current & 1] == current)
        sink += 1;
    return 0;
}

SEC("raw_tp/sys_enter")
int step_unselected_bitmap(void *ctx)
{
    __u32 tgid = bpf_get_current_pid_tgid() >> 32;
    if (tgid > 0xffff)
        return 0;
    __u64 current = *(volatile __u64 *)&generation;
    if ((watch_bits[current & 1][(tgid & 0xffff) >> 6] >> (tgid & 63)) & 1)
        sink += 1;
    return 0;
}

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
int step_filter_boot_clock(void *ctx)
{
    if (Selected())
        sink += bpf_ktime_get_boot_ns();
    return 0;
}

SEC("raw_tp/sys_enter")
int step_filter_tai_clock(void *ctx)
{
    if (Selected())
        sink += bpf_ktime_get_tai_ns();
    return 0;
}

// The engine's ring write without the clock; the program hands the slot
// back itself, standing in for a reader that keeps up.
struct {
    __uint(type, BPF_MAP_TYPE_ARRAY);
    __uint(max_entries, 512);
    __uint(key_size, sizeof(__u32));
    __uint(value_size, ZAVEX_RING_BYTES(1024));
} step_rings SEC(".maps");

SEC("raw_tp/sys_enter")
int step_filter_array_ring(unsigned long long *ctx)
{
    if (!Selected())
        return 0;
    __u32 cpu = bpf_get_smp_processor_id();
    struct zavex_ring_header *ring = bpf_map_lookup_elem(&step_rings, &cpu);
    if (!ring)
        return 0;
    __u64 produced = ring->produced;
    if (produced - *(volatile __u64 *)&ring->consumed > 1023) {
        ring->lost += 1;
        return 0;
    }
    struct zavex_record *record = (struct zavex_record *)(ring + 1) + (produced & 1023);
    record->call_number = (__u16)ctx[1];
    record->process_id = 0;
    record->reserved = 0;
    record->monotonic_ns = 0;
    asm volatile("" ::: "memory");
    *(volatile __u64 *)&ring->produced = produced + 1;
    ring->consumed = produced + 1;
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
