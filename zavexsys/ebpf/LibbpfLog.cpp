/*
 * Collects libbpf's warnings in one process-wide string. BeginLibbpfCapture() empties it,
 * KeepWarnings() appends to it as libbpf prints, and TakeLibbpfWarnings() hands it over and leaves
 * it empty, each under g_warningsMutex.
 */
#include "zavexsys/ebpf/LibbpfLog.h"

#include <bpf/libbpf.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace zavexsys::ebpf {
namespace {

std::mutex g_warningsMutex;
std::string g_warnings;

int KeepWarnings(enum libbpf_print_level level, const char* format, va_list args)
{
    if (level != LIBBPF_WARN)
        return 0;
    char text[512];
    // A message of more than 511 characters is cut to fit the buffer, while the returned length is
    // that of the full message.
    const int length = std::vsnprintf(text, sizeof text, format, args);
    std::lock_guard lock(g_warningsMutex);
    g_warnings.append(text);
    return length;
}

} // namespace

void BeginLibbpfCapture()
{
    static std::once_flag installed;
    std::call_once(installed, [] { libbpf_set_print(KeepWarnings); });
    std::lock_guard lock(g_warningsMutex);
    g_warnings.clear();
}

std::string TakeLibbpfWarnings()
{
    std::lock_guard lock(g_warningsMutex);
    return std::exchange(g_warnings, {});
}

} // namespace zavexsys::ebpf
