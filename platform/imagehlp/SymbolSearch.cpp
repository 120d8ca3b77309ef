/*
 * Works out where a symbol file may lie and what an image path refers to, by string work alone;
 * whether a candidate exists is for the caller to test. Paths are brought to forward slashes
 * before they are split or compared, so both separator styles behave alike. The order of the
 * candidates is their priority, since the caller takes the first that exists.
 */
#include "platform/imagehlp/SymbolSearch.h"

#include <algorithm>
#include <cctype>

namespace zx::imagehlp {
namespace {

std::string WithSlashes(std::string_view path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string WithoutTrailingSlashes(std::string path)
{
    // Stops at one character so that the root "/" survives.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // The casts matter: tolower is undefined for negative char values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void AppendDirectories(std::vector<std::string>& out, std::string_view list, char separator, std::string_view fileName)
{
    while (!list.empty()) {
        const auto end = std::min(list.size(), list.find(separator));
        const auto directory = WithoutTrailingSlashes(WithSlashes(list.substr(0, end)));
        // Empty entries are skipped, and the root gets no second slash: "a;;b/" with "k.sym" gives
        // "a/k.sym" and "b/k.sym".
        if (!directory.empty())
            out.push_back(directory == "/" ? "/" + std::string(fileName) : directory + "/" + std::string(fileName));
        list.remove_prefix(std::min(list.size(), end + 1));
    }
}

std::string_view StemOf(std::string_view baseName)
{
    const auto dot = baseName.rfind('.');
    // Only the last extension goes, and a leading dot doesn't start one: "a.b.exe" becomes "a.b",
    // ".exe" stays.
    return dot == std::string_view::npos || dot == 0 ? baseName : baseName.substr(0, dot);
}

} // namespace

ImagePath SplitImagePath(std::string_view imageName)
{
    const auto path = WithSlashes(imageName);
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {"", path};
    // A slash at position 0 is kept as the directory "/". A path ending in a slash gives an empty
    // base name, which the module loader rejects.
    return {WithoutTrailingSlashes(path.substr(0, slash == 0 ? 1 : slash)), path.substr(slash + 1)};
}

std::string SymbolFileName(std::string_view baseName) { return std::string(StemOf(baseName)) + ".sym"; }

std::string ModuleNameOf(std::string_view baseName)
{
    constexpr std::size_t kRoom = 31; // the record's 32 characters, terminator included
    return std::string(StemOf(baseName).substr(0, kRoom));
}

bool SameImageName(std::string_view a, std::string_view b) { return EqualNoCase(a, b); }

bool IsRunningKernelImage(const ImagePath& image, std::string_view systemDirectory)
{
    // The file name ignores case, but the directory must match exactly once slashes are
    // normalised.
    return SameImageName(image.baseName, "ntoskrnl.exe") &&
           image.directory == WithoutTrailingSlashes(WithSlashes(systemDirectory));
}

std::vector<std::string> SymbolFileCandidates(std::string_view baseName, std::string_view userSearchPath,
                                              std::string_view environmentPath)
{
    const auto fileName = SymbolFileName(baseName);
    std::vector<std::string> candidates;
    AppendDirectories(candidates, userSearchPath, ';', fileName);
    AppendDirectories(candidates, environmentPath, ':', fileName);
    candidates.push_back(fileName); // the current directory
    return candidates;
}

} // namespace zx::imagehlp
