#pragma once
// The part of a screen DC's box that windows above it leave in sight, as
// pieces that do not overlap, and a canvas that draws only inside them.
#include <memory>
#include <span>
#include <vector>

#include "platform/display/Canvas.h"

namespace zx::gdi32 {

// What is left of `box` once every covered rectangle is taken out: at most
// four pieces per cover, none overlapping, so drawing each once draws every
// pixel once.
std::vector<display::PixelRect> VisiblePieces(display::PixelRect box, std::span<const display::PixelRect> covered);

// Draws on `screen` only inside `pieces`; everything else is the screen's.
class VisibleRegionCanvas final : public display::Canvas {
public:
    VisibleRegionCanvas(display::Canvas& screen, std::vector<display::PixelRect> pieces);
    int width() const override { return m_screen.width(); }
    int height() const override { return m_screen.height(); }
    void fillRect(display::PixelRect rect, display::Rgb colour) override;
    void drawText(int x, int y, std::string_view text, display::Rgb foreground, std::optional<display::Rgb> background,
                  display::PixelRect clip) override;
    const display::Font& font() const override { return m_screen.font(); }
    void invertFocusRect(display::PixelRect rect, display::PixelRect clip) override;
    void drawImage(const display::Image& image, const display::ImageDraw& how, display::PixelRect clip) override;

private:
    template <class Draw>
    void eachPiece(display::PixelRect area, Draw draw);
    display::Canvas& m_screen;
    std::vector<display::PixelRect> m_pieces;
};

} // namespace zx::gdi32
