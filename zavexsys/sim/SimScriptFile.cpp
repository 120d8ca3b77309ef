/*
 * Opens the script file, checks what kind of file it is and reads it whole under a size limit,
 * giving each failure its own outcome that can be put into words for the log.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel32/ReadAtMost.h"
#include "platform/kernel32/UniqueFd.h"
#include "zavexsys/sim/SimScript.h"

namespace zavexsys::sim {

ScriptFile ReadScriptFile(const std::string& path, std::string& text)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang before its type could be
    // checked.
    zx::kernel32::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // Only a missing file counts as absent, which makes LoadScript use the default; other failures
    // stop the start.
    if (!fd)
        return errno == ENOENT ? ScriptFile::Absent : ScriptFile::Unreadable;
    struct stat st {};
    // Asks the open descriptor, not the path, so the checks apply to the very file that is read.
    if (::fstat(fd.get(), &st) != 0)
        return ScriptFile::Unreadable;
    if (S_ISDIR(st.st_mode))
        return ScriptFile::Directory;
    if (!S_ISREG(st.st_mode))
        return ScriptFile::NotRegular;
    // The size may change while we read: read one byte past the limit.
    std::string content;
    if (zx::kernel32::ReadAtMost(fd.get(), kMaxScriptBytes + 1, content) != 0)
        return ScriptFile::Unreadable;
    if (content.size() > kMaxScriptBytes)
        return ScriptFile::TooLarge;
    // The caller's text changes only on success.
    text = std::move(content);
    return ScriptFile::Read;
}

std::string_view DescribeScriptFile(ScriptFile outcome)
{
    switch (outcome) {
    case ScriptFile::Read:
        return "read";
    case ScriptFile::Absent:
        return "not there";
    case ScriptFile::Directory:
        return "is a directory, not a script";
    case ScriptFile::NotRegular:
        return "is not a regular file";
    case ScriptFile::TooLarge:
        return "is larger than 1 MiB: not a script";
    case ScriptFile::Unreadable:
        return "cannot be read";
    }
    // Reached only by a value outside the enum.
    return "cannot be read";
}

} // namespace zavexsys::sim
