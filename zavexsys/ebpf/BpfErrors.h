#pragma once
// The negative errno values the engine reports for a failed libbpf call.
#include <cerrno>

namespace zavexsys::ebpf {

// A libbpf result as a negative errno: the result itself when it is one,
// else errno (EINVAL when that says nothing).
inline int NegativeErrno(int result)
{
    if (result < 0)
        return result;
    return errno ? -errno : -EINVAL;
}

// A refused load may surface as EPERM or EACCES depending on which step the
// kernel refused; both mean "not allowed here".
inline int AsPermissionError(int error) { return error == -EACCES ? -EPERM : error; }

} // namespace zavexsys::ebpf
