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

private:
    CloseSignals m_closeSignals{[this](CloseCause) { deliver(Close()); }};
};

} // namespace

std::unique_ptr<Display> CreateHeadlessDisplay(int columns, int rows)
{
    return std::make_unique<HeadlessDisplay>(columns, rows);
}

} // namespace zx::display
