#include "platform/display/Display.h"

namespace zx::display {

void Display::setInputSink(InputSink sink)
{
    std::lock_guard lock(m_sinkMutex);
    m_sink = std::move(sink);
}

void Display::deliver(const InputEvent& event)
{
    InputSink sink;
    {
        std::lock_guard lock(m_sinkMutex);
        sink = m_sink;
    }
    if (event.kind == InputKind::Resize)
        m_screen.resize(event.x / kCharWidth, event.y / kCharHeight);
    if (sink)
        sink(event);
}

} // namespace zx::display
