#pragma once
// Files inside an open private directory (RuntimeDirectory.h): named
// relative to its descriptor, never through a link, created mode 0600.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/kernel32/UniqueFd.h"
#include "platform/kernel32/WinTypes.h"

namespace zx::iomgr {

// An advisory lock held on a file of its own, which goes when the holder
// lets go. One who opened the file just before it went notices that the
// name no longer leads to it and tries again.
class LockFile {
public:
    LockFile() = default;
    ~LockFile() { release(); }
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;

    // wait: block until the lock is ours; else ERROR_SHARING_VIOLATION when
    // another holds it. The lock keeps its own copy of the directory.
    DWORD acquire(int directory, std::string_view name, bool wait);
    // Removes the file while still holding it, then lets go.
    void release();
    // Writes who holds the lock into its file, for HolderOf.
    void noteHolder(int pid);
    bool held() const { return static_cast<bool>(m_lock); }

private:
    kernel32::UniqueFd m_directory;
    kernel32::UniqueFd m_lock;
    std::string m_name;
};

// The pid a live holder noted in a lock file, without taking the lock;
// 0 when nobody holds it.
int HolderOf(int directory, std::string_view name);
// Whether anyone holds the lock, noted or not.
bool LockHeld(int directory, std::string_view name);

// A regular file of at most maxBytes. ERROR_FILE_NOT_FOUND when absent,
// ERROR_INVALID_DATA when it is no regular file or is larger.
DWORD ReadPrivateFile(int directory, std::string_view name, std::size_t maxBytes, std::string& text);
// Replaces the file at once: written beside it, then renamed over it.
DWORD WritePrivateFile(int directory, std::string_view name, std::string_view text);
// Removes a file, or an empty directory, of that name.
void RemovePrivateEntry(int directory, std::string_view name);

} // namespace zx::iomgr
