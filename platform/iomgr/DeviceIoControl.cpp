/*
 * Checks a control request, then passes it to the device object behind the handle, which runs it
 * in this process or sends it to a daemon.
 */
#include "platform/iomgr/DeviceObject.h"
#include "platform/iomgr/DeviceWire.h"
#include "platform/iomgr/iomgr.h"
#include "platform/kernel32/Errno.h"

BOOL DeviceIoControl(HANDLE device, DWORD controlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped)
{
    using zx::kernel32::Fail;
    auto object = zx::kernel32::LookupHandleAs<zx::iomgr::DeviceObject>(device);
    if (!object)
        return Fail(ERROR_INVALID_HANDLE);
    if (overlapped != nullptr)
        return Fail(ERROR_NOT_SUPPORTED);
    // A null buffer is accepted only with size 0, which gives an empty span.
    if ((inBuffer == nullptr && inBufferSize != 0) || (outBuffer == nullptr && outBufferSize != 0))
        return Fail(ERROR_INVALID_PARAMETER);
    if (inBufferSize > zx::iomgr::wire::kMaxInputLength || outBufferSize > zx::iomgr::wire::kMaxOutputLength)
        return Fail(ERROR_INVALID_PARAMETER);

    const std::span<const BYTE> input(static_cast<const BYTE*>(inBuffer), inBufferSize);
    const std::span<BYTE> output(static_cast<BYTE*>(outBuffer), outBufferSize);
    DWORD bytes = 0;
    DWORD status = object->control(controlCode, input, output, bytes);
    // Written even when the device reports an error, but left untouched when a check above fails.
    if (bytesReturned)
        *bytesReturned = bytes;
    return status == ERROR_SUCCESS ? TRUE : Fail(status);
}
