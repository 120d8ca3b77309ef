#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/display/Backends.h"

namespace zx::display {
namespace {

// The headless screen's size when nothing else says: a common terminal's.
constexpr int kHeadlessColumns = 80;
constexpr int kHeadlessRows = 24;

bool Set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

enum class Choice { Terminal, Window, Headless };

// ZAVEX_DISPLAY=tty|x11|headless; without it the terminal the program was
// started in, else a window where a desktop can be reached, else none.
Choice Choose(std::string_view name)
{
    if (name == "tty")
        return Choice::Terminal;
    if (name == "x11")
        return Choice::Window;
    if (!name.empty())
        return Choice::Headless;
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
        return Choice::Terminal;
    if (Set("DISPLAY") || Set("WAYLAND_DISPLAY"))
        return Choice::Window;
    return Choice::Headless;
}

std::unique_ptr<Display> ChooseDisplay()
{
    const char* chosen = std::getenv("ZAVEX_DISPLAY");
    const Choice choice = Choose(chosen ? chosen : "");
    if (choice == Choice::Terminal)
        if (auto terminal = CreateTerminalDisplay())
            return terminal;
    if (choice == Choice::Window) {
        std::string why;
        if (auto window = CreateWindowDisplay(why))
            return window;
        std::fprintf(stderr, "zavex: no window (%s); running without a screen\n", why.c_str());
    }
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
