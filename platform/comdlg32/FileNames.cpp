/*
 * Works on names as plain text: it splits a filter into types, matches names against patterns, and
 * joins and takes apart paths without touching the disk. Functions that receive typed names accept
 * both kinds of slash, while JoinPath returns an absolute path with forward slashes only, provided
 * that a relative name comes with an absolute folder. Nothing here keeps state between calls.
 */
#include "platform/comdlg32/FileNames.h"

#include <cctype>

namespace zx::comdlg32 {

std::vector<FileType> ParseFilter(const char* filter)
{
    std::vector<FileType> types;
    if (filter == nullptr)
        return types;
    while (*filter != '\0') {
        FileType type;
        type.name = filter;
        filter += type.name.size() + 1;
        std::string_view patterns = filter;
        // In that case filter has already been moved past the final zero, so the loop must break
        // before its condition reads another character.
        const bool last = patterns.empty(); // a name without its pattern ends the list
        filter += patterns.size() + 1;
        while (!patterns.empty()) {
            const std::size_t semi = patterns.find(';');
            std::string_view one = patterns.substr(0, semi);
            while (!one.empty() && one.front() == ' ')
                one.remove_prefix(1);
            if (!one.empty())
                type.patterns.emplace_back(one);
            patterns = semi == std::string_view::npos ? std::string_view{} : patterns.substr(semi + 1);
        }
        types.push_back(std::move(type));
        if (last)
            break;
    }
    return types;
}

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    // "*.*" is every name, with or without a dot: callers use it for "all files".
    if (pattern == "*.*" || pattern == "*")
        return true;
    // starP and starN remember the last '*' and where its run ends in the name, so a mismatch can
    // be retried without recursion.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        // The casts matter because tolower is undefined for negative char values.
        if (p < pattern.size() && (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                                            std::tolower(static_cast<unsigned char>(name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Lets the last '*' take one more character and tries again. With "*b" and "abcb", the
            // match at the first 'b' fails at 'c', and the retries reach the final 'b'.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty run, so "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool MatchesType(std::string_view name, const FileType& type)
{
    for (const std::string& pattern : type.patterns)
        if (MatchesPattern(name, pattern))
            return true;
    return false;
}

std::string WithDefaultExtension(std::string_view name, std::string_view extension)
{
    while (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    const std::string last = NameOf(name);
    const std::size_t dot = last.rfind('.');
    // ".profile" counts as having no extension and becomes ".profile.txt", while "a." is left
    // alone because its dot isn't the first character.
    if (extension.empty() || last.empty() || (dot != std::string::npos && dot > 0))
        return std::string(name);
    return std::string(name) + "." + std::string(extension);
}

std::string JoinPath(std::string_view folder, std::string_view typed)
{
    std::string path(typed);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty() || path.front() != '/')
        path = std::string(folder) + "/" + path;
    // Resolve "." and "..", drop empty parts.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(start, slash - start);
        // ".." removes the part before it and has no effect at the root: "../c" in "/a/b" gives
        // "/a/c", and "/../a" gives "/a".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = slash + 1;
    }
    std::string joined;
    for (const std::string& part : parts)
        joined += "/" + part;
    return joined.empty() ? "/" : joined;
}

std::string FolderOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos)
        return {};
    // A slash at position 0 is the root itself; cutting there would give an empty string, which
    // means no folder part.
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string NameOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace zx::comdlg32
