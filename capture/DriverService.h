#pragma once
// The service helpers that install the driver around a run. Each returns 1
// for success and 0 for failure, leaving the reason in the last error; none
// shows a message.
#include "platform/advapi32/advapi32.h"
#include "platform/iomgr/iomgr.h"
#include "platform/kernel32/kernel32.h"

int InstallDriver(LPCSTR serviceName, LPCSTR driverPath, HANDLE* deviceHandle);
int CreateDriverService(SC_HANDLE manager, LPCSTR serviceName, LPCSTR driverPath);
int StartDriverService(SC_HANDLE manager, LPCSTR serviceName);
// Makes an existing entry run driverPath: a stopped entry is changed; a
// running one from another file is stopped first, unless its device is held
// (then it stays, and the exclusive open fails with the sharing error).
int UseDriverFile(SC_HANDLE manager, LPCSTR serviceName, LPCSTR driverPath);
int OpenDriverDevice(LPCSTR serviceName, HANDLE* deviceHandle);
int UnloadDriver(LPCSTR serviceName);
int StopDriverService(SC_HANDLE manager, LPCSTR serviceName);
int DeleteDriverService(SC_HANDLE manager, LPCSTR serviceName);
