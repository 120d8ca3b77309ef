#pragma once
// What the trace view and its worker need of the application: the open
// driver device. The application implements it, so trace/ does not depend
// on the application class.
#include "platform/afx/afx.h"

class CDeviceHandleOwner {
public:
    // Valid from a successful start-up to shutdown.
    virtual HANDLE GetDeviceHandle() const = 0;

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
