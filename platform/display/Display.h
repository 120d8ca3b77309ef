#pragma once
// A display: the canvas windows paint into, its size in pixels and its
// font, presented to the screen at a bounded rate, and the source of input.
// A backend says what it can do (capabilities()), never what it is.
// The backend is chosen once, in DisplaySelection.cpp.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/CellGrid.h"
#include "platform/display/DesktopWindows.h"
#include "platform/display/InputEvent.h"

namespace zx::display {

struct DisplayCapabilities {
    bool personSees = false;    // someone looks at the screen: a box can ask them something
    bool knowsLockKeys = false; // Caps, Num and Scroll Lock states can be read
    bool setsTitle = false;     // the screen has a title of its own that a window's caption can set
    bool showsPointer = false;  // a mouse pointer of the display's own, which can show the wait cursor
    // Each shown top-level window is a window of the desktop of its own (the
    // canvas is the whole desktop), told by showDesktopWindows().
    bool windowPerTopLevel = false;
    // A window manager frames captioned windows (caption, border, boxes): the
    // window system draws no frame of its own around them.
    bool managerFrames = false;
};

struct LockKeys {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
    friend bool operator==(const LockKeys&, const LockKeys&) = default;
};

// A copy of a screen's pixels, row after row.
struct PixelCopy {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Image image() const { return {width, height, pixels}; }
};

// How presenting went since it was last asked, for benchmarks; zero where a
// display does not count. Latency runs from the first present() of a frame
// to the frame shown; a frame is late when that exceeds two frame intervals.
struct PresentStatistics {
    long frames = 0;
    double secondsPresenting = 0; // copying and showing, all frames
    double slowestFrameSeconds = 0;
    double worstLatencySeconds = 0;
    long lateFrames = 0;
};

using InputSink = std::function<void(const InputEvent&)>;

class Display {
public:
    virtual ~Display() = default;
    virtual DisplayCapabilities capabilities() const = 0;

    // The back buffer windows paint into.
    Canvas& canvas() { return *m_canvas; }
    PixelSize size() const { return {m_canvas->width(), m_canvas->height()}; }
    const Font& font() const { return m_canvas->font(); }
    // The smallest step the screen shows: positions between two steps look
    // the same, so borders thinner than one show nothing.
    PixelSize grain() const { return m_grain; }
    // The cells, for tests and backends that read the screen back as text;
    // empty on a display of pixels.
    virtual CellGrid& screen();

    // The back buffer's pixels, for tests; empty on a screen of cells.
    virtual PixelCopy pixels() const { return {}; }

    virtual PresentStatistics takePresentStatistics() { return {}; }

    // All off where the display cannot tell (capabilities().knowsLockKeys).
    virtual LockKeys lockKeys() const { return {}; }
    // The screen's own title, where it has one; kept for title() everywhere.
    void setTitle(std::string_view title);
    std::string title() const;

    // Where a top-level window of no size of its own goes: the whole screen,
    // unless the display is a desktop with room for more than one window.
    virtual PixelRect defaultWindowRect() const { return {0, 0, size().width, size().height}; }
    // The shown top-level windows, bottom to top, where the display gives
    // each a window of its own (capabilities().windowPerTopLevel); called on
    // the window system's thread whenever one of them changes.
    virtual void showDesktopWindows(const DesktopWindows&) {}

    // Painting finished: the screen is brought up to date within a frame.
    virtual void present() {}
    // While a wait runs, where the display has a pointer of its own.
    virtual void showWaitCursor(bool) {}
    // The pointer's shape where the display has a pointer of its own: the
    // arrow, a two-way arrow over what resizes (a divider, a frame's edge or
    // corner), the four-way one while a window is moved or sized from the
    // keyboard. The wait cursor goes over any of them while it shows.
    enum class Pointer {
        Arrow,
        SizeWestEast,
        SizeNorthSouth,
        SizeNorthWestSouthEast,
        SizeNorthEastSouthWest,
        SizeAll,
    };
    static constexpr int kPointerShapes = 6;
    void showPointer(Pointer pointer)
    {
        if (m_pointer.exchange(pointer) != pointer)
            pointerChanged();
    }
    // The shape last asked for, on every display (which is how tests see it).
    Pointer pointer() const { return m_pointer.load(); }

    // Input is delivered on the display's own thread (terminal) or the
    // caller's (headless injection); the sink must be thread-safe. A close
    // asked for before there is a sink (a signal, the window system gone
    // while the program starts) is kept and handed to the first sink.
    void setInputSink(InputSink sink);
    void deliver(const InputEvent& event);
    // A key pressed and released, as a display that reports only presses sees it.
    void deliverKeyPress(const KeyDownEvent& press);

private:
    std::atomic<Pointer> m_pointer{Pointer::Arrow};

protected:
    // Where the display shows a pointer of its own, it changes it.
    virtual void pointerChanged() {}
    // A canvas the backend owns, shown in steps of `grain`; it is not used
    // before the backend's constructor has run.
    Display(Canvas& canvas, PixelSize grain);
    virtual void showTitle(std::string_view) {}
    // A new screen size, in pixels, before the sink hears of it.
    virtual void resizeCanvas(PixelSize) {}

private:
    Canvas* m_canvas;
    PixelSize m_grain;
    mutable std::mutex m_mutex; // the sink and the title
    InputSink m_sink;
    bool m_closeHeld = false;
    std::string m_title;
};

Display& CurrentDisplay();

// Puts the terminal back as it was found; safe to call more than once and
// from a signal handler.
void RestoreTerminal();

} // namespace zx::display
