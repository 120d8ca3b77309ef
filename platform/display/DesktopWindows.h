#pragma once
// The top-level windows of the window system as a display that gives each
// one a window of the desktop sees them: where each is on the screen, what
// kind of desktop window it needs, whom it belongs to.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Canvas.h"
#include "platform/display/InputEvent.h"

namespace zx::display {

enum class DesktopWindowKind {
    Main,  // a captioned window of nobody's: the window manager frames it
    Owned, // a captioned window of another's (a dialog, a box): framed, kept above its owner
    Tool,  // a tool window that draws its own small caption: no manager's frame, above its owner
    Popup, // menus, tooltips, drop-down lists, outlines: no frame, never managed
};

// A window's icon for the desktop's title bars and task lists: pixels
// 0xAARRGGBB, rows top to bottom. Shared and never changed once made.
struct DesktopIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct DesktopWindow {
    std::uintptr_t id = 0;    // the window system's handle
    std::uintptr_t owner = 0; // 0 for none
    DesktopWindowKind kind = DesktopWindowKind::Main;
    PixelRect rect; // screen pixels, the whole window
    std::string title;
    WindowState state = WindowState::Normal;
    bool resizable = false;
    std::shared_ptr<const DesktopIcon> icon; // null for none
    friend bool operator==(const DesktopWindow&, const DesktopWindow&) = default;
};

// Shown top-level windows, bottom to top.
using DesktopWindows = std::vector<DesktopWindow>;

} // namespace zx::display
