#include <mutex>

#include "platform/comctl32/ListView.h"

void InitCommonControls() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = zx::comctl32::ListViewProc;
        wc.lpszClassName = WC_LISTVIEWA;
        RegisterClassA(&wc);
    });
}
