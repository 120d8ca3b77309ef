#pragma once
#include "platform/afx/afx.h"

// Sets text to the calling thread's last error as "<system text> (errorcode = N)"
// and returns it.
CString& FormatLastError(CString& text);
