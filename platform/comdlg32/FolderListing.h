#pragma once
// What a file dialog lists of a folder: its subfolders, then the files that
// match the chosen type, each group sorted by name; hidden entries (a name
// beginning with a dot) are left out. ".." comes first below the root.
#include <string>
#include <vector>

#include "platform/comdlg32/FileNames.h"

namespace zx::comdlg32 {

struct FolderEntry {
    std::string name;
    bool folder;
    friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

// False (with the last error set) when the folder can't be read.
bool ListFolder(const std::string& folder, const FileType* type, std::vector<FolderEntry>& entries);
bool IsFolder(const std::string& path);
bool Exists(const std::string& path);

} // namespace zx::comdlg32
