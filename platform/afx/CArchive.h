#pragma once
// A buffered stream over an open CFile, either storing or loading. Nothing
// throws: the first failed transfer is kept (GetError) and every later one
// is skipped, so a writer may write all it has and ask once, at Close.
#include <cstring>
#include <memory>

#include "platform/afx/CFile.h"
#include "platform/kernel32/ShortCopy.h"
#include "platform/kernel32/WinError.h"

class CDocument;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 65536);
    // Flushes a storing archive unless bNoFlushOnDelete was given.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Most writes are a few bytes into a buffer with room: inline.
    void Write(const void* lpBuf, UINT nMax)
    {
        if (nMax > 0 && nMax <= m_nRoom) {
            CopyBytes(m_buffer.get() + m_nUsed, static_cast<const char*>(lpBuf), nMax);
            m_nUsed += nMax;
            m_nRoom -= nMax;
            return;
        }
        WriteThroughFile(lpBuf, nMax);
    }
    // The text's characters, without its terminator.
    void WriteString(LPCSTR lpsz)
    {
        if (lpsz != nullptr)
            Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
    }
    // The bytes read; fewer than nMax at the end of the file or after a failure.
    UINT Read(void* lpBuf, UINT nMax);
    // One line without its line end into rString; FALSE at the end.
    BOOL ReadString(CString& rString);

    // Hands what is buffered to the file; FALSE when that or any earlier
    // transfer failed (the last error is then the first failure's).
    BOOL Flush();
    // Flushes a storing archive and detaches from the file, which stays open.
    BOOL Close();
    // The reason of the first failed transfer, ERROR_SUCCESS when none.
    DWORD GetError() const { return m_dwError; }

    CDocument* m_pDocument = nullptr;

private:
    // `n` bytes (at least one): up to 32 in moves of a few bytes, longer
    // runs through the library's copy.
    static void CopyBytes(char* out, const char* in, UINT n)
    {
        if (n <= 32)
            zx::kernel32::CopyShort(out, in, n);
        else
            CopyLong(out, in, n);
    }
    static void CopyLong(char* out, const char* in, UINT n);
    void Fail();
    // A write the buffer can't take as it is: flushes first.
    void WriteThroughFile(const void* lpBuf, UINT nMax);
    BOOL FillBuffer();
    // What Write may put in the buffer before it must flush.
    UINT RoomForWriting() const;

    CFile* m_pFile;
    UINT m_nMode;
    std::unique_ptr<char[]> m_buffer;
    UINT m_nBufSize;
    UINT m_nUsed = 0; // storing: bytes waiting; loading: bytes filled
    UINT m_nNext = 0; // loading: next byte to hand out
    UINT m_nRoom = 0; // storing with nothing failed: bytes the buffer can still take
    DWORD m_dwError = ERROR_SUCCESS;
    bool m_bAtEnd = false;
};
