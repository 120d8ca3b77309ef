#pragma once
// What happens when the window system goes away under the window (its server
// ended, the connection broke): Xlib would end the process on the spot, with
// the driver service still registered. Instead the program is told to close
// in order, as after a terminal's hang-up, and the thread that noticed waits
// while it does: Xlib ends the process when its handler returns.
#include <functional>

namespace zx::display {

// Installs the handler for the process; `closeInOrder` is called once, on
// the thread whose call to the window system failed (the window's own: no
// other calls it). An empty function puts Xlib's own handler back.
void WhenWindowSystemGoes(std::function<void()> closeInOrder);

} // namespace zx::display
