#pragma once
// The buttons of a toolbar, in order: separators and buttons with their
// command ids, image indexes, states and styles. Pure, tested without windows.
#include <vector>

#include "platform/comctl32/bars.h"

namespace zx::comctl32 {

struct ToolButton {
    int image = 0;
    int command = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = TBSTYLE_BUTTON;
    DWORD_PTR data = 0;
    INT_PTR string = 0;

    bool isSeparator() const { return (style & TBSTYLE_SEP) != 0; }
    bool isHidden() const { return (state & TBSTATE_HIDDEN) != 0; }
    bool isEnabled() const { return (state & TBSTATE_ENABLED) != 0; }
    // A button the mouse can press: shown, enabled, not a separator.
    bool isPressable() const { return !isSeparator() && !isHidden() && isEnabled(); }
};

ToolButton ToolButtonFrom(const TBBUTTON& button);
TBBUTTON ToTBBUTTON(const ToolButton& button);

class ToolbarModel {
public:
    int count() const { return static_cast<int>(m_buttons.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    const ToolButton& at(int index) const { return m_buttons[static_cast<size_t>(index)]; }
    const std::vector<ToolButton>& buttons() const { return m_buttons; }

    // Index -1 or past the end appends. False for another negative index.
    bool insert(int index, const ToolButton& button);
    bool remove(int index);
    // The first button with this command (separators excluded), or -1.
    int indexOfCommand(int command) const;

    // By command id; false when no button has it.
    bool setState(int command, BYTE state);
    bool changeState(int command, BYTE bits, bool on);
    // -1 for an unknown command.
    int state(int command) const;
    void setStateAt(int index, BYTE state) { m_buttons[static_cast<size_t>(index)].state = state; }

private:
    std::vector<ToolButton> m_buttons;
};

} // namespace zx::comctl32
