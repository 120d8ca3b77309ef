#pragma once
// Devices: CreateFileA on "\\.\NAME" and DeviceIoControl. A device is either
// an in-process driver (tests) or a daemon serving a Unix socket in the
// private runtime directory; CloseHandle closes either.
#include <memory>
#include <span>
#include <string>

#include "platform/kernel32/kernel32.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Synchronous only: a non-null overlapped is refused.
BOOL DeviceIoControl(HANDLE device, DWORD controlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped);

namespace zx::iomgr {

// A driver's side of DeviceIoControl. Returns ERROR_SUCCESS or the code the
// caller's DeviceIoControl reports; bytesReturned is at most output.size().
class DeviceDriver {
public:
    virtual ~DeviceDriver() = default;
    virtual DWORD control(DWORD code, std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytesReturned) = 0;
    // The last open handle has gone, closed or with its holder's end: no one
    // is left to read what the device would go on producing.
    virtual void onAllHandlesClosed() {}
};

// In-process devices are found before any daemon's device of the same name.
void RegisterInProcessDevice(std::string name, std::shared_ptr<DeviceDriver> driver);
void UnregisterInProcessDevice(const std::string& name);

} // namespace zx::iomgr
