/*
 * Turns symbol text already held in memory into a table, along two paths that share a line cursor
 * and the single-line parser. The kernel's list is read leniently and always gives a result; a
 * symbol file must pass three header checks in a fixed order, and one bad line rejects the whole
 * file. Either way the accepted symbols go through a builder that is consumed once the text ends.
 * The pieces cut out along the way are views into the caller's text, so that text must stay alive
 * until the read returns.
 */
#include "platform/imagehlp/SymbolFile.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace zx::imagehlp {
namespace {

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsComment(std::string_view line) { return line.empty() || line.front() == '#'; }

// Header lines of a symbol file: "<keyword> <value>" and nothing more.
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view keyword)
{
    // Each call cuts a field off the local copy of the line, so what is left after the value must
    // be blank: "kind pdb" gives "pdb", while "kind pdb x" gives nothing. A value therefore can't
    // contain blanks.
    if (TakeField(line) != keyword)
        return std::nullopt;
    const auto value = TakeField(line);
    if (value.empty() || !Trim(line).empty())
        return std::nullopt;
    return value;
}

// Lines of a text, the last one with or without its newline.
class Lines {
public:
    explicit Lines(std::string_view text) : m_rest(text) {}
    std::optional<std::string_view> next()
    {
        if (m_rest.empty())
            return std::nullopt;
        // Without a newline, find returns npos and the clamp takes the rest of the text. The clamp
        // below does the same for the newline itself: "a\nb" drops two characters, then one.
        const auto end = std::min(m_rest.size(), m_rest.find('\n'));
        const auto line = m_rest.substr(0, end);
        m_rest.remove_prefix(std::min(m_rest.size(), end + 1));
        ++m_number;
        return line;
    }
    // The next line that is neither blank nor a comment, trimmed.
    std::optional<std::string_view> nextMeaningful()
    {
        while (const auto line = next()) {
            const auto trimmed = Trim(*line);
            if (!IsComment(trimmed))
                return trimmed;
        }
        return std::nullopt;
    }

    // The number of the line last returned, from 1.
    int number() const { return m_number; }

private:
    std::string_view m_rest;
    // Blank and comment lines count too, so the number matches what an editor shows.
    int m_number = 0;
};

// Returns nullopt so that a caller can report and fail in one statement. Empty text has no line to
// name, so the prefix is left out.
std::nullopt_t Problem(std::string* problem, const Lines& lines, std::string_view what)
{
    if (problem)
        *problem =
            (lines.number() > 0 ? "line " + std::to_string(lines.number()) + ": " : std::string()) + std::string(what);
    return std::nullopt;
}

} // namespace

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

LoadedSymbols ReadKallsyms(std::string_view text)
{
    SymbolTableBuilder builder;
    Lines lines(text);
    while (const auto line = lines.next()) {
        const auto symbol = ParseSymbolLine(*line);
        if (symbol && !symbol->inLoadableModule)
            builder.add(symbol->address, symbol->type, symbol->name);
    }
    LoadedSymbols loaded;
    loaded.table = std::move(builder).build();
    // Judged by the finished table rather than the lines read, so a list that yields no usable
    // symbols isn't reported as having some.
    loaded.kind = loaded.table.empty() ? SymNone : SymSym;
    return loaded;
}

std::optional<LoadedSymbols> ReadSymbolFile(std::string_view text, std::string* problem)
{
    Lines lines(text);
    const auto magic = lines.nextMeaningful();
    if (!magic || *magic != "zavex-symbols 1")
        return Problem(problem, lines, "not a symbol file (expected \"zavex-symbols 1\")");
    const auto kindLine = lines.nextMeaningful();
    const auto kindName = kindLine ? HeaderValue(*kindLine, "kind") : std::nullopt;
    const auto kind = kindName ? SymTypeFromKindName(*kindName) : std::nullopt;
    if (!kind)
        return Problem(problem, lines, "expected \"kind\" and a known kind");
    const auto moduleLine = lines.nextMeaningful();
    const auto moduleName = moduleLine ? HeaderValue(*moduleLine, "module") : std::nullopt;
    if (!moduleName)
        return Problem(problem, lines, "expected \"module\" and a name");

    LoadedSymbols loaded;
    loaded.kind = *kind;
    loaded.moduleName = std::string(*moduleName);
    SymbolTableBuilder builder;
    while (const auto line = lines.nextMeaningful()) {
        const auto symbol = ParseSymbolLine(*line);
        // Checked before the kind is looked at, so a malformed line fails even a file of kind
        // "none".
        if (!symbol)
            return Problem(problem, lines, "expected \"ADDRESS TYPE NAME\"");
        if (*kind != SymNone && !symbol->inLoadableModule)
            builder.add(symbol->address, symbol->type, symbol->name);
    }
    loaded.table = std::move(builder).build();
    return loaded;
}

} // namespace zx::imagehlp
