/*
 * Keeps the ordered button list and converts entries to and from TBBUTTON. Calls that take a
 * command id go through indexOfCommand, so they act on the first match and never on a separator.
 * Positions shift after an insert or remove, so indexes held elsewhere need adjusting.
 */
#include "platform/comctl32/ToolbarModel.h"

namespace zx::comctl32 {

ToolButton ToolButtonFrom(const TBBUTTON& button)
{
    return {button.iBitmap, button.idCommand, button.fsState, button.fsStyle, button.dwData, button.iString};
}

TBBUTTON ToTBBUTTON(const ToolButton& button)
{
    // Zero-initialised so that the reserved bytes, which ToolButton does not carry, go out as
    // zeros.
    TBBUTTON out{};
    out.iBitmap = button.image;
    out.idCommand = button.command;
    out.fsState = button.state;
    out.fsStyle = button.style;
    out.dwData = button.data;
    out.iString = button.string;
    return out;
}

bool ToolbarModel::insert(int index, const ToolButton& button)
{
    if (index < -1)
        return false;
    if (index == -1 || index > count())
        index = count();
    m_buttons.insert(m_buttons.begin() + index, button);
    return true;
}

bool ToolbarModel::remove(int index)
{
    if (!valid(index))
        return false;
    m_buttons.erase(m_buttons.begin() + index);
    return true;
}

int ToolbarModel::indexOfCommand(int command) const
{
    for (int i = 0; i < count(); ++i) {
        if (!at(i).isSeparator() && at(i).command == command)
            return i;
    }
    return -1;
}

bool ToolbarModel::setState(int command, BYTE state)
{
    const int index = indexOfCommand(command);
    if (index < 0)
        return false;
    setStateAt(index, state);
    return true;
}

bool ToolbarModel::changeState(int command, BYTE bits, bool on)
{
    const int index = indexOfCommand(command);
    if (index < 0)
        return false;
    const BYTE state = at(index).state;
    // Bits outside the mask survive: 0x04 with bits 0x08 becomes 0x0C when on, and 0x04 again when
    // off.
    setStateAt(index, static_cast<BYTE>(on ? (state | bits) : (state & ~bits)));
    return true;
}

int ToolbarModel::state(int command) const
{
    const int index = indexOfCommand(command);
    return index < 0 ? -1 : at(index).state;
}

} // namespace zx::comctl32
