#include "listctrl/FullRowStyle.h"

namespace {
constexpr DWORD kStyleTypeMask = 0x0003;
constexpr DWORD kStyleReport = 0x0001;
constexpr DWORD kStyleSmallIcon = 0x0002;
constexpr DWORD kStyleOwnerDrawFixed = 0x0400;
} // namespace

bool IsReportView(DWORD style) { return (style & kStyleTypeMask) == kStyleReport; }

OwnerDrawSwitch SwitchOwnerDraw(DWORD style, bool on)
{
    OwnerDrawSwitch result;
    result.style = on ? style | kStyleOwnerDrawFixed : style & ~kStyleOwnerDrawFixed;
    result.changed = result.style != style;
    result.repaintAll = result.changed && IsReportView(result.style);
    return result;
}

DWORD FullRowCreateStyle(DWORD style) { return (style & ~kStyleSmallIcon) | kStyleReport | kStyleOwnerDrawFixed; }

bool FocusChangeRepaints(bool otherIsChildOfList, bool fullRowSel, DWORD style)
{
    return !otherIsChildOfList && fullRowSel && IsReportView(style);
}
