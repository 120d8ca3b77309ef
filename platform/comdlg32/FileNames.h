#pragma once
// The file dialogs' decisions about names, without windows or files: the
// caller's filter, which names a file type shows, the default extension,
// and how a typed name joins the folder shown.
#include <string>
#include <string_view>
#include <vector>

namespace zx::comdlg32 {

struct FileType {
    std::string name;                  // "txt files(*.txt)"
    std::vector<std::string> patterns; // "*.txt"; several are separated by ';'
};

// The pairs of an OPENFILENAMEA filter: name, zero, pattern, zero, ...,
// and a second zero at the end. Null gives no types.
std::vector<FileType> ParseFilter(const char* filter);
// Without case; '*' is any run of characters, '?' any one.
bool MatchesPattern(std::string_view name, std::string_view pattern);
bool MatchesType(std::string_view name, const FileType& type);

// The name with ".ext" added when its last part has no extension (a dot
// that is not its first character); an empty extension adds nothing.
std::string WithDefaultExtension(std::string_view name, std::string_view extension);
// Backslashes become slashes; a name that starts with one is absolute,
// anything else is taken inside folder. "." and ".." parts are resolved.
std::string JoinPath(std::string_view folder, std::string_view typed);
// The folder part ("/a/b" of "/a/b/c.txt", "/" of "/c.txt") and the name
// part; a path without a slash has no folder part.
std::string FolderOf(std::string_view path);
std::string NameOf(std::string_view path);

} // namespace zx::comdlg32
