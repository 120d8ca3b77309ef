#pragma once
#include "platform/user32/user32.h"

// A modal box owned by the main window (when there is one), with the
// application title as caption and the exclamation icon added to `type`;
// returns the button pressed.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK);
