#pragma once
// A display: the back buffer windows paint into, presented to the screen at
// a bounded rate, and the source of input. The backend is chosen once, by
// ZAVEX_DISPLAY=tty|headless (default: tty when standard input and output
// are a terminal, else headless); a terminal that cannot be set up falls
// back to headless, so there is always a display.
#include <functional>
#include <memory>
#include <mutex>

#include "platform/display/CellGrid.h"
#include "platform/display/InputEvent.h"

namespace zx::display {

using InputSink = std::function<void(const InputEvent&)>;

class Display {
public:
    virtual ~Display() = default;
    virtual bool isTerminal() const = 0;
    CellGrid& screen() { return m_screen; }
    // Painting finished; the screen is brought up to date within a frame.
    virtual void present() {}
    // Input is delivered on the display's own thread (terminal) or the
    // caller's (headless injection); the sink must be thread-safe.
    void setInputSink(InputSink sink);
    void deliver(const InputEvent& event);

protected:
    Display(int columns, int rows) : m_screen(columns, rows) {}

private:
    CellGrid m_screen;
    std::mutex m_sinkMutex;
    InputSink m_sink;
};

Display& CurrentDisplay();

// The terminal backend; null when the terminal cannot be set up.
std::unique_ptr<Display> CreateTerminalDisplay();
std::unique_ptr<Display> CreateHeadlessDisplay(int columns, int rows);

// Puts the terminal back as it was found; safe to call more than once and
// from a signal handler.
void RestoreTerminal();

} // namespace zx::display
