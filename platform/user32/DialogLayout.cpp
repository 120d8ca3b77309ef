#include "platform/user32/DialogLayout.h"

#include <algorithm>

#include "platform/display/Canvas.h"

namespace zx::user32 {

RECT DialogUnitsToPixels(const RECT& units)
{
    return {units.left * kDialogUnitPixels, units.top * kDialogUnitPixels, units.right * kDialogUnitPixels,
            units.bottom * kDialogUnitPixels};
}

DialogLayout LayOutDialog(const DLGTEMPLATE& dialogTemplate)
{
    DialogLayout layout;
    RECT area = DialogUnitsToPixels({0, 0, dialogTemplate.cx, dialogTemplate.cy});
    AdjustWindowRectEx(&area, (dialogTemplate.style & ~WS_CHILD) | WS_POPUP, FALSE, DialogExStyle(dialogTemplate));
    layout.window = {area.right - area.left, area.bottom - area.top};
    for (const zx::res::DialogItem& item : dialogTemplate.items) {
        RECT frame = DialogUnitsToPixels({item.x, item.y, item.x + item.cx, item.y + item.cy});
        RECT window = frame;
        if (item.style & WS_BORDER) {
            InflateRect(&window, -kDialogControlBorder, -kDialogControlBorder);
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

POINT CentreOnScreen(SIZE window, SIZE screen)
{
    using zx::display::kCharHeight;
    using zx::display::kCharWidth;
    int x = std::max(0, (screen.cx - window.cx) / 2) / kCharWidth * kCharWidth;
    int y = std::max(0, (screen.cy - window.cy) / 2) / kCharHeight * kCharHeight;
    return {x, y};
}

} // namespace zx::user32
