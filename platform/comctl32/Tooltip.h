#pragma once
// The "tooltips_class32" window: a popup that shows one tool's text near the
// pointer, when its TooltipTracker says so. Tools are rectangles of other
// windows; their owners relay mouse messages with TTM_RELAYEVENT.
#include <string>
#include <vector>

#include "platform/comctl32/TooltipTracker.h"
#include "platform/comctl32/bars.h"

namespace zx::comctl32 {

class Tooltip {
public:
    explicit Tooltip(HWND hwnd) : m_hwnd(hwnd) {}
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Tool {
        HWND window;
        UINT_PTR id;
        RECT rect;
        bool callback;
        std::string text;
    };

    Tool* find(HWND window, UINT_PTR id);
    std::optional<ToolKey> toolAt(HWND window, POINT point) const;
    void relay(const MSG& msg);
    void carry(TipAction action);
    std::string textOf(const Tool& tool);
    void showTip();
    void paint();

    HWND m_hwnd;
    std::vector<Tool> m_tools;
    TooltipTracker m_tracker;
    bool m_active = true;
    UINT m_initialMs = 500;
    UINT m_autoPopMs = 5000;
    std::string m_shown;
};

LRESULT CALLBACK TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace zx::comctl32
