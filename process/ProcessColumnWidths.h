#pragma once
// The process list's two columns share the list's client width less a
// vertical scroll bar: 80 % for the name, 20 % for the id, each rounded down.
struct ProcessColumnWidths {
    int cxName;
    int cxPid;
};

constexpr ProcessColumnWidths ComputeProcessColumnWidths(int cxClient, int cxVScroll)
{
    const int available = cxClient - cxVScroll;
    return {80 * available / 100, 20 * available / 100};
}
