// The capture program: one record per system call entry of a watched
// process, submitted without waking the reader (it drains on a timer).
#include <linux/bpf.h>
#include <bpf/bpf_helpers.h>
#include "ZavexRecord.h"

char LICENSE[] SEC("license") = "GPL";

struct cpu_ring {
    __uint(type, BPF_MAP_TYPE_RINGBUF);
    __uint(max_entries, ZAVEX_CPU_RING_BYTES);
};

// Entry i is the ring of CPU i; the user side sizes it to the possible CPUs
// and fills it before attaching.
struct {
    __uint(type, BPF_MAP_TYPE_ARRAY_OF_MAPS);
    __uint(max_entries, 1);
    __type(key, __u32);
    __array(values, struct cpu_ring);
} records SEC(".maps");

struct {
    __uint(type, BPF_MAP_TYPE_ARRAY);
    __uint(map_flags, BPF_F_MMAPABLE);
    __uint(max_entries, ZAVEX_WATCH_SLOTS);
    __type(key, __u32);
    __type(value, struct zavex_watch_stamps);
} watched SEC(".maps");

struct {
    __uint(type, BPF_MAP_TYPE_PERCPU_ARRAY);
    __uint(max_entries, 1);
    __type(key, __u32);
    __type(value, __u64);
} unreserved SEC(".maps");

// Starts at 1: every stamp is 0 before the first list is applied.
__u64 generation = 1;

SEC("raw_tp/sys_enter")
int zavex_sys_enter(unsigned long long *ctx)
{
    __u32 tgid = bpf_get_current_pid_tgid() >> 32;
    // The wire carries 16-bit ids: a process whose id does not fit is never
    // one the user selected, whatever its low bits say.
    if (tgid > 0xffff)
        return 0;
    __u32 key = tgid;
    __u64 current = *(volatile __u64 *)&generation;

    struct zavex_watch_stamps *stamps = bpf_map_lookup_elem(&watched, &key);
    if (!stamps || stamps->stamp[current & 1] != current)
        return 0;

    __u32 cpu = bpf_get_smp_processor_id();
    void *ring = bpf_map_lookup_elem(&records, &cpu);
    struct zavex_record *record = ring ? bpf_ringbuf_reserve(ring, sizeof(*record), 0) : 0;
    if (!record) {
        __u32 zero = 0;
        __u64 *lost = bpf_map_lookup_elem(&unreserved, &zero);
        if (lost)
            *lost += 1;
        return 0;
    }
    record->call_number = (__u16)ctx[1];
    record->process_id = (__u16)tgid;
    record->reserved = 0;
    record->monotonic_ns = bpf_ktime_get_ns();
    bpf_ringbuf_submit(record, BPF_RB_NO_WAKEUP);
    return 0;
}
