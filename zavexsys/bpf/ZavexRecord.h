/* Layouts shared by the capture program and its user side. */
#ifndef ZAVEX_RECORD_H
#define ZAVEX_RECORD_H

#include <linux/types.h>

/* One record per system call of a watched process, 16 bytes. */
struct zavex_record {
    __u16 call_number;
    __u16 process_id;   /* thread group id, low 16 bits */
    __u32 reserved;
    __u64 monotonic_ns; /* bpf_ktime_get_ns(), CLOCK_MONOTONIC */
};

/* The watch map has one entry per 16-bit id of the wire. */
#define ZAVEX_WATCH_SLOTS 65536

/* An id is watched under generation g when stamp[g & 1] == g. Applying a new
 * list stamps only the slot the running generation does not read, then
 * flips the generation: the old set stays whole until the flip, and entries
 * of older lists never match again because generations only grow. */
struct zavex_watch_stamps {
    __u64 stamp[2]; /* 64 bits: generations never wrap */
};

/* One ring per CPU, so no CPU waits on another's reservation. Together they
 * hold at least ZAVEX_TOTAL_RING_BYTES, and each at least
 * ZAVEX_MIN_CPU_RING_BYTES (~43 k records: over 8 ms of the fastest loop one
 * CPU can run, against a drain every 5 ms). The size set here is the
 * template's; the user side sets the real one before loading. */
#define ZAVEX_TOTAL_RING_BYTES (16u << 20)
#define ZAVEX_MIN_CPU_RING_BYTES (1u << 20)
#define ZAVEX_CPU_RING_BYTES ZAVEX_MIN_CPU_RING_BYTES

#endif
