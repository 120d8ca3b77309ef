/* Layouts shared by the capture program and its user side. */
#ifndef ZAVEX_RECORD_H
#define ZAVEX_RECORD_H

#include <linux/types.h>

/* One record per system call of a watched process, 16 bytes. */
struct zavex_record {
    __u16 call_number;
    __u16 process_id; /* thread group id, low 16 bits */
    __u32 reserved;
    __u64 monotonic_ns; /* bpf_ktime_get_ns(), CLOCK_MONOTONIC */
};

/* A watched process replaced its image (a successful exec), or a followed
 * child was forked (it runs its parent's program): a record with this call
 * number (no system call has it), the process id and the time, followed in
 * the same ring by one slot that holds the program's command name (16
 * bytes, NUL-padded). Both slots are published at once. */
#define ZAVEX_EXEC_NOTICE 0xFFFF
#define ZAVEX_COMMAND_NAME_BYTES 16

/* The watch map has one entry per 16-bit id of the wire. */
#define ZAVEX_WATCH_SLOTS 65536

/* An id is watched under generation g when stamp[g & 1] == g. Applying a new
 * list stamps only the slot the running generation does not read, then
 * flips the generation: the old set stays whole until the flip, and entries
 * of older lists never match again because generations only grow. */
struct zavex_watch_stamps {
    __u64 stamp[2]; /* 64 bits: generations never wrap */
};

/* One ring per CPU, an array the program indexes itself: no reservation,
 * no lock. Only the program writes `produced` and `lost`, only the reader
 * writes `consumed`; they sit on separate cache lines. A record is written
 * whole before `produced` passes it, and a slot is reused only once the
 * reader's `consumed` has passed it: a full ring counts the record as lost
 * instead. The records follow the header. Each ring holds a power of two of
 * records, together at least ZAVEX_TOTAL_RING_BYTES and each between the
 * minimum (65536 records: over 13 ms of the fastest loop one CPU can run,
 * against a drain every 5 ms) and the most one array entry may hold; the
 * user side sets the real count before loading. */
#define ZAVEX_TOTAL_RING_BYTES (16u << 20)
#define ZAVEX_MIN_RING_SLOTS (1u << 16)
#define ZAVEX_MAX_RING_SLOTS (1u << 17)
#define ZAVEX_CACHE_LINE 64

struct zavex_ring_header {
    __u64 produced; /* records written since load */
    __u64 lost;     /* records that found the ring full */
    __u8 producer_line[ZAVEX_CACHE_LINE - 16];
    __u64 consumed; /* records read since load */
    __u8 consumer_line[ZAVEX_CACHE_LINE - 8];
};

#define ZAVEX_RING_BYTES(slots) (sizeof(struct zavex_ring_header) + (slots) * sizeof(struct zavex_record))

#endif
