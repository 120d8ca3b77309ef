#pragma once
// The window's back buffer: a pixel surface that the painting thread draws
// on and the presenter copies from, under one lock, remembering the box of
// what changed since the presenter last took it.
#include <mutex>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/PixelSurface.h"

namespace zx::display {

class SharedSurface final : public Canvas {
public:
    SharedSurface(int width, int height, const Font& font);

    // Black and wholly changed at the new size.
    void resize(int width, int height);
    // The screen lost what it showed: all of it is presented again.
    void changedAll();
    PixelCopy copy() const;
    // Copies the changed box into `into` (rows of the box's width) and
    // starts a new box; returns the box, empty when nothing changed. The
    // lock is held only for the copy, never while the frame is shown.
    PixelRect takeChanges(std::vector<Rgb>& into);

    int width() const override;
    int height() const override;
    const Font& font() const override { return *m_font; }
    void fillRect(PixelRect rect, Rgb colour) override;
    void drawText(int x, int y, std::string_view text, Rgb foreground, std::optional<Rgb> background,
                  PixelRect clip) override;
    void invertFocusRect(PixelRect rect) override;
    void drawImage(const Image& image, const ImageDraw& how, PixelRect clip) override;

private:
    void touch(PixelRect rect); // the lock is held

    const Font* m_font;
    mutable std::mutex m_mutex;
    PixelSurface m_pixels;
    PixelRect m_changed;
};

} // namespace zx::display
