#pragma once
#include "platform/afx/afx.h"
#include "trace/CDeviceHandleOwner.h"

class CZavexGuiApp : public CWinApp, public CDeviceHandleOwner {
public:
    CZavexGuiApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    void DoWaitCursor(int code) override;

    // Valid from a successful start-up to shutdown; every user of the
    // driver reaches the device through it.
    HANDLE GetDeviceHandle() const override { return m_hDevice; }
    HANDLE OpenDeviceAgain() const override;
    void ReplaceDeviceHandle(HANDLE device) override;

    // Written by start-up, before any other thread exists, and by a
    // replacement while no worker runs.
    HANDLE m_hDevice = nullptr;

    // Whether start-up gave up with the install box: the program then ends
    // with a failure status.
    BOOL m_bStartupFailed = FALSE;

    afx_msg void OnAppAbout();

protected:
    // The second half of start-up: document template, command line, main window.
    virtual BOOL InitMainWindow();

    DECLARE_MESSAGE_MAP()
};
