#pragma once
// What the trace view and its worker need of the application: the open
// driver device. The application implements it, so trace/ does not depend
// on the application class.
#include "platform/afx/afx.h"

class CDeviceHandleOwner {
public:
    // Valid from a successful start-up to shutdown.
    virtual HANDLE GetDeviceHandle() const = 0;

    // A new handle of the same device, or INVALID_HANDLE_VALUE with the
    // reason in the last error. Safe on any thread: it changes nothing.
    virtual HANDLE OpenDeviceAgain() const
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    // Makes device the one every user reaches, closing the one it replaces;
    // only on the user-interface thread, while no worker holds the old one.
    virtual void ReplaceDeviceHandle(HANDLE device) { CloseHandle(device); }

protected:
    ~CDeviceHandleOwner() = default;
};

// The running application's device; nullptr when there is no application or
// it owns no device.
inline HANDLE GetAppDeviceHandle()
{
    const auto* owner = dynamic_cast<const CDeviceHandleOwner*>(AfxGetApp());
    return owner ? owner->GetDeviceHandle() : nullptr;
}

// The running application's device owner, or nullptr.
inline CDeviceHandleOwner* GetAppDeviceHandleOwner() { return dynamic_cast<CDeviceHandleOwner*>(AfxGetApp()); }
