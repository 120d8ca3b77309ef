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
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Style() const;
    bool Vertical() const { return (Style() & CCS_VERT) != 0; }
    ToolbarMetrics Metrics() const;
    void Relayout();
    RECT RectOf(int index) const;

    LRESULT AddBitmap(int count, const TBADDBITMAP* bitmap);
    LRESULT InsertButtons(int index, int count, const TBBUTTON* buttons);
    LRESULT DeleteButton(int index);
    LRESULT GetButton(int index, TBBUTTON* out) const;
    LRESULT ChangeState(int command, BYTE bits, bool on);
    LRESULT SetState(int command, BYTE state);
    LRESULT SetRows(int rows, RECT* out);
    void AutoSize();

    void Paint();
    void PaintButton(HDC dc, int index);
    void InvalidateButton(int index);

    void OnMouseMove(POINT point);
    void OnButtonDown(POINT point);
    void OnButtonUp(POINT point);
    void OnLeaveCheck();
    void SetHot(int index, DWORD flags);
    void RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateTooltip();
    void UpdateToolRects();

    HWND m_hwnd;
    ToolbarModel m_model;
    std::vector<RECT> m_rects;
    HIMAGELIST m_images = nullptr;
    int m_imageCount = 0;
    SIZE m_bitmapSize{16, 15};
    SIZE m_buttonSize{0, 0};  // 0: from the bitmap size and the font
    int m_hot = -1;
    int m_pressed = -1;       // the button the mouse went down on
    bool m_pressedInside = false;
    bool m_leaveTimer = false;
    HWND m_tooltip = nullptr;
    std::vector<int> m_toolIds;  // the tools this bar gave its tooltip
    int m_rows = 1;
};

LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zx::comctl32
