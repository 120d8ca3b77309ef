/*
 * Passes input from a backend to the sink and keeps the title; one mutex guards both, and it is
 * released before the sink or a backend's override runs, so that these may call back into the
 * display.
 */
#include "platform/display/Display.h"

#include <utility>

namespace zx::display {

Display::Display(Canvas& canvas, PixelSize grain) : m_canvas(&canvas), m_grain(grain) {}

CellGrid& Display::screen()
{
    static CellGrid noCells(0, 0);
    return noCells;
}

void Display::setInputSink(InputSink sink)
{
    bool closeHeld;
    {
        std::lock_guard lock(m_mutex);
        m_sink = sink;
        // An empty sink leaves a held close waiting; a real one clears the flag, so the close is
        // handed over once.
        closeHeld = sink && std::exchange(m_closeHeld, false);
    }
    if (closeHeld)
        sink(Close());
}

void Display::deliver(const InputEvent& event)
{
    InputSink sink;
    {
        std::lock_guard lock(m_mutex);
        sink = m_sink;
        if (!sink && std::holds_alternative<CloseEvent>(event))
            m_closeHeld = true;
    }
    // The canvas follows the new size even while there is no sink.
    if (const auto* resize = std::get_if<ResizeEvent>(&event))
        resizeCanvas({resize->width, resize->height});
    if (sink)
        sink(event);
}

void Display::deliverKeyPress(const KeyDownEvent& press)
{
    deliver(press);
    deliver(KeyUp(press.virtualKey, press.modifiers));
}

void Display::setTitle(std::string_view title)
{
    {
        std::lock_guard lock(m_mutex);
        m_title = title;
    }
    showTitle(title);
}

std::string Display::title() const
{
    std::lock_guard lock(m_mutex);
    return m_title;
}

} // namespace zx::display
