#pragma once
// The outline a dragged bar shows where it would go: four thin popup
// windows along the sides of a screen rectangle, so whatever lies under
// them is drawn again when they go, on every display.
#include <array>

#include "platform/windows.h"

namespace zx::afx {

class DragOutline {
public:
    DragOutline() = default;
    DragOutline(const DragOutline&) = delete;
    DragOutline& operator=(const DragOutline&) = delete;
    ~DragOutline();

    // Shows the outline round `screen`, its sides `thick` thick (at least the
    // smallest step the display shows), owned by `owner`.
    void show(HWND owner, const RECT& screen, int thick);
    void hide();
    bool shown() const { return m_sides[0] != nullptr; }
    // Where it stands now, for tests.
    const RECT& where() const { return m_where; }

private:
    std::array<HWND, 4> m_sides{};
    RECT m_where{};
};

} // namespace zx::afx
