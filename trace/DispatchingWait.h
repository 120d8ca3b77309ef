#pragma once
// Device requests made on the user-interface thread. Each runs on a thread
// of its own while this one goes on dispatching its messages, so the window
// answers however long the driver takes (a silent one is bounded by the
// device's time-out). Whatever is dispatched meanwhile may run any command,
// and may destroy the window that asked: callers keep a witness.
#include <functional>

#include "platform/windows.h"

// Runs work to its end on another thread, dispatching this thread's
// messages meanwhile. A quit request met on the way is left for the main
// loop.
void RunWhileDispatching(const std::function<void()>& work);

// DeviceIoControl, with the same result and last error, that dispatches
// while it waits. Synchronous only, as DeviceIoControl.
BOOL DeviceIoControlDispatching(HANDLE device, DWORD controlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                                DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped);
