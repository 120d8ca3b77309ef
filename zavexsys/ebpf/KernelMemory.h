/* The kernel memory reader's window: one chunk per run. */
#ifndef ZAVEX_KERNEL_MEMORY_H
#define ZAVEX_KERNEL_MEMORY_H

#define ZAVEX_KERNEL_CHUNK_BYTES 16384

#endif
