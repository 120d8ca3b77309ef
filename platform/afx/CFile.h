#pragma once
// A file of the machine, opened by name. Nothing throws: each operation
// returns FALSE (or -1 for a count) and leaves the reason in the thread's
// last error. A write either writes every byte or fails.
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

struct CFileStatus {
    BYTE m_attribute = 0; // CFile::Attribute bits
    long long m_size = 0;
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoTruncate = 0x1000,
        modeCreate = 0x2000,
    };

    CFile() = default;
    // Closes the file when it is still open; an error of that close is lost,
    // so callers that care call Close first.
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Win32 path names: a backslash separates like a slash. Never waits: a
    // pipe or socket is refused (ERROR_BAD_FILE_TYPE), a device opens at once.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags);
    // -1 on failure; fewer than nCount only at the end of the file.
    virtual int Read(void* lpBuf, UINT nCount);
    virtual BOOL Write(const void* lpBuf, UINT nCount);
    virtual BOOL Close();
    BOOL IsOpen() const { return m_fd >= 0; }
    const CString& GetFilePath() const { return m_strFileName; }

    enum Attribute : BYTE { normal = 0x00, readOnly = 0x01, directory = 0x10, device = 0x40 };
    // FALSE when nothing of that name exists (or it can't be looked at).
    // readOnly: it has no write bits, lies on a read-only file system or
    // this process may not write to it (root included); device: neither a
    // plain file nor a folder.
    static BOOL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);
    // The same of the open file itself, whatever its name leads to now.
    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL Remove(LPCSTR lpszFileName);

private:
    int m_fd = -1;
    CString m_strFileName;
};

namespace zx::afx {
// A Win32 path as the machine names it.
CString MachinePath(LPCSTR path);
} // namespace zx::afx
