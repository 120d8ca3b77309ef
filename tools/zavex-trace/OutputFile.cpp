/*
 * Collects output in a string and writes it to a descriptor in pieces. The first write error other
 * than an interruption ends writing for good.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {
constexpr std::size_t kFlushAt = 256 * 1024;
}

bool OutputFile::Open(const std::string& path)
{
    // The extra 4096 bytes let lines run past the flush mark without moving the buffer.
    m_buffer.reserve(kFlushAt + 4096);
    if (path.empty())
        return true;
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Standard output is never marked as owned, so the destructor leaves it open.
    m_owned = m_fd >= 0;
    return m_owned;
}

OutputFile::~OutputFile()
{
    if (m_owned)
        ::close(m_fd);
}

void OutputFile::FlushWhenFull()
{
    if (m_buffer.size() >= kFlushAt)
        Flush();
}

void OutputFile::Flush()
{
    std::size_t written = 0;
    // A write may take only part of the data, so the loop goes on from what was taken; EINTR
    // changes nothing and is tried again.
    while (m_state == State::Open && written < m_buffer.size()) {
        const ssize_t count = ::write(m_fd, m_buffer.data() + written, m_buffer.size() - written);
        if (count >= 0) {
            written += static_cast<std::size_t>(count);
        } else if (errno != EINTR) {
            m_error = errno;
            m_state = errno == EPIPE ? State::ReaderGone : State::Failed;
        }
    }
    // Cleared after a failure too, or the buffer would keep growing with lines that can't be
    // written.
    m_buffer.clear();
}
