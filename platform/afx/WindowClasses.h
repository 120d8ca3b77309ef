#pragma once
// The framework's window classes. A window the framework creates runs
// AfxWndProc; for a system class such as a control, a superclass of it is
// registered whose procedure is AfxWndProc and whose own procedure (the
// "super" procedure) is the control's.
#include "platform/user32/user32.h"

namespace zx::afx {

struct FrameworkClass {
    const char* name; // to pass to CreateWindowEx; null when the class does not exist
    WNDPROC superProc;
};

// The framework class for a requested class name (null: the framework's plain window class).
FrameworkClass FrameworkClassFor(const char* requested);
// The super procedure of a framework class, by the name a window reports.
WNDPROC SuperProcOf(HWND window);

} // namespace zx::afx
