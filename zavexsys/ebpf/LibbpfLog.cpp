#include "zavexsys/ebpf/LibbpfLog.h"

#include <bpf/libbpf.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace zavexsys::ebpf {
namespace {

// libbpf reports on the thread that called it: each thread keeps its own,
// so a load on one thread never takes or clears another's warnings.
thread_local std::string t_warnings;

int KeepWarnings(enum libbpf_print_level level, const char* format, va_list args)
{
    if (level != LIBBPF_WARN)
        return 0;
    char text[512];
    const int length = std::vsnprintf(text, sizeof text, format, args);
    t_warnings.append(text);
    return length;
}

} // namespace

void BeginLibbpfCapture()
{
    static std::once_flag installed;
    std::call_once(installed, [] { libbpf_set_print(KeepWarnings); });
    t_warnings.clear();
}

std::string TakeLibbpfWarnings() { return std::exchange(t_warnings, {}); }

} // namespace zavexsys::ebpf
