#pragma once
// A driver whose daemon has ended or stopped answering: its connection is
// gone and fails every call from then on, so a capture can't go on.
#include "platform/kernel32/kernel32.h"

constexpr bool IsDriverGone(DWORD error) { return error == ERROR_DEVICE_NOT_CONNECTED || error == ERROR_TIMEOUT; }

// A driver that only stopped answering may answer a new connection.
constexpr bool MayAnswerAgain(DWORD error) { return error == ERROR_TIMEOUT; }
