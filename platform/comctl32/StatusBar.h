#pragma once
// The "msctls_statusbar32" window: panes of text along the bottom of its
// parent. WM_SETTEXT is pane 0; SB_SIMPLE shows one pane across the bar.
#include <vector>

#include "platform/comctl32/StatusBarLayout.h"

namespace zx::comctl32 {

class StatusBar {
public:
    explicit StatusBar(HWND hwnd) : m_hwnd(hwnd) {}
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD style() const;
    int height() const;
    int gap() const;
    std::vector<RECT> rects() const;
    LRESULT setParts(int count, const int* rights);
    LRESULT setText(int part, UINT style, LPCSTR text);
    LRESULT getText(int part, LPSTR buffer) const;
    void autoSize();
    void paint();
    void paintPaneBorder(HDC dc, const RECT& pane, UINT paneStyle) const;
    void invalidatePart(int part);

    HWND m_hwnd;
    std::vector<StatusPane> m_panes{StatusPane{}};
    StatusPane m_simple;
    bool m_isSimple = false;
    int m_minHeight = 0;
};

LRESULT CALLBACK StatusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace zx::comctl32
