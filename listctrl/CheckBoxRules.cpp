#include "listctrl/CheckBoxRules.h"

namespace {
constexpr UINT kHitOnItem = 0x000E;
constexpr UINT kHitOnStateIcon = 0x0008;
constexpr DWORD kStyleOwnerDrawFixed = 0x0400;
} // namespace

bool IsPressOnCheckBox(int row, UINT hitFlags, DWORD style, int x, int iconLeft)
{
    if (row < 0)
        return false;
    if (hitFlags == kHitOnItem && (style & kStyleOwnerDrawFixed) != 0)
        return x < iconLeft;
    return (hitFlags & kHitOnStateIcon) != 0;
}

PressAction DecidePress(bool onCheckBox, bool rowSelected)
{
    if (!onCheckBox)
        return PressAction::ControlHandles;
    return rowSelected ? PressAction::SetSelectedRows : PressAction::ToggleRow;
}
