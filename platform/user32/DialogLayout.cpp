#include "platform/user32/DialogLayout.h"

#include <algorithm>


namespace zx::user32 {

namespace {

LONG Scaled(LONG units, int base, int per)
{
    const long long scaled = static_cast<long long>(units) * base;
    const long long half = per / 2;
    return static_cast<LONG>(scaled >= 0 ? (scaled + half) / per : -((-scaled + half) / per));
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
    layout.captionHeight = (dialogTemplate.style & WS_CAPTION) == WS_CAPTION ? metrics.captionHeight : 0;
    RECT area = DialogUnitsToPixels({0, 0, dialogTemplate.cx, dialogTemplate.cy}, base);
    layout.window = {area.right, area.bottom + layout.captionHeight};
    for (const zx::res::DialogItem& item : dialogTemplate.items) {
        RECT frame = DialogUnitsToPixels({item.x, item.y, item.x + item.cx, item.y + item.cy}, base);
        OffsetRect(&frame, 0, layout.captionHeight);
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

POINT CentreOnScreen(SIZE window, SIZE screen, SIZE grain)
{
    const LONG stepX = std::max<LONG>(grain.cx, 1), stepY = std::max<LONG>(grain.cy, 1);
    LONG x = std::max<LONG>(0, (screen.cx - window.cx) / 2) / stepX * stepX;
    LONG y = std::max<LONG>(0, (screen.cy - window.cy) / 2) / stepY * stepY;
    return {x, y};
}

} // namespace zx::user32
