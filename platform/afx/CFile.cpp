#include "platform/afx/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel32/Errno.h"
#include "platform/kernel32/kernel32.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// Non-blocking only while opening: a pipe or a device must not make the
// open wait for a peer or a carrier. Never a controlling terminal. Never
// truncating either: that waits until the file is known to be writable.
int OpenFlagsFor(UINT nOpenFlags)
{
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (nOpenFlags & 0x3) {
    case CFile::modeWrite:
        flags |= O_WRONLY;
        break;
    case CFile::modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    if (nOpenFlags & CFile::modeCreate)
        flags |= O_CREAT;
    return flags;
}

bool Truncates(UINT nOpenFlags)
{
    return (nOpenFlags & CFile::modeCreate) != 0 && (nOpenFlags & CFile::modeNoTruncate) == 0;
}

bool Writes(int flags) { return (flags & (O_WRONLY | O_RDWR)) != 0; }

int OpenRetrying(const CString& path, int flags)
{
    int fd;
    do
        fd = ::open(path, flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A file made by this open is this program's whatever the mask gave it;
// one that was there is opened as it is, so that it can be judged first.
int OpenTellingCreated(const CString& path, int flags, bool& created)
{
    created = false;
    if ((flags & O_CREAT) == 0)
        return OpenRetrying(path, flags);
    if (int fd = OpenRetrying(path, flags | O_EXCL); fd >= 0 || errno != EEXIST) {
        created = fd >= 0;
        return fd;
    }
    const int fd = OpenRetrying(path, flags & ~O_CREAT);
    // Gone meanwhile, or a link to nothing yet: made as before.
    return fd >= 0 || errno != ENOENT ? fd : OpenRetrying(path, flags);
}

bool IsPipeOrSocket(const struct stat& info) { return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode); }

// Read-only whoever asks: root passes every access check, so the mode bits
// and the file system decide, and the access check adds what another
// user's file denies this one.
bool IsReadOnly(const CString& path, const struct stat& info)
{
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    struct statvfs volume {};
    if (::statvfs(path, &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0)
        return true;
    return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0;
}

CFileStatus StatusOf(const CString& path, const struct stat& info)
{
    CFileStatus status;
    status.m_size = static_cast<long long>(info.st_size);
    if (S_ISDIR(info.st_mode))
        status.m_attribute |= CFile::directory;
    else if (!S_ISREG(info.st_mode))
        status.m_attribute |= CFile::device;
    if (IsReadOnly(path, info))
        status.m_attribute |= CFile::readOnly;
    return status;
}

// Why the open file can't be used, or 0. A folder opens for reading here,
// but it is no file to read or write; a pipe may have taken the name since
// it was looked at; a file without write bits is read-only even for root,
// who passes every access check. `info` is what the open file is.
DWORD Refusal(int fd, bool writingExisting, struct stat& info)
{
    if (::fstat(fd, &info) != 0)
        return zx::kernel32::Win32ErrorFromErrno(errno);
    if (S_ISDIR(info.st_mode))
        return ERROR_ACCESS_DENIED;
    if (IsPipeOrSocket(info))
        return ERROR_BAD_FILE_TYPE;
    if (writingExisting && S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return ERROR_ACCESS_DENIED;
    return 0;
}

} // namespace

CString zx::afx::MachinePath(LPCSTR path)
{
    CString machine(path ? path : "");
    for (int i = 0; i < machine.GetLength(); ++i)
        if (machine[i] == '\\')
            machine.SetAt(i, '/');
    return machine;
}

CFile::~CFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags)
{
    if (lpszFileName == nullptr || *lpszFileName == '\0')
        return zx::kernel32::Fail(ERROR_INVALID_NAME);
    if (m_fd >= 0)
        return zx::kernel32::Fail(ERROR_INVALID_HANDLE);
    const CString path = zx::afx::MachinePath(lpszFileName);
    // A socket can't be opened at all and a pipe waits for its other end on
    // every transfer: both are refused by name, before any open.
    struct stat info {};
    if (::stat(path, &info) == 0 && IsPipeOrSocket(info))
        return zx::kernel32::Fail(ERROR_BAD_FILE_TYPE);
    const int flags = OpenFlagsFor(nOpenFlags);
    bool created = false;
    const int fd = OpenTellingCreated(path, flags, created);
    if (fd < 0)
        return zx::kernel32::FailWithErrno();
    const DWORD refusal = Refusal(fd, Writes(flags) && !created, info);
    if (refusal != 0 || (Truncates(nOpenFlags) && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const BOOL failed = refusal != 0 ? zx::kernel32::Fail(refusal) : zx::kernel32::FailWithErrno();
        ::close(fd);
        return failed;
    }
    m_fd = fd;
    m_strFileName = lpszFileName;
    return TRUE;
}

// If 100 bytes are wanted and 60 arrive, the loop asks for the other 40; if the file ends there,
// 60 is returned. An error after those 60 returns -1, although the file position has already
// moved.
int CFile::Read(void* lpBuf, UINT nCount)
{
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::read(m_fd, out + done, nCount - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            zx::kernel32::FailWithErrno();
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return static_cast<int>(done);
}

// After a failure, bytes from earlier passes may already be in the file. A count of zero succeeds.
BOOL CFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_fd < 0)
        return zx::kernel32::Fail(ERROR_INVALID_HANDLE);
    const auto* in = static_cast<const char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::write(m_fd, in + done, nCount - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return zx::kernel32::FailWithErrno();
        if (n == 0) // nothing taken and no reason given: the medium is full
            return zx::kernel32::Fail(ERROR_DISK_FULL);
        done += static_cast<UINT>(n);
    }
    return TRUE;
}

BOOL CFile::Close()
{
    if (m_fd < 0)
        return zx::kernel32::Fail(ERROR_INVALID_HANDLE);
    const int fd = m_fd;
    // Given up before the call, so that the destructor can't close the same number again after a
    // failure, when it might already belong to another file.
    m_fd = -1;
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0 && errno != EINTR)
        return zx::kernel32::FailWithErrno();
    return TRUE;
}

BOOL CFile::Remove(LPCSTR lpszFileName)
{
    if (lpszFileName == nullptr || *lpszFileName == '\0')
        return zx::kernel32::Fail(ERROR_INVALID_NAME);
    if (::unlink(zx::afx::MachinePath(lpszFileName)) != 0)
        return zx::kernel32::FailWithErrno();
    return TRUE;
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus)
{
    if (lpszFileName == nullptr || *lpszFileName == '\0')
        return zx::kernel32::Fail(ERROR_INVALID_NAME);
    const CString path = zx::afx::MachinePath(lpszFileName);
    struct stat info {};
    if (::stat(path, &info) != 0)
        return zx::kernel32::FailWithErrno();
    rStatus = StatusOf(path, info);
    return TRUE;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    if (m_fd < 0)
        return zx::kernel32::Fail(ERROR_INVALID_HANDLE);
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        return zx::kernel32::FailWithErrno();
    rStatus = StatusOf(zx::afx::MachinePath(m_strFileName), info);
    return TRUE;
}
