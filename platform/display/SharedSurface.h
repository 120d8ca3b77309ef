#pragma once
// The window's back buffer: a pixel surface that the painting thread draws
// on and the presenter copies from, under one lock, remembering the box of
// what changed since the presenter last took it.
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/PixelSurface.h"
#include "platform/kernel32/KernelObject.h"

namespace zx::display {

// Rows of the back buffer, copied out: the box's pixels, row after row.
struct PixelBand {
    PixelRect box;
    std::span<const Rgb> pixels;
};

class SharedSurface final : public Canvas {
public:
    SharedSurface(int width, int height, const Font& font);

    // Black and wholly changed at the new size.
    void resize(int width, int height);
    // The screen lost what it showed: all of it is presented again.
    void changedAll();
    // The screen lost what it showed in `rect`: that part is presented again.
    void changed(PixelRect rect);
    PixelCopy copy() const;
    // Starts a new box and hands what changed in the old one to `take`, a
    // band of rows at a time, each copied into `band` under the lock and
    // handed over outside it; returns the old box, empty when nothing
    // changed. Painting waits for one band's copy at most, never for the
    // whole box nor for what `take` does with it; what it draws meanwhile
    // is in the new box as well.
    PixelRect takeChanges(std::vector<Rgb>& band, const std::function<void(const PixelBand&)>& take);

    int width() const override;
    int height() const override;
    const Font& font() const override { return *m_font; }
    void fillRect(PixelRect rect, Rgb colour) override;
    void drawText(int x, int y, std::string_view text, Rgb foreground, std::optional<Rgb> background,
                  PixelRect clip) override;
    void invertFocusRect(PixelRect rect, PixelRect clip) override;
    void drawImage(const Image& image, const ImageDraw& how, PixelRect clip) override;

private:
    void touch(PixelRect rect); // the lock is held

    const Font* m_font;
    // Painting takes it for every primitive and the presenter for every band:
    // a wait for the other is a few microseconds, shorter than a sleep.
    mutable zx::kernel32::SpinThenBlockMutex m_mutex;
    PixelSurface m_pixels;
    PixelRect m_changed;
};

} // namespace zx::display
