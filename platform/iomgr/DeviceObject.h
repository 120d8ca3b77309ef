#pragma once
// What a device handle is, whether the driver runs in this process or in a
// daemon: DeviceIoControl only sees this.
#include <span>

#include "platform/kernel32/KernelObject.h"
#include "platform/kernel32/WinError.h"

namespace zx::iomgr {

class DeviceObject : public kernel32::KernelObject {
public:
    // Returns ERROR_SUCCESS or the code DeviceIoControl reports.
    virtual DWORD control(DWORD code, std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes) = 0;
};

} // namespace zx::iomgr
