/*
 * Finds the effective capability mask in the status text, parses it as hexadecimal and tests one
 * bit.
 */
#include "platform/advapi32/TokenPrivileges.h"

#include <charconv>
#include <cstdint>

namespace zx::advapi32 {
namespace {
constexpr unsigned kCapSysPtrace = 19;
} // namespace

bool MayReadOtherUsersProcesses(std::string_view statusText)
{
    constexpr std::string_view kField = "CapEff:";
    std::size_t at = 0;
    while (at < statusText.size()) {
        std::size_t end = statusText.find('\n', at);
        std::string_view line =
            statusText.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? statusText.size() : end + 1;
        if (!line.starts_with(kField))
            continue;
        line.remove_prefix(kField.size());
        // With nothing but blanks left, the search gives npos; std::min then empties the line and
        // parsing fails below.
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        std::uint64_t capabilities = 0;
        auto [stop, error] = std::from_chars(line.data(), line.data() + line.size(), capabilities, 16);
        if (error != std::errc{} || stop == line.data())
            return false;
        // A mask of 0000000000080000 has just bit 19 set, so it yields true.
        return (capabilities >> kCapSysPtrace) & 1;
    }
    return false;
}

} // namespace zx::advapi32
