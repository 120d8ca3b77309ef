#pragma once
// One line of the kernel's symbol list (/proc/kallsyms), also the body of
// our symbol files: "<hex address> <type letter> <name>", optionally followed
// by "[module]". Header-only so the driver daemon reads the list the same way
// without linking the symbol engine.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zx::imagehlp {

struct SymbolLine {
    std::uint64_t address;
    char type;
    std::string_view name;
    bool inLoadableModule; // a "[name]" field: not part of the kernel image
};

// Plain loops rather than find_first_of: the kernel's list has a hundred
// thousand lines, and a character-set search per character shows.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The next blank-separated field of text, which loses it.
inline std::string_view TakeField(std::string_view& text)
{
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    std::size_t end = start;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    const auto field = text.substr(start, end - start);
    text.remove_prefix(end);
    return field;
}

inline std::optional<std::uint64_t> ParseHexAddress(std::string_view text)
{
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// nullopt for a line of any other shape.
inline std::optional<SymbolLine> ParseSymbolLine(std::string_view line)
{
    const auto address = ParseHexAddress(TakeField(line));
    const auto type = TakeField(line);
    const auto name = TakeField(line);
    const auto module = TakeField(line);
    if (!address || type.size() != 1 || name.empty() || !TakeField(line).empty())
        return std::nullopt;
    const bool inModule = !module.empty();
    if (inModule && (module.size() < 3 || module.front() != '[' || module.back() != ']'))
        return std::nullopt;
    return SymbolLine{*address, type.front(), name, inModule};
}

} // namespace zx::imagehlp
