#include "zavexsys/ebpf/SyscallNumbering.h"

#include <array>
#include <utility>

namespace zavexsys::ebpf {
namespace {

constexpr HeaderSyscallName kBuildHeaderNames[] = {
#include "HeaderSyscallNames.inc"
};

// __NR_ names whose entry function is defined under another name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kHeaderAliases{{
    {"umount2", "umount"},
    {"stat", "newstat"},
    {"fstat", "newfstat"},
    {"lstat", "newlstat"},
    {"uname", "newuname"},
}};

bool FitsCallNumber(int number)
{
    return number >= 0 && number <= 0xFFFF;
}

} // namespace

std::string_view EntryFunctionPrefix()
{
#if defined(__x86_64__)
    return "__x64_";
#elif defined(__aarch64__)
    return "__arm64_";
#else
    return "";
#endif
}

std::vector<SyscallEntry> NumberingFromKernelNames(std::span<const KernelSyscallName> names, std::string_view prefix)
{
    std::vector<SyscallEntry> numbering;
    for (const auto& name : names) {
        if (FitsCallNumber(name.number) && !name.name.empty())
            numbering.push_back({static_cast<std::uint16_t>(name.number), std::string(prefix) + std::string(name.name)});
    }
    return numbering;
}

std::vector<SyscallEntry> NumberingFromHeaderNames(std::span<const HeaderSyscallName> names, std::string_view prefix)
{
    std::vector<SyscallEntry> numbering;
    for (const auto& header : names) {
        if (!FitsCallNumber(header.number) || header.name.empty())
            continue;
        std::string_view function = header.name;
        for (const auto& [headerName, functionName] : kHeaderAliases) {
            if (headerName == header.name)
                function = functionName;
        }
        numbering.push_back({static_cast<std::uint16_t>(header.number),
                             std::string(prefix) + "sys_" + std::string(function)});
    }
    return numbering;
}

std::span<const HeaderSyscallName> BuildHeaderSyscallNames()
{
    return kBuildHeaderNames;
}

} // namespace zavexsys::ebpf
