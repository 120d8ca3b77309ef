// The floor: a sys_enter program that does nothing, so what remains is the
// tracepoint's own cost on every system call.
#include <linux/bpf.h>
#include <bpf/bpf_helpers.h>

char LICENSE[] SEC("license") = "GPL";

SEC("raw_tp/sys_enter")
int zavex_noop_sys_enter(void *ctx)
{
    return 0;
}
