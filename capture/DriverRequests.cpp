/*
 * Turns a capture's requests into device control calls and reports a failure through the thread's
 * last error, except for statistics, where the reason is dropped and the result is empty. Nothing
 * is kept here between calls; the handle and the buffers stay the caller's. Replies that are
 * decoded here are first cut to the size of their buffer.
 */
#include "capture/DriverRequests.h"

#include <algorithm>
#include <array>
#include <vector>

#include "capture/DriverGone.h"
#include "driver/ZavexIoctl.h"

DWORD ReadEvents(HANDLE device, std::span<BYTE> batch)
{
    DWORD parameter = ZAVEX_READ_PARAMETER;
    DWORD returned = 0;
    // Its other failures change nothing for the read; a driver gone, or
    // silent, is told by the call that found it so, not after another wait.
    if (!DeviceIoControl(device, IOCTL_ZAVEX_SET_READ_PARAMETER, &parameter, sizeof parameter, nullptr, 0, &returned,
                         nullptr) &&
        IsDriverGone(GetLastError()))
        return GetLastError();
    // The byte count in returned isn't passed on, so the caller must learn from batch itself how
    // much arrived.
    if (DeviceIoControl(device, IOCTL_ZAVEX_READ_EVENTS, nullptr, 0, batch.data(), static_cast<DWORD>(batch.size()),
                        &returned, nullptr))
        return ERROR_SUCCESS;
    return GetLastError();
}

DWORD SendProcessList(HANDLE device, std::span<const WORD> processIds, DeviceCall call)
{
    // Two bytes per id plus two spare after the header: three ids give the header and 8 bytes.
    std::vector<BYTE> message(kProcessListHeaderSize + 2 * processIds.size() + 2);
    const std::size_t length = EncodeProcessListMessage(processIds, message);
    if (length == 0)
        return ERROR_INVALID_PARAMETER;
    DWORD returned = 0;
    // The || sends the apply only after the staging succeeded. Whatever call is given must leave
    // its reason in the last error, which is read next.
    if (!call(device, IOCTL_ZAVEX_SET_PROCESS_LIST, message.data(), static_cast<DWORD>(length), nullptr, 0, &returned,
              nullptr) ||
        !call(device, IOCTL_ZAVEX_APPLY_PROCESS_LIST, nullptr, 0, nullptr, 0, &returned, nullptr))
        return GetLastError();
    return ERROR_SUCCESS;
}

DWORD SetFollowChildren(HANDLE device, bool follow)
{
    DWORD value = follow ? 1 : 0;
    DWORD returned = 0;
    if (!DeviceIoControl(device, IOCTL_ZAVEX_SET_FOLLOW_CHILDREN, &value, sizeof value, nullptr, 0, &returned, nullptr))
        return GetLastError();
    return ERROR_SUCCESS;
}

DWORD ReadExecNotices(HANDLE device, std::span<BYTE> buffer, std::vector<ExecNoticeRecord>& notices)
{
    DWORD returned = 0;
    if (!DeviceIoControl(device, IOCTL_ZAVEX_READ_EXEC_NOTICES, nullptr, 0, buffer.data(),
                         static_cast<DWORD>(buffer.size()), &returned, nullptr))
        return GetLastError();
    // Replaces what notices held; a failed request returns earlier and leaves it untouched. The
    // min matters because first() past the span's end is undefined.
    notices = DecodeExecNotices(buffer.first(std::min<std::size_t>(returned, buffer.size())));
    return ERROR_SUCCESS;
}

DWORD SetQueueCapacity(HANDLE device, DWORD events)
{
    DWORD returned = 0;
    if (!DeviceIoControl(device, IOCTL_ZAVEX_SET_QUEUE_CAPACITY, &events, sizeof events, nullptr, 0, &returned,
                         nullptr))
        return GetLastError();
    return ERROR_SUCCESS;
}

std::optional<CaptureStatistics> ReadCaptureStatistics(HANDLE device, DeviceCall call)
{
    std::array<BYTE, kCaptureStatisticsSize> reply{};
    DWORD returned = 0;
    if (!call(device, IOCTL_ZAVEX_GET_CAPTURE_STATISTICS, nullptr, 0, reply.data(), static_cast<DWORD>(reply.size()),
              &returned, nullptr))
        return std::nullopt;
    return DecodeCaptureStatistics(std::span<const BYTE>(reply).first(std::min<std::size_t>(returned, reply.size())));
}
