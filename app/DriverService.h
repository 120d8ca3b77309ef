#pragma once
// The service helpers that install the driver around a run. Each returns 1
// for success and 0 for failure, leaving the reason in the last error; none
// shows a message.
#include "platform/windows.h"

int InstallDriver(LPCSTR serviceName, LPCSTR driverPath, HANDLE* deviceHandle);
int CreateDriverService(SC_HANDLE manager, LPCSTR serviceName, LPCSTR driverPath);
int StartDriverService(SC_HANDLE manager, LPCSTR serviceName);
int OpenDriverDevice(LPCSTR serviceName, HANDLE* deviceHandle);
int UnloadDriver(LPCSTR serviceName);
int StopDriverService(SC_HANDLE manager, LPCSTR serviceName);
int DeleteDriverService(SC_HANDLE manager, LPCSTR serviceName);
