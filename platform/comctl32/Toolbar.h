#pragma once
// The "ToolbarWindow32" window: a ToolbarModel laid out by ToolbarGeometry,
// its images in an image list, hot and pressed buttons under the mouse,
// WM_COMMAND to the parent on a click, TBN_HOTITEMCHANGE when the hot button
// changes, and with TBSTYLE_TOOLTIPS a tooltip window of its own.
#include <vector>

#include "platform/comctl32/ToolbarGeometry.h"

namespace zx::comctl32 {

class Toolbar {
public:
    explicit Toolbar(HWND hwnd) : m_hwnd(hwnd) {}
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD style() const;
    bool vertical() const { return (style() & CCS_VERT) != 0; }
    ToolbarMetrics metrics() const;
    void relayout();
    RECT rectOf(int index) const;

    LRESULT addBitmap(int count, const TBADDBITMAP* bitmap);
    LRESULT insertButtons(int index, int count, const TBBUTTON* buttons);
    LRESULT deleteButton(int index);
    LRESULT getButton(int index, TBBUTTON* out) const;
    LRESULT changeState(int command, BYTE bits, bool on);
    LRESULT setState(int command, BYTE state);
    LRESULT setRows(int rows, RECT* out);
    void autoSize();

    void paint();
    void paintButton(HDC dc, int index);
    void invalidateButton(int index);

    void onMouseMove(POINT point);
    void onButtonDown(POINT point);
    void onButtonUp(POINT point);
    void onLeaveCheck();
    void setHot(int index, DWORD flags);
    void relayToTooltip(UINT message, WPARAM wParam, LPARAM lParam);
    void createTooltip();
    void updateToolRects();

    HWND m_hwnd;
    ToolbarModel m_model;
    std::vector<RECT> m_rects;
    HIMAGELIST m_images = nullptr;
    int m_imageCount = 0;
    SIZE m_bitmapSize{16, 15};
    SIZE m_buttonSize{0, 0}; // 0: from the bitmap size and the font
    int m_hot = -1;
    int m_pressed = -1; // the button the mouse went down on
    bool m_pressedInside = false;
    bool m_leaveTimer = false;
    HWND m_tooltip = nullptr;
    std::vector<int> m_toolIds; // the tools this bar gave its tooltip
    int m_rows = 1;
};

LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace zx::comctl32
