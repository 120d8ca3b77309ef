/*
 * Decides when a tip appears and goes, as a state machine that touches no window or timer. A tool
 * normally goes from Idle through Waiting and Shown to Spent, with delayEnded ending both delays.
 * In every state but Idle, m_tool names the tool concerned.
 */
#include "platform/comctl32/TooltipTracker.h"

namespace zx::comctl32 {

TipAction TooltipTracker::pointerAt(std::optional<ToolKey> tool)
{
    // Moves within the same tool neither restart the delay nor revive a spent tip.
    if (tool == m_tool && m_state != State::Idle)
        return TipAction::None;
    const State before = m_state;
    m_tool = tool;
    if (!tool) {
        m_state = State::Idle;
        return before == State::Idle ? TipAction::None : TipAction::Hide;
    }
    if (before == State::Shown)
        return TipAction::Show; // moving along the bar
    m_state = State::Waiting;
    return TipAction::WaitInitial;
}

TipAction TooltipTracker::delayEnded()
{
    if (m_state == State::Waiting) {
        m_state = State::Shown;
        return TipAction::Show;
    }
    if (m_state == State::Shown) {
        m_state = State::Spent;
        return TipAction::Hide;
    }
    return TipAction::None;
}

TipAction TooltipTracker::buttonPressed()
{
    if (m_state == State::Idle)
        return TipAction::None;
    // A spent tip is already hidden, so another click asks for nothing.
    const bool hadSomething = m_state != State::Spent;
    m_state = m_tool ? State::Spent : State::Idle;
    return hadSomething ? TipAction::Hide : TipAction::None;
}

TipAction TooltipTracker::pop()
{
    const State before = m_state;
    m_state = State::Idle;
    m_tool.reset();
    return before == State::Idle ? TipAction::None : TipAction::Hide;
}

} // namespace zx::comctl32
