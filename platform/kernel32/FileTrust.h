#pragma once
// Whom this process trusts with the files it runs or believes: a driver
// image, a symbol file, its runtime directory. A file another local user
// controls could otherwise make root run or believe whatever that user
// wrote. Every check is made on an open descriptor, so a name swapped
// after the check can't stand in for what was checked.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "platform/kernel32/UniqueFd.h"
#include "platform/kernel32/WinTypes.h"

namespace zx::kernel32 {

// Root, the user this process runs as and, when root runs under sudo, the
// user who invoked it (so root may run that user's own build).
bool IsTrustedOwner(uid_t owner);

// A file or folder of a trusted owner that neither its group nor others may
// write: ERROR_SUCCESS, else ERROR_ACCESS_DENIED.
DWORD CheckTrustedEntry(const struct stat& entry);

// Opens a regular file whose folder and itself are trusted entries, without
// following a link in the last place (flags: the access, for example O_PATH
// or O_RDONLY; the open never blocks on a special file). ERROR_FILE_NOT_FOUND
// or ERROR_PATH_NOT_FOUND when it is absent, ERROR_ACCESS_DENIED when it is
// a link, no regular file, or not trusted.
DWORD OpenTrustedFile(const std::string& path, int flags, UniqueFd& file);

// A folder only this user may use: a directory it owns that group and others
// can't enter, read or write. ERROR_SUCCESS, else ERROR_ACCESS_DENIED.
DWORD CheckPrivateDirectory(int directory);

} // namespace zx::kernel32
