/* What the numbering reader hands back: the running kernel's own pairing of
 * system call numbers and entry names. */
#ifndef ZAVEX_SYSCALL_METADATA_H
#define ZAVEX_SYSCALL_METADATA_H

#include <linux/types.h>

#define ZAVEX_MAX_SYSCALL_METADATA 1024
#define ZAVEX_SYSCALL_NAME_BYTES 60

struct zavex_syscall_entry {
    __s32 number; /* -1: the kernel gave this entry no number */
    char name[ZAVEX_SYSCALL_NAME_BYTES]; /* "sys_openat" */
};

#endif
