#pragma once
// The top-level windows as windows of the desktop, where the display gives
// each its own: what they are is told to the display whenever it changes,
// and what the window manager did to one (moved, resized, minimised,
// maximised, asked to close) comes back as that window's own change.
#include <memory>

#include "platform/display/DesktopWindows.h"
#include "platform/display/InputEvent.h"
#include "platform/user32/user32.h"

namespace zx::user32 {

// The icon's pixels for the desktop, made once per icon; null for none.
std::shared_ptr<const zx::display::DesktopIcon> DesktopIconOf(HICON icon);

// A top-level window can be minimised: the display's desktop has a window
// manager to keep it.
bool CanMinimiseWindow(HWND window);

// Without the lock, on any thread, after a top-level window was created,
// shown, hidden, moved, restacked, renamed or destroyed.
void PublishDesktopWindows();

// On the display's thread: the window manager moved or resized a window,
// or changed its state; the window's thread follows (kDisplayPlaced).
void OnWindowPlaced(const zx::display::PlaceEvent& place);
// On the display's thread: the manager asked a window to close.
void OnWindowClose(HWND window);
// On the window's thread, as it retrieves kDisplayPlaced.
void HandleDisplayPlaced(HWND window);

} // namespace zx::user32
