// The capture program: one record per system call entry of a watched
// process, written straight into its CPU's ring (the reader drains on a
// timer; nobody is woken).
#include <linux/bpf.h>
#include <bpf/bpf_helpers.h>
#include <bpf/bpf_core_read.h>
#include "ZavexRecord.h"

char LICENSE[] SEC("license") = "GPL";

// Entry i is the ring of CPU i: a header, then ring_slot_mask + 1 records.
// The user side sizes the array to the possible CPUs and each entry to its
// ring before loading, and maps it.
struct {
    __uint(type, BPF_MAP_TYPE_ARRAY);
    __uint(map_flags, BPF_F_MMAPABLE);
    __uint(max_entries, 1);
    __uint(key_size, sizeof(__u32));
    __uint(value_size, ZAVEX_RING_BYTES(ZAVEX_MAX_RING_SLOTS));
} rings SEC(".maps");

// Read-only once loaded, so the verifier knows it and bounds the slot index.
const volatile __u64 ring_slot_mask = ZAVEX_MAX_RING_SLOTS - 1;

struct {
    __uint(type, BPF_MAP_TYPE_ARRAY);
    __uint(map_flags, BPF_F_MMAPABLE);
    __uint(max_entries, ZAVEX_WATCH_SLOTS);
    __type(key, __u32);
    __type(value, struct zavex_watch_stamps);
} watched SEC(".maps");

// Starts at 1: every stamp is 0 before the first list is applied.
__u64 generation = 1;

// Set by the user side while a client follows children.
__u32 follow_children = 0;

// Only the field read here; the kernel's own layout is found through its
// type information when the program loads.
struct task_struct {
    int tgid;
} __attribute__((preserve_access_index));

static __always_inline int IsWatched(__u32 tgid, __u64 current)
{
    if (tgid > 0xffff)
        return 0;
    __u32 key = tgid;
    struct zavex_watch_stamps *stamps = bpf_map_lookup_elem(&watched, &key);
    return stamps && stamps->stamp[current & 1] == current;
}

// The record must be whole before the reader can see the new position. x86
// keeps stores in order, so only the compiler must not move them; elsewhere
// an exchange orders them.
static __always_inline void Publish(__u64 *produced, __u64 value)
{
#if defined(__TARGET_ARCH_x86)
    asm volatile("" ::: "memory");
    *(volatile __u64 *)produced = value;
#else
    __sync_lock_test_and_set(produced, value);
#endif
}

SEC("raw_tp/sys_enter")
int zavex_sys_enter(unsigned long long *ctx)
{
    __u32 tgid = bpf_get_current_pid_tgid() >> 32;
    __u64 current = *(volatile __u64 *)&generation;
    // The wire carries 16-bit ids: a process whose id does not fit is never
    // one the user selected, whatever its low bits say.
    if (!IsWatched(tgid, current))
        return 0;

    // The kernel never runs this program twice at once on one CPU, so the
    // ring's producer side needs no lock.
    __u32 cpu = bpf_get_smp_processor_id();
    struct zavex_ring_header *ring = bpf_map_lookup_elem(&rings, &cpu);
    if (!ring)
        return 0;
    __u64 produced = ring->produced;
    if (produced - *(volatile __u64 *)&ring->consumed > ring_slot_mask) {
        ring->lost += 1;
        return 0;
    }
    struct zavex_record *record =
        (struct zavex_record *)(ring + 1) + (produced & ring_slot_mask);
    record->call_number = (__u16)ctx[1];
    record->process_id = (__u16)tgid;
    record->reserved = 0;
    record->monotonic_ns = bpf_ktime_get_ns();
    Publish(&ring->produced, produced + 1);
    return 0;
}

// A notice that process_id runs, from now on, the program of the current
// task's command name: a record and the name in the next slot of the same
// ring, published together. A ring without two free slots drops it; it is
// not a call, so it is not counted as a lost one.
static __always_inline void WriteNameNotice(__u32 process_id)
{
    __u32 cpu = bpf_get_smp_processor_id();
    struct zavex_ring_header *ring = bpf_map_lookup_elem(&rings, &cpu);
    if (!ring)
        return;
    __u64 produced = ring->produced;
    if (produced + 1 - *(volatile __u64 *)&ring->consumed > ring_slot_mask)
        return;
    struct zavex_record *notice = (struct zavex_record *)(ring + 1) + (produced & ring_slot_mask);
    notice->call_number = ZAVEX_EXEC_NOTICE;
    notice->process_id = (__u16)process_id;
    notice->reserved = 0;
    notice->monotonic_ns = bpf_ktime_get_ns();
    struct zavex_record *name = (struct zavex_record *)(ring + 1) + ((produced + 1) & ring_slot_mask);
    bpf_get_current_comm(name, ZAVEX_COMMAND_NAME_BYTES);
    Publish(&ring->produced, produced + 2);
}

// A watched process forked or cloned: the new process is watched under the
// running generation before it can run (the tracepoint fires in the parent,
// before the child is woken), so none of its calls is missed. A new thread
// shares its process's id and is watched already.
SEC("raw_tp/sched_process_fork")
int zavex_sched_process_fork(unsigned long long *ctx)
{
    if (!*(volatile __u32 *)&follow_children)
        return 0;
    __u64 current = *(volatile __u64 *)&generation;
    __u32 parent = bpf_get_current_pid_tgid() >> 32;
    if (!IsWatched(parent, current))
        return 0;
    struct task_struct *child = (struct task_struct *)ctx[1];
    __u32 tgid = (__u32)BPF_CORE_READ(child, tgid);
    if (tgid == parent || tgid > 0xffff)
        return 0;
    __u32 key = tgid;
    struct zavex_watch_stamps *stamps = bpf_map_lookup_elem(&watched, &key);
    if (!stamps)
        return 0;
    stamps->stamp[current & 1] = current;
    // The child runs its parent's program until it execs: named so even
    // when it has ended before anyone could look.
    WriteNameNotice(tgid);
    return 0;
}

// A watched process replaced its image: the notice names its calls from
// now on after the new program, even when it has ended before anyone looks.
// The tracepoint fires only for an exec that succeeded.
SEC("raw_tp/sched_process_exec")
int zavex_sched_process_exec(unsigned long long *ctx)
{
    __u32 tgid = bpf_get_current_pid_tgid() >> 32;
    __u64 current = *(volatile __u64 *)&generation;
    if (IsWatched(tgid, current))
        WriteNameNotice(tgid);
    return 0;
}
