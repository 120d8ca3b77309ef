/*
 * Supplies a display that adds nothing to the base class except the answer that it is no terminal.
 */
#include "platform/display/Display.h"

namespace zx::display {
namespace {

class HeadlessDisplay final : public Display {
public:
    HeadlessDisplay(int columns, int rows) : Display(columns, rows) {}
    bool isTerminal() const override { return false; }
};

} // namespace

// The caller owns the result and sees it only as a Display.
std::unique_ptr<Display> CreateHeadlessDisplay(int columns, int rows)
{
    return std::make_unique<HeadlessDisplay>(columns, rows);
}

} // namespace zx::display
