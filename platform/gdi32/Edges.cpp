#include "platform/gdi32/gdi32.h"
#include "platform/kernel32/kernel32.h"

namespace {

// One line of an edge: its colour on the lit sides (top, left) and on the
// shaded ones (bottom, right).
struct Line {
    int lit;
    int shaded;
};

// The classic scheme: a raised outer line is light over black, a raised
// inner one white over grey; sunken lines the other way round.
Line OuterLine(UINT edge)
{
    if (edge & BDR_RAISEDOUTER)
        return {COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    return {COLOR_3DSHADOW, COLOR_3DHILIGHT};
}

Line InnerLine(UINT edge)
{
    if (edge & BDR_RAISEDINNER)
        return {COLOR_3DHILIGHT, COLOR_3DSHADOW};
    return {COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// Draws one ring of the sides asked for, and moves those sides inwards.
void DrawLine(HDC dc, RECT& r, Line line, UINT sides)
{
    const RECT top{r.left, r.top, r.right, r.top + 1};
    const RECT left{r.left, r.top, r.left + 1, r.bottom};
    const RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
    const RECT right{r.right - 1, r.top, r.right, r.bottom};
    // Shaded sides last: their corners belong to the shadow.
    if (sides & BF_TOP)
        FillRect(dc, &top, GetSysColorBrush(line.lit));
    if (sides & BF_LEFT)
        FillRect(dc, &left, GetSysColorBrush(line.lit));
    if (sides & BF_BOTTOM)
        FillRect(dc, &bottom, GetSysColorBrush(line.shaded));
    if (sides & BF_RIGHT)
        FillRect(dc, &right, GetSysColorBrush(line.shaded));
    r.left += (sides & BF_LEFT) ? 1 : 0;
    r.top += (sides & BF_TOP) ? 1 : 0;
    r.right -= (sides & BF_RIGHT) ? 1 : 0;
    r.bottom -= (sides & BF_BOTTOM) ? 1 : 0;
}

} // namespace

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags)
{
    const DWORD type = GetObjectType(reinterpret_cast<HGDIOBJ>(dc));
    if (type != OBJ_DC && type != OBJ_MEMDC) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT inside = *rect;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER))
        DrawLine(dc, inside, OuterLine(edge), flags & BF_RECT);
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER))
        DrawLine(dc, inside, InnerLine(edge), flags & BF_RECT);
    if ((flags & BF_MIDDLE) && inside.left < inside.right && inside.top < inside.bottom)
        FillRect(dc, &inside, GetSysColorBrush(COLOR_3DFACE));
    if (flags & BF_ADJUST)
        *rect = inside;
    return TRUE;
}
