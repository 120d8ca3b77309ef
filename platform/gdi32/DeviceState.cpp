/*
 * Reads and changes the drawing state of a device context: colours, background mode, origin, clip
 * box and the stack of saved states. Each function goes through WithDC, which looks up the handle
 * and runs a small lambda on the context. The origin and the clip are kept apart: the clip is
 * stored in canvas coordinates and is converted when callers pass or ask for logical ones.
 */
#include <utility>

#include "platform/gdi32/GdiObjects.h"
#include "platform/kernel32/kernel32.h"

using namespace zx::gdi32;

namespace {

// Runs `f` on the context, or sets the last error and returns `failure` when the handle is
// unknown. `failure` also fixes the result type, to which whatever `f` returns is cast.
template <class R, class F>
R WithDC(HDC handle, R failure, F&& f)
{
    auto dc = LookupDC(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return failure;
    }
    return static_cast<R>(f(*dc));
}

} // namespace

COLORREF SetTextColor(HDC dc, COLORREF colour)
{
    return WithDC(dc, CLR_INVALID, [&](DeviceContext& d) { return std::exchange(d.state.textColour, colour); });
}

COLORREF GetTextColor(HDC dc)
{
    return WithDC(dc, CLR_INVALID, [](DeviceContext& d) { return d.state.textColour; });
}

COLORREF SetBkColor(HDC dc, COLORREF colour)
{
    return WithDC(dc, CLR_INVALID, [&](DeviceContext& d) { return std::exchange(d.state.backColour, colour); });
}

COLORREF GetBkColor(HDC dc)
{
    return WithDC(dc, CLR_INVALID, [](DeviceContext& d) { return d.state.backColour; });
}

int SetBkMode(HDC dc, int mode)
{
    // Checked before the handle, so a bad mode leaves the context unchanged. Zero can mean failure
    // because neither mode has that value.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithDC(dc, 0, [&](DeviceContext& d) { return std::exchange(d.state.backMode, mode); });
}

int GetBkMode(HDC dc)
{
    return WithDC(dc, 0, [](DeviceContext& d) { return d.state.backMode; });
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return WithDC(dc, FALSE, [&](DeviceContext& d) {
        if (previous)
            *previous = d.state.origin;
        // The clip box stays where it is on the surface.
        d.state.origin = {x, y};
        return TRUE;
    });
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT origin)
{
    return WithDC(dc, FALSE, [&](DeviceContext& d) {
        if (!origin)
            return FALSE;
        *origin = d.state.origin;
        return TRUE;
    });
}

int GetClipBox(HDC dc, LPRECT box)
{
    return WithDC(dc, ERROR, [&](DeviceContext& d) {
        if (!box)
            return ERROR;
        // Back to logical coordinates: a clip starting at 100 with the origin at 90 is reported as
        // 10.
        const auto& c = d.state.clip;
        *box = {c.left - d.state.origin.x, c.top - d.state.origin.y, c.right - d.state.origin.x,
                c.bottom - d.state.origin.y};
        return c.empty() ? NULLREGION : SIMPLEREGION;
    });
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    return WithDC(dc, ERROR, [&](DeviceContext& d) {
        // This can only shrink the clip; going back to a wider one takes a SaveDC beforehand and a
        // RestoreDC after.
        d.state.clip = zx::display::Intersect(d.state.clip, d.toCanvas(RECT{left, top, right, bottom}));
        return d.state.clip.empty() ? NULLREGION : SIMPLEREGION;
    });
}

int SaveDC(HDC dc)
{
    return WithDC(dc, 0, [](DeviceContext& d) {
        d.saved.push_back(d.state);
        // The depth after the push serves as a one-based identifier for RestoreDC, leaving 0 for
        // failure.
        return static_cast<int>(d.saved.size());
    });
}

BOOL RestoreDC(HDC dc, int saved)
{
    return WithDC(dc, FALSE, [&](DeviceContext& d) {
        // Negative: relative to the latest save, -1 being the latest.
        int index = saved < 0 ? static_cast<int>(d.saved.size()) + saved + 1 : saved;
        // With three saves, -1 gives 3 and -3 gives 1; 0, 4 and -4 are refused and the state stays
        // as it was.
        if (index < 1 || index > static_cast<int>(d.saved.size()))
            return FALSE;
        d.state = d.saved[static_cast<std::size_t>(index) - 1];
        // Drops the restored save and the later ones, so their identifiers are handed out again.
        d.saved.resize(static_cast<std::size_t>(index) - 1);
        return TRUE;
    });
}
