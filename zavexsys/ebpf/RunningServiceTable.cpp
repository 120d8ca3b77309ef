/*
 * Reads /proc/kallsyms once and builds the service table from that text, numbered by the kernel's
 * call table or, failing that, by the build's headers.
 */
#include "zavexsys/ebpf/RunningServiceTable.h"

#include "zavexsys/ebpf/KernelNumbering.h"
#include "zavexsys/ebpf/SyscallNumbering.h"

#include <fstream>
#include <sstream>
#include <string>

namespace zavexsys::ebpf {
namespace {

std::string ReadWholeFile(const char* path)
{
    std::ifstream file(path);
    std::ostringstream text;
    // Copied until the end of the stream, because files in /proc report a size of 0. A file that
    // cannot be opened gives an empty string.
    text << file.rdbuf();
    return std::move(text).str();
}

} // namespace

std::vector<std::uint32_t> ReadRunningServiceTable()
{
    const std::string kallsyms = ReadWholeFile("/proc/kallsyms");
    if (auto numbering = ReadKernelNumbering(kallsyms))
        return BuildServiceTable(*numbering, kallsyms);
    return BuildServiceTable(NumberingFromHeaderNames(BuildHeaderSyscallNames(), EntryFunctionPrefix()), kallsyms);
}

} // namespace zavexsys::ebpf
