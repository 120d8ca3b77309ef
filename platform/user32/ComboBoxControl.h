#pragma once
// The "ComboBox" class's procedure, which dialogs register.
#include "platform/user32/user32.h"

namespace zx::user32 {
LRESULT CALLBACK ComboBoxProc(HWND comboBox, UINT message, WPARAM wParam, LPARAM lParam);
} // namespace zx::user32
