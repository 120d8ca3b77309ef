#pragma once
#include "platform/afx/afx.h"

// Process id to image name: the process filter dialog's table, and the trace
// view's once the dialog is confirmed.
using ProcessNameMap = CMap<DWORD, DWORD, CString, LPCSTR>;
