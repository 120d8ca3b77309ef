#include "platform/display/Display.h"

namespace zx::display {

void Display::setInputSink(InputSink sink)
{
    std::lock_guard lock(m_mutex);
    m_sink = std::move(sink);
}

void Display::deliver(const InputEvent& event)
{
    InputSink sink;
    {
        std::lock_guard lock(m_mutex);
        sink = m_sink;
    }
    if (const auto* resize = std::get_if<ResizeEvent>(&event))
        m_screen.resize(resize->width / grain().width, resize->height / grain().height);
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
