/*
 * Turns the text of a process's memory map into a list of image files with their sizes.
 * ModuleFilesOf cuts the text into lines, ParseMapping splits each into fields, and mappings of
 * one path are merged into a Spread that grows to cover them all. The main executable is collected
 * apart, so that it can come first wherever it is mapped.
 */
#include "platform/kernel32/ProcMaps.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <unordered_map>

namespace zx::kernel32 {
namespace {

struct Mapping {
    std::uint64_t start;
    std::uint64_t end;
    bool executable;
    std::string_view path;
};

// Returns the next space-separated field and moves line past it; an exhausted line gives an empty
// field, so a short line shows up as an empty inode in ParseMapping.
std::string_view NextField(std::string_view& line)
{
    auto begin = line.find_first_not_of(' ');
    if (begin == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(begin);
    auto end = std::min(line.find(' '), line.size());
    std::string_view field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

std::optional<std::uint64_t> ParseHex(std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Requires the whole text to be hex digits: from_chars stops at the first other character and
    // still reports success, so "7fz" has to be caught by the end pointer.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// "start-end perms offset dev inode [path]"
std::optional<Mapping> ParseMapping(std::string_view line)
{
    std::string_view range = NextField(line);
    std::string_view perms = NextField(line);
    NextField(line); // offset
    NextField(line); // device
    std::string_view inode = NextField(line);
    auto dash = range.find('-');
    if (inode.empty() || perms.size() < 3 || dash == std::string_view::npos)
        return std::nullopt;
    auto start = ParseHex(range.substr(0, dash));
    auto end = ParseHex(range.substr(dash + 1));
    if (!start || !end || *end < *start)
        return std::nullopt;
    // What remains is taken whole, as a path may contain spaces.
    auto pathStart = line.find_first_not_of(' ');
    std::string_view path = pathStart == std::string_view::npos ? std::string_view{} : line.substr(pathStart);
    // The permissions read like "r-xp", so index 2 is the execute flag.
    return Mapping{*start, *end, perms[2] == 'x', WithoutDeletedMark(path)};
}

struct Spread {
    std::string path;
    std::uint64_t lowest;
    std::uint64_t highest;
    bool executable;
};

DWORD SizeOf(const Spread& spread)
{
    // Mappings at 0x1000-0x3000 and 0x5000-0x6000 give 0x5000, gap included; a span beyond 32 bits
    // is capped instead of wrapping.
    return static_cast<DWORD>(std::min<std::uint64_t>(spread.highest - spread.lowest, 0xFFFFFFFF));
}

} // namespace

std::string_view WithoutDeletedMark(std::string_view path)
{
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.size() > kDeleted.size() && path.substr(path.size() - kDeleted.size()) == kDeleted)
        path.remove_suffix(kDeleted.size());
    return path;
}

std::vector<ModuleFile> ModuleFilesOf(std::string_view executablePath, std::string_view mapsText)
{
    executablePath = WithoutDeletedMark(executablePath);
    std::vector<Spread> files;                                 // in order of first appearance, which is address order
    // The keys stay valid while files grows; views of Spread::path could dangle when the vector
    // reallocates.
    std::unordered_map<std::string_view, std::size_t> indexOf; // views into mapsText
    std::optional<Spread> executable;
    while (!mapsText.empty()) {
        auto newline = std::min(mapsText.find('\n'), mapsText.size());
        auto mapping = ParseMapping(mapsText.substr(0, newline));
        mapsText.remove_prefix(std::min(newline + 1, mapsText.size()));
        if (!mapping || mapping->path.empty() || mapping->path.front() != '/')
            continue;
        // Good for this line's updates only, since a later push_back may move the elements.
        Spread* spread = nullptr;
        if (mapping->path == executablePath) {
            if (!executable)
                executable = Spread{std::string(mapping->path), mapping->start, mapping->end, false};
            spread = &*executable;
        } else {
            auto [it, added] = indexOf.try_emplace(mapping->path, files.size());
            if (added)
                files.push_back(Spread{std::string(mapping->path), mapping->start, mapping->end, false});
            spread = &files[it->second];
        }
        spread->lowest = std::min(spread->lowest, mapping->start);
        spread->highest = std::max(spread->highest, mapping->end);
        spread->executable = spread->executable || mapping->executable;
    }

    std::vector<ModuleFile> modules;
    // Added even when no mapping matched, then with size 0.
    modules.push_back({std::string(executablePath), executable ? SizeOf(*executable) : 0});
    for (const Spread& file : files)
        if (file.executable)
            modules.push_back({file.path, SizeOf(file)});
    return modules;
}

} // namespace zx::kernel32
