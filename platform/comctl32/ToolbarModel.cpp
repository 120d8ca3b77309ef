#include "platform/comctl32/ToolbarModel.h"

namespace zx::comctl32 {

ToolButton ToolButtonFrom(const TBBUTTON& button) {
    return {button.iBitmap, button.idCommand, button.fsState, button.fsStyle, button.dwData, button.iString};
}

TBBUTTON ToTBBUTTON(const ToolButton& button) {
    TBBUTTON out{};
    out.iBitmap = button.image;
    out.idCommand = button.command;
    out.fsState = button.state;
    out.fsStyle = button.style;
    out.dwData = button.data;
    out.iString = button.string;
    return out;
}

bool ToolbarModel::Insert(int index, const ToolButton& button) {
    if (index < -1) return false;
    if (index == -1 || index > Count()) index = Count();
    m_buttons.insert(m_buttons.begin() + index, button);
    return true;
}

bool ToolbarModel::Remove(int index) {
    if (!Valid(index)) return false;
    m_buttons.erase(m_buttons.begin() + index);
    return true;
}

int ToolbarModel::IndexOfCommand(int command) const {
    for (int i = 0; i < Count(); ++i) {
        if (!At(i).IsSeparator() && At(i).command == command) return i;
    }
    return -1;
}

bool ToolbarModel::SetState(int command, BYTE state) {
    const int index = IndexOfCommand(command);
    if (index < 0) return false;
    SetStateAt(index, state);
    return true;
}

bool ToolbarModel::ChangeState(int command, BYTE bits, bool on) {
    const int index = IndexOfCommand(command);
    if (index < 0) return false;
    const BYTE state = At(index).state;
    SetStateAt(index, static_cast<BYTE>(on ? (state | bits) : (state & ~bits)));
    return true;
}

int ToolbarModel::State(int command) const {
    const int index = IndexOfCommand(command);
    return index < 0 ? -1 : At(index).state;
}

}  // namespace zx::comctl32
