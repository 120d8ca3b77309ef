#pragma once
// Reads a descriptor to its end, but never more than maxBytes into memory.
#include <cerrno>
#include <cstddef>
#include <string>

#include <unistd.h>

namespace zx::kernel32 {

// 0, or the errno of a failed read. text holds at most maxBytes.
inline int ReadAtMost(int fd, std::size_t maxBytes, std::string& text)
{
    std::string content(maxBytes, '\0');
    std::size_t have = 0;
    while (have < content.size()) {
        const ssize_t got = ::read(fd, content.data() + have, content.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    content.resize(have);
    text = std::move(content);
    return 0;
}

} // namespace zx::kernel32
