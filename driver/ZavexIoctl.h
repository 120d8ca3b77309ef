#pragma once
// The driver's control codes: device type 0x8F00, functions 1 to 5 as the
// application has always used them, and our own: 6 for the capture's
// statistics, 7 to follow children, 8 to size the queue, 9 for the exec
// notices; buffered transfer, any access.
#include "platform/kernel32/WinTypes.h"

constexpr DWORD ZAVEX_DEVICE_TYPE = 0x8F00;

constexpr DWORD ZavexControlCode(DWORD function)
{
    constexpr DWORD kBuffered = 0;
    constexpr DWORD kAnyAccess = 0;
    return (ZAVEX_DEVICE_TYPE << 16) | (kAnyAccess << 14) | (function << 2) | kBuffered;
}

constexpr DWORD IOCTL_ZAVEX_GET_SERVICE_TABLE = ZavexControlCode(1);
constexpr DWORD IOCTL_ZAVEX_READ_EVENTS = ZavexControlCode(2);
constexpr DWORD IOCTL_ZAVEX_SET_READ_PARAMETER = ZavexControlCode(3);
constexpr DWORD IOCTL_ZAVEX_SET_PROCESS_LIST = ZavexControlCode(4);
constexpr DWORD IOCTL_ZAVEX_APPLY_PROCESS_LIST = ZavexControlCode(5);
constexpr DWORD IOCTL_ZAVEX_GET_CAPTURE_STATISTICS = ZavexControlCode(6);
constexpr DWORD IOCTL_ZAVEX_SET_FOLLOW_CHILDREN = ZavexControlCode(7);
constexpr DWORD IOCTL_ZAVEX_SET_QUEUE_CAPACITY = ZavexControlCode(8);
constexpr DWORD IOCTL_ZAVEX_READ_EXEC_NOTICES = ZavexControlCode(9);

static_assert(IOCTL_ZAVEX_GET_SERVICE_TABLE == 0x8F000004);
static_assert(IOCTL_ZAVEX_APPLY_PROCESS_LIST == 0x8F000014);
static_assert(IOCTL_ZAVEX_GET_CAPTURE_STATISTICS == 0x8F000018);
static_assert(IOCTL_ZAVEX_SET_FOLLOW_CHILDREN == 0x8F00001C);
static_assert(IOCTL_ZAVEX_SET_QUEUE_CAPACITY == 0x8F000020);
static_assert(IOCTL_ZAVEX_READ_EXEC_NOTICES == 0x8F000024);

// Reply sizes the application asks for.
constexpr DWORD ZAVEX_SERVICE_TABLE_REPLY_SIZE = 2048;
constexpr DWORD ZAVEX_EVENT_BATCH_SIZE = 20000;
constexpr DWORD ZAVEX_READ_PARAMETER = 500;
