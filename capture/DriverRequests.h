#pragma once
// The requests a capture makes of the driver's device. Each returns
// ERROR_SUCCESS or the reason the request failed.
#include <optional>
#include <span>
#include <vector>

#include "driver/DriverBuffers.h"
#include "platform/iomgr/iomgr.h"
#include "platform/kernel32/kernel32.h"

// Sets the read parameter, then reads the waiting events into batch (at most
// what it holds). A read that fails leaves the buffer as an older read left
// it, so its count must not be used.
DWORD ReadEvents(HANDLE device, std::span<BYTE> batch);

// How a request reaches the device: DeviceIoControl, or a form that
// dispatches the caller's messages while it waits.
using DeviceCall = BOOL (*)(HANDLE, DWORD, LPVOID, DWORD, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);

// Stages the ids and applies them at once; the empty list watches nothing.
DWORD SendProcessList(HANDLE device, std::span<const WORD> processIds, DeviceCall call = DeviceIoControl);

// While on, processes that watched ones fork or clone are watched from
// their first call (ERROR_NOT_SUPPORTED where the driver can't).
DWORD SetFollowChildren(HANDLE device, bool follow);

// Takes the exec notices waiting (at most what buffer holds) into notices.
DWORD ReadExecNotices(HANDLE device, std::span<BYTE> buffer, std::vector<ExecNoticeRecord>& notices);

// Room for this many waiting events (1249 to 16 Mi) in the driver's queue.
DWORD SetQueueCapacity(HANDLE device, DWORD events);

// The driver's statistics of the current or last capture; nothing when it
// can't tell (a driver without them, a reply too short).
std::optional<CaptureStatistics> ReadCaptureStatistics(HANDLE device, DeviceCall call = DeviceIoControl);
