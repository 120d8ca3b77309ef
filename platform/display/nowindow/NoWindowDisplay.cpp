// A build without the window backend: asking for a window finds none, and
// the program runs without a screen, saying why.
#include "platform/display/Backends.h"

namespace zx::display {

std::unique_ptr<Display> CreateWindowDisplay(std::string& why)
{
    why = "this build has no window display";
    return nullptr;
}

} // namespace zx::display
