#pragma once
// What the window manager needs of device contexts: one over a screen canvas
// with the window's origin and visible box, less what windows above it cover.
#include <span>

#include "platform/display/Canvas.h"
#include "platform/gdi32/gdi32.h"

namespace zx::gdi32 {

HDC CreateScreenDC(display::Canvas& canvas, POINT origin, display::PixelRect clip, void* window);
// `covered`: parts of the screen (canvas coordinates) the DC never draws on.
HDC CreateScreenDC(display::Canvas& canvas, POINT origin, display::PixelRect clip,
                   std::span<const display::PixelRect> covered, void* window);
// Frees a DC made by CreateScreenDC; false when it is not one.
bool ReleaseScreenDC(HDC dc);
void* WindowOfDC(HDC dc);

} // namespace zx::gdi32
