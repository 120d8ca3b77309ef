/*
 * Registers the window classes of the list view, header, toolbar, status bar and tooltip, each
 * bound to its window procedure. The work is done once per process, under a once flag, so later or
 * concurrent calls register nothing more.
 */
#include <mutex>

#include "platform/comctl32/Header.h"
#include "platform/comctl32/ListView.h"
#include "platform/comctl32/StatusBar.h"
#include "platform/comctl32/Toolbar.h"
#include "platform/comctl32/Tooltip.h"
#include "platform/user32/ControlState.h"
#include "platform/user32/extensions.h"

namespace {

void RegisterControl(LPCSTR name, WNDPROC proc, UINT style, int background)
{
    WNDCLASSA wc{};
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = zx::user32::kControlStateBytes; // each control's state
    wc.lpszClassName = name;
    // A class background may be a system colour's index plus one, which keeps colour 0 apart from
    // null. So COLOR_BTNFACE (15) is passed as 16, and -1 gives no background brush.
    wc.hbrBackground = background >= 0 ? reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1)) : nullptr;
    RegisterClassA(&wc);
}

} // namespace

void InitCommonControls()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterControl(WC_LISTVIEWA, zx::comctl32::ListViewProc, CS_DBLCLKS, -1);
        zx::user32::DeclareSelfContained(zx::comctl32::ListViewProc, zx::comctl32::ListView::kSelfContainedQueries);
        RegisterControl(WC_HEADERA, zx::comctl32::HeaderProc, CS_DBLCLKS, -1);
        RegisterControl(TOOLBARCLASSNAMEA, zx::comctl32::ToolbarProc, CS_DBLCLKS, COLOR_BTNFACE);
        RegisterControl(STATUSCLASSNAMEA, zx::comctl32::StatusBarProc, CS_DBLCLKS, COLOR_BTNFACE);
        RegisterControl(TOOLTIPS_CLASSA, zx::comctl32::TooltipProc, CS_SAVEBITS, COLOR_INFOBK);
    });
}
