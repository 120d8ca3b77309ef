/*
 * Buffers a file's bytes in one direction, storing or loading, as the mode says. When storing,
 * bytes gather in m_buffer up to m_nUsed until Flush hands them to the file; when loading,
 * FillBuffer refills it and m_nNext walks up to m_nUsed. The first failure stays in m_dwError and
 * stops all further transfer.
 */
#include "platform/afx/CArchive.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel32/kernel32.h"

// A size of zero or less becomes 1, as an empty buffer would make the first load look like the end
// of the file.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile),
      m_nMode(nMode),
      m_buffer(new char[nBufSize > 0 ? nBufSize : 1]),
      m_nBufSize(static_cast<UINT>(nBufSize > 0 ? nBufSize : 1))
{
    m_nRoom = RoomForWriting();
}

UINT CArchive::RoomForWriting() const
{
    if (m_dwError != ERROR_SUCCESS || m_pFile == nullptr || !IsStoring())
        return 0;
    return m_nBufSize - m_nUsed;
}

CArchive::~CArchive()
{
    if (m_pFile != nullptr && IsStoring() && !(m_nMode & bNoFlushOnDelete))
        Flush();
}

// Out of line: the library's copy of a run of any length, where an inline
// one would know the caller's buffer and start slowly.
void CArchive::CopyLong(char* out, const char* in, UINT n) { std::memcpy(out, in, n); }

// Call it right after the failing operation, since it takes the thread's last error. A missing
// code becomes ERROR_GEN_FAILURE because ERROR_SUCCESS here means healthy.
void CArchive::Fail()
{
    if (m_dwError == ERROR_SUCCESS) {
        m_dwError = GetLastError();
        if (m_dwError == ERROR_SUCCESS)
            m_dwError = ERROR_GEN_FAILURE;
    }
    m_nRoom = 0;
}

void CArchive::WriteThroughFile(const void* lpBuf, UINT nMax)
{
    if (m_dwError != ERROR_SUCCESS || m_pFile == nullptr || !IsStoring() || nMax == 0)
        return;
    const auto* in = static_cast<const char*>(lpBuf);
    // With a 4096-byte buffer holding 4000, 96 bytes still fit; 200 flush first and are then
    // buffered; 5000 flush and bypass the buffer, which keeps the order.
    if (nMax > m_nBufSize - m_nUsed) {
        if (!Flush())
            return;
        // Larger than the buffer: straight to the file.
        if (nMax >= m_nBufSize) {
            if (!m_pFile->Write(in, nMax))
                Fail();
            return;
        }
    }
    std::memcpy(m_buffer.get() + m_nUsed, in, nMax);
    m_nUsed += nMax;
    m_nRoom = RoomForWriting();
}

BOOL CArchive::Flush()
{
    if (m_dwError == ERROR_SUCCESS && m_pFile != nullptr && IsStoring() && m_nUsed > 0) {
        if (!m_pFile->Write(m_buffer.get(), m_nUsed))
            Fail();
        // The bytes are dropped even when the write failed, so they are not retried.
        m_nUsed = 0;
        m_nRoom = RoomForWriting();
    }
    if (m_dwError != ERROR_SUCCESS) {
        SetLastError(m_dwError);
        return FALSE;
    }
    return TRUE;
}

// Lets go of the file without closing it.
BOOL CArchive::Close()
{
    BOOL ok = Flush();
    m_pFile = nullptr;
    m_nRoom = 0;
    return ok;
}

BOOL CArchive::FillBuffer()
{
    if (m_dwError != ERROR_SUCCESS || m_bAtEnd || m_pFile == nullptr || !IsLoading())
        return FALSE;
    int n = m_pFile->Read(m_buffer.get(), m_nBufSize);
    if (n < 0) {
        Fail();
        return FALSE;
    }
    m_nUsed = static_cast<UINT>(n);
    m_nNext = 0;
    // Zero bytes mark the end for good; later calls don't read again.
    m_bAtEnd = n == 0;
    return n > 0;
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_nNext == m_nUsed && !FillBuffer())
            break;
        UINT n = std::min(nMax - done, m_nUsed - m_nNext);
        std::memcpy(out + done, m_buffer.get() + m_nNext, n);
        m_nNext += n;
        done += n;
    }
    return done;
}

BOOL CArchive::ReadString(CString& rString)
{
    std::string line;
    bool any = false;
    for (;;) {
        if (m_nNext == m_nUsed && !FillBuffer())
            break;
        any = true;
        char c = m_buffer[m_nNext++];
        if (c == '\n')
            break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(std::string_view(line));
    // An empty line still gives TRUE; FALSE means nothing was read.
    return any;
}
