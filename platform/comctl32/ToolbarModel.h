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

    bool IsSeparator() const { return (style & TBSTYLE_SEP) != 0; }
    bool IsHidden() const { return (state & TBSTATE_HIDDEN) != 0; }
    bool IsEnabled() const { return (state & TBSTATE_ENABLED) != 0; }
    // A button the mouse can press: shown, enabled, not a separator.
    bool IsPressable() const { return !IsSeparator() && !IsHidden() && IsEnabled(); }
};

ToolButton ToolButtonFrom(const TBBUTTON& button);
TBBUTTON ToTBBUTTON(const ToolButton& button);

class ToolbarModel {
public:
    int Count() const { return static_cast<int>(m_buttons.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const ToolButton& At(int index) const { return m_buttons[static_cast<size_t>(index)]; }
    const std::vector<ToolButton>& Buttons() const { return m_buttons; }

    // Index -1 or past the end appends. False for another negative index.
    bool Insert(int index, const ToolButton& button);
    bool Remove(int index);
    // The first button with this command (separators excluded), or -1.
    int IndexOfCommand(int command) const;

    // By command id; false when no button has it.
    bool SetState(int command, BYTE state);
    bool ChangeState(int command, BYTE bits, bool on);
    // -1 for an unknown command.
    int State(int command) const;
    void SetStateAt(int index, BYTE state) { m_buttons[static_cast<size_t>(index)].state = state; }

private:
    std::vector<ToolButton> m_buttons;
};

}  // namespace zx::comctl32
