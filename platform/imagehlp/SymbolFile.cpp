#include "platform/imagehlp/SymbolFile.h"

#include <array>
#include <charconv>
#include <utility>

namespace zx::imagehlp {
namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The next blank-separated field of text, which loses it.
std::string_view TakeField(std::string_view& text)
{
    text = text.substr(std::min(text.size(), text.find_first_not_of(kBlanks)));
    const auto end = std::min(text.size(), text.find_first_of(kBlanks));
    const auto field = text.substr(0, end);
    text.remove_prefix(end);
    return field;
}

std::optional<ULONGLONG> ParseHexAddress(std::string_view text)
{
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    ULONGLONG value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool IsComment(std::string_view line)
{
    return line.empty() || line.front() == '#';
}

// Header lines of a symbol file: "<keyword> <value>" and nothing more.
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view keyword)
{
    if (TakeField(line) != keyword)
        return std::nullopt;
    const auto value = TakeField(line);
    if (value.empty() || !Trim(line).empty())
        return std::nullopt;
    return value;
}

class LineReader {
public:
    explicit LineReader(std::istream& in) : m_in(in) {}
    // The next line that is neither blank nor a comment, trimmed.
    std::optional<std::string_view> next()
    {
        while (std::getline(m_in, m_line)) {
            const auto line = Trim(m_line);
            if (!IsComment(line))
                return line;
        }
        return std::nullopt;
    }
    bool failedOnError() const { return m_in.bad(); }

private:
    std::istream& m_in;
    std::string m_line;
};

} // namespace

std::optional<SymbolLine> ParseSymbolLine(std::string_view line)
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

std::optional<SYM_TYPE> SymTypeFromKindName(std::string_view kind)
{
    static constexpr std::array<std::pair<std::string_view, SYM_TYPE>, 7> kKinds{{
        {"none", SymNone},
        {"coff", SymCoff},
        {"cv", SymCv},
        {"pdb", SymPdb},
        {"export", SymExport},
        {"deferred", SymDeferred},
        {"sym", SymSym},
    }};
    for (const auto& [name, type] : kKinds)
        if (name == kind)
            return type;
    return std::nullopt;
}

LoadedSymbols ReadKallsyms(std::istream& in)
{
    SymbolTableBuilder builder;
    std::string line;
    while (std::getline(in, line)) {
        const auto symbol = ParseSymbolLine(line);
        if (symbol && !symbol->inLoadableModule)
            builder.add(symbol->address, symbol->type, symbol->name);
    }
    LoadedSymbols loaded;
    loaded.table = std::move(builder).build();
    loaded.kind = loaded.table.empty() ? SymNone : SymSym;
    return loaded;
}

std::optional<LoadedSymbols> ReadSymbolFile(std::istream& in)
{
    LineReader reader(in);
    const auto magic = reader.next();
    if (!magic || *magic != "zavex-symbols 1")
        return std::nullopt;
    const auto kindLine = reader.next();
    const auto kindName = kindLine ? HeaderValue(*kindLine, "kind") : std::nullopt;
    const auto kind = kindName ? SymTypeFromKindName(*kindName) : std::nullopt;
    if (!kind)
        return std::nullopt;
    const auto moduleLine = reader.next();
    const auto moduleName = moduleLine ? HeaderValue(*moduleLine, "module") : std::nullopt;
    if (!moduleName)
        return std::nullopt;

    LoadedSymbols loaded;
    loaded.kind = *kind;
    loaded.moduleName = std::string(*moduleName);
    SymbolTableBuilder builder;
    while (const auto line = reader.next()) {
        const auto symbol = ParseSymbolLine(*line);
        if (!symbol)
            return std::nullopt;
        if (*kind != SymNone && !symbol->inLoadableModule)
            builder.add(symbol->address, symbol->type, symbol->name);
    }
    if (reader.failedOnError())
        return std::nullopt;
    loaded.table = std::move(builder).build();
    return loaded;
}

} // namespace zx::imagehlp
