/*
 * Checks the device handle lookup with no application, with one that owns no device, and with one
 * that does.
 */
#include <gtest/gtest.h>

#include "trace/CDeviceHandleOwner.h"

namespace {

class CDeviceApp : public CWinApp, public CDeviceHandleOwner {
public:
    HANDLE GetDeviceHandle() const override { return m_hDevice; }
    HANDLE m_hDevice = nullptr;
};

TEST(AppDeviceHandle, ComesFromAnApplicationThatOwnsADeviceAndIsNoneOtherwise)
{
    EXPECT_EQ(GetAppDeviceHandle(), nullptr); // no application yet
    {
        // The scope destroys this application before the next is made, so two never exist
        // together.
        CWinApp plain; // an application that owns no device
        EXPECT_EQ(GetAppDeviceHandle(), nullptr);
    }
    CDeviceApp app;
    app.m_hDevice = reinterpret_cast<HANDLE>(0x1234);
    EXPECT_EQ(GetAppDeviceHandle(), app.m_hDevice);
}

} // namespace
