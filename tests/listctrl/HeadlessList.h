#pragma once
// Window tests run on the headless display, made 640 x 384 pixels, read
// back as text and colours.
#include <cstdlib>

#include "platform/afx/afx.h"
#include "platform/display/Display.h"
#include "tests/support/HeadlessDisplay.h"

namespace listctrl_test {

using zavex_test::PumpUntilQuiet;

inline zx::display::CellGrid& Screen() { return zavex_test::HeadlessScreen(); }
// The screen column that shows pixel x.
inline int ColumnAt(int x) { return x / Screen().cellFont().cellWidth(); }

// A borderless top-level window filling the screen, the parent that
// reflects owner-draw requests to the list's object.
class TestFrame : public CWnd {
public:
    TestFrame()
    {
        zx::display::CurrentDisplay().deliver(zx::display::Resize(640, 384));
        CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 640, 384, nullptr, nullptr);
        PumpUntilQuiet();
    }
    ~TestFrame() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

} // namespace listctrl_test
