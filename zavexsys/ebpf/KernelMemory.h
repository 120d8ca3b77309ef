/* The kernel memory reader's window: one span per run, or where the kernel
 * refuses a span (it runs into memory that is not mapped), one chunk. */
#ifndef ZAVEX_KERNEL_MEMORY_H
#define ZAVEX_KERNEL_MEMORY_H

#define ZAVEX_KERNEL_CHUNK_BYTES 16384
#define ZAVEX_KERNEL_SPAN_BYTES (16 * ZAVEX_KERNEL_CHUNK_BYTES)

#endif
