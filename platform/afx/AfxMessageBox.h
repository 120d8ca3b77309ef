#pragma once
#include "platform/kernel32/WinTypes.h"

// A modal box with the application title as caption and the exclamation
// icon added to `type`; returns the button pressed. type 0 is MB_OK.
int AfxMessageBox(LPCSTR text, UINT type = 0);
