#include "platform/user32/DialogLayout.h"

#include "platform/user32/FrameLayout.h"

#include <algorithm>


namespace zx::user32 {

namespace {

LONG Scaled(LONG units, int base, int per)
{
    const long long scaled = static_cast<long long>(units) * base;
    const long long half = per / 2;
    return static_cast<LONG>(scaled >= 0 ? (scaled + half) / per : -((-scaled + half) / per));
}

FrameMetrics DialogFrameMetrics(const DialogMetrics& metrics)
{
    FrameMetrics frame;
    frame.border = frame.dialogFrame = frame.sizingFrame = metrics.frameBorder;
    frame.captionHeight = metrics.captionHeight;
    return frame;
}

} // namespace

RECT DialogUnitsToPixels(const RECT& units, DialogBaseUnits base)
{
    return {Scaled(units.left, base.baseX, 4), Scaled(units.top, base.baseY, 8), Scaled(units.right, base.baseX, 4),
            Scaled(units.bottom, base.baseY, 8)};
}

DialogLayout LayOutDialog(const DLGTEMPLATE& dialogTemplate, const DialogMetrics& metrics)
{
    const DialogBaseUnits base = metrics.base;
    const int border = metrics.controlBorder;
    DialogLayout layout;
    RECT area = DialogUnitsToPixels({0, 0, dialogTemplate.cx, dialogTemplate.cy}, base);
    AdjustForFrame(area, FrameStyle{(dialogTemplate.style & ~WS_CHILD) | WS_POPUP, DialogExStyle(dialogTemplate), false},
                   DialogFrameMetrics(metrics));
    layout.window = {area.right - area.left, area.bottom - area.top};
    for (const zx::res::DialogItem& item : dialogTemplate.items) {
        RECT frame = DialogUnitsToPixels({item.x, item.y, item.x + item.cx, item.y + item.cy}, base);
        RECT window = frame;
        if (item.style & WS_BORDER) {
            InflateRect(&window, -border, -border);
            window.right = std::max(window.right, window.left);
            window.bottom = std::max(window.bottom, window.top);
        }
        layout.frames.push_back(frame);
        layout.controls.push_back(window);
    }
    return layout;
}

DWORD DialogExStyle(const DLGTEMPLATE& dialogTemplate)
{
    return dialogTemplate.exStyle | ((dialogTemplate.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
}

POINT CentreOnScreen(SIZE window, SIZE screen, SIZE grain)
{
    const LONG stepX = std::max<LONG>(grain.cx, 1), stepY = std::max<LONG>(grain.cy, 1);
    LONG x = std::max<LONG>(0, (screen.cx - window.cx) / 2) / stepX * stepX;
    LONG y = std::max<LONG>(0, (screen.cy - window.cy) / 2) / stepY * stepY;
    return {x, y};
}

} // namespace zx::user32
