#include "platform/display/Backends.h"
#include "platform/display/CellDisplay.h"
#include "platform/display/CloseSignals.h"

namespace zx::display {
namespace {

class HeadlessDisplay final : public CellDisplay {
public:
    HeadlessDisplay(int columns, int rows) : CellDisplay(columns, rows) {}
    // Nobody looks: boxes print their text and take their default answer.
    DisplayCapabilities capabilities() const override { return {}; }
};

} // namespace

std::unique_ptr<Display> CreateHeadlessDisplay(int columns, int rows)
{
    auto display = std::make_unique<HeadlessDisplay>(columns, rows);
    WatchCloseSignals([target = display.get()] { target->deliver(Close()); });
    return display;
}

} // namespace zx::display
