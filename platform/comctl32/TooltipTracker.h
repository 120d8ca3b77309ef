#pragma once
// When a tooltip shows: after the pointer rests on a tool for the initial
// delay; at once when it moves on to another tool while a tip shows; never
// again on the same tool after a click or the automatic pop, until the
// pointer leaves it. Pure: the window feeds it events and carries out the
// action it returns.
#include <cstdint>
#include <optional>

namespace zx::comctl32 {

struct ToolKey {
    const void* window = nullptr;
    std::uintptr_t id = 0;
    friend bool operator==(const ToolKey&, const ToolKey&) = default;
};

enum class TipAction {
    None,
    WaitInitial, // (re)start the initial delay
    Show,        // show the tip of current() and start the automatic pop delay
    Hide,        // hide the tip and stop any delay
};

class TooltipTracker {
public:
    // The pointer moved; `tool` is the tool under it, if any.
    TipAction pointerAt(std::optional<ToolKey> tool);
    TipAction delayEnded();
    TipAction buttonPressed();
    // The tip is taken away from outside (the bar was left, a tool removed).
    TipAction pop();

    std::optional<ToolKey> current() const { return m_tool; }
    bool showing() const { return m_state == State::Shown; }

private:
    enum class State { Idle, Waiting, Shown, Spent };
    State m_state = State::Idle;
    std::optional<ToolKey> m_tool;
};

} // namespace zx::comctl32
