#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/display/Backends.h"

namespace zx::display {
namespace {

// The headless screen's size when nothing else says: a common terminal's.
constexpr int kHeadlessColumns = 80;
constexpr int kHeadlessRows = 24;

std::unique_ptr<Display> ChooseDisplay()
{
    const char* chosen = std::getenv("ZAVEX_DISPLAY");
    std::string_view name = chosen ? chosen : "";
    bool wantTerminal = name == "tty" || (name.empty() && ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO));
    if (wantTerminal)
        if (auto terminal = CreateTerminalDisplay())
            return terminal;
    return CreateHeadlessDisplay(kHeadlessColumns, kHeadlessRows);
}

} // namespace

Display& CurrentDisplay()
{
    // Never destroyed: windows of threads that outlive main may still paint.
    static Display* display = ChooseDisplay().release();
    return *display;
}

} // namespace zx::display
