/*
 * Builds lists of call number and entry function name in two independent ways. One indexes a
 * kallsyms text by address, finds the anchors' addresses in a row among the kernel words and
 * counts entries on from there, so words and symbols must come from the same running kernel. The
 * other takes names compiled in from headers, swaps in aliases and adds the prefix. Nothing is
 * kept between calls.
 */
#include "zavexsys/ebpf/SyscallNumbering.h"

#include "zavexsys/ebpf/KernelSymbols.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

namespace zavexsys::ebpf {
namespace {

constexpr HeaderSyscallName kBuildHeaderNames[] = {
#include "HeaderSyscallNames.inc"
};

// __NR_ names whose entry function is defined under another name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kHeaderAliases{{
    {"umount2", "umount"},
    {"sendfile", "sendfile64"},
    {"stat", "newstat"},
    {"fstat", "newfstat"},
    {"lstat", "newlstat"},
    {"uname", "newuname"},
}};

// Outside this range the cast to 16 bits would change the number: 65536 would become call 0.
bool FitsCallNumber(int number) { return number >= 0 && number <= 0xFFFF; }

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

std::unordered_map<std::uint64_t, std::string> EntryFunctionsByAddress(std::string_view kallsyms,
                                                                       std::string_view prefix)
{
    const std::string entryPrefix = std::string(prefix) + "sys_";
    std::unordered_map<std::uint64_t, std::string> functions;
    ForEachKernelSymbol(kallsyms, [&](const KernelSymbol& symbol) {
        // Hidden addresses are listed as 0; letting them in would make zero words look like entry
        // functions. When two names share an address, the first one listed stays.
        if (IsTextSymbol(symbol.type) && symbol.address != 0 && symbol.name.starts_with(entryPrefix))
            functions.emplace(symbol.address, std::string(symbol.name));
        return true;
    });
    return functions;
}

std::vector<SyscallEntry> NumberingFromCallTable(std::span<const std::uint64_t> words,
                                                 const std::unordered_map<std::uint64_t, std::string>& entryFunctions,
                                                 std::span<const std::string> anchors, std::string_view unimplemented)
{
    std::vector<std::uint64_t> anchorAddresses;
    for (const auto& anchor : anchors) {
        const auto found = std::find_if(entryFunctions.begin(), entryFunctions.end(),
                                        [&](const auto& function) { return function.second == anchor; });
        // A single missing anchor gives up, since a shorter pattern could match in the wrong
        // place.
        if (found == entryFunctions.end())
            return {};
        anchorAddresses.push_back(found->first);
    }
    // std::search finds an empty pattern at the very start, which would make the first word call
    // 0.
    if (anchorAddresses.empty())
        return {};
    const auto table = std::search(words.begin(), words.end(), anchorAddresses.begin(), anchorAddresses.end());
    if (table == words.end())
        return {};

    std::vector<SyscallEntry> numbering;
    std::unordered_set<std::string_view> seen;
    // The distance from the table's start is the call number, so the bound keeps the cast below
    // exact.
    for (auto word = table; word != words.end() && word - table <= 0xFFFF; ++word) {
        const auto function = entryFunctions.find(*word);
        if (function == entryFunctions.end())
            break;
        // Tested before the repeat check because this entry may occur many times. Skipping still
        // uses up its number: if word 2 is unimplemented, the next is call 3.
        if (function->second == unimplemented)
            continue;
        // The set holds views of the map's strings, not copies.
        if (!seen.insert(function->second).second)
            break;
        numbering.push_back({static_cast<std::uint16_t>(word - table), function->second});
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
        // With prefix "__x64_", "umount2" becomes "__x64_sys_umount"; a name without an alias is
        // kept.
        for (const auto& [headerName, functionName] : kHeaderAliases) {
            if (headerName == header.name)
                function = functionName;
        }
        numbering.push_back(
            {static_cast<std::uint16_t>(header.number), std::string(prefix) + "sys_" + std::string(function)});
    }
    return numbering;
}

std::span<const HeaderSyscallName> BuildHeaderSyscallNames() { return kBuildHeaderNames; }

} // namespace zavexsys::ebpf
