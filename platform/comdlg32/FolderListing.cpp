/*
 * Reads one directory into the list a dialog shows: names go into two groups, are sorted apart and
 * then joined. Both path tests ask stat, which follows symbolic links, so a link counts as what it
 * points to and a dangling one as absent.
 */
#include "platform/comdlg32/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/kernel32/Errno.h"

namespace zx::comdlg32 {

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool ListFolder(const std::string& folder, const FileType* type, std::vector<FolderEntry>& entries)
{
    entries.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return zx::kernel32::FailWithErrno();
    std::vector<FolderEntry> folders, files;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.')
            continue;
        // The type filter applies to non-folders only, so subfolders can be entered whatever type
        // is chosen.
        if (IsFolder(folder + "/" + name))
            folders.push_back({name, true});
        else if (type == nullptr || MatchesType(name, *type))
            files.push_back({name, false});
    }
    ::closedir(dir);
    // Compares bytes, not letters: "B" (0x42) sorts before "a" (0x61).
    auto byName = [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    if (folder != "/")
        entries.push_back({"..", true});
    entries.insert(entries.end(), folders.begin(), folders.end());
    entries.insert(entries.end(), files.begin(), files.end());
    return true;
}

} // namespace zx::comdlg32
