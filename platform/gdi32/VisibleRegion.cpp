/*
 * Works out which parts of a box remain visible under covering rectangles, and restricts drawing
 * to them. The box is split again for each cover, and the canvas then repeats every drawing call
 * once per piece that it touches. Because the pieces never overlap, no pixel is drawn twice.
 */
#include "platform/gdi32/VisibleRegion.h"

#include <algorithm>
#include <utility>

namespace zx::gdi32 {

using display::PixelRect;

namespace {

// The bands of `piece` above and below `cover`, then the parts beside it.
void AddUncovered(const PixelRect& piece, const PixelRect& cover, std::vector<PixelRect>& out)
{
    const PixelRect overlap = display::Intersect(piece, cover);
    if (overlap.empty()) {
        out.push_back(piece);
        return;
    }
    // For piece {0, 0, 100, 100} and cover {20, 30, 60, 50} these are {0, 0, 100, 30}, {0, 50,
    // 100, 100}, {0, 30, 20, 50} and {60, 30, 100, 50}. The side parts span only the overlap's
    // height, which keeps them clear of the bands.
    const PixelRect parts[] = {
        {piece.left, piece.top, piece.right, overlap.top},
        {piece.left, overlap.bottom, piece.right, piece.bottom},
        {piece.left, overlap.top, overlap.left, overlap.bottom},
        {overlap.right, overlap.top, piece.right, overlap.bottom},
    };
    for (const PixelRect& part : parts)
        if (!part.empty())
            out.push_back(part);
}

} // namespace

std::vector<PixelRect> VisiblePieces(PixelRect box, std::span<const PixelRect> covered)
{
    std::vector<PixelRect> pieces;
    if (!box.empty())
        pieces.push_back(box);
    std::vector<PixelRect> next;
    for (const PixelRect& cover : covered) {
        next.clear();
        for (const PixelRect& piece : pieces)
            AddUncovered(piece, cover, next);
        // The survivors become the input for the next cover; swapping reuses both buffers.
        std::swap(pieces, next);
    }
    return pieces;
}

VisibleRegionCanvas::VisibleRegionCanvas(display::Canvas& screen, std::vector<PixelRect> pieces)
    : m_screen(screen), m_pieces(std::move(pieces))
{
}

template <class Draw>
void VisibleRegionCanvas::eachPiece(PixelRect area, Draw draw)
{
    for (const PixelRect& piece : m_pieces)
        if (PixelRect part = display::Intersect(area, piece); !part.empty())
            draw(part);
}

void VisibleRegionCanvas::fillRect(PixelRect rect, display::Rgb colour)
{
    eachPiece(rect, [&](PixelRect part) { m_screen.fillRect(part, colour); });
}

void VisibleRegionCanvas::drawText(int x, int y, std::string_view text, display::Rgb foreground,
                                   std::optional<display::Rgb> background, PixelRect clip)
{
    // Position and text stay the same for each piece and only the clip narrows, so the parts join
    // up as one drawing.
    eachPiece(clip, [&](PixelRect part) { m_screen.drawText(x, y, text, foreground, background, part); });
}

void VisibleRegionCanvas::invertFocusRect(PixelRect rect, PixelRect clip)
{
    // Inverting a pixel twice would restore it, so this relies on the pieces being disjoint.
    eachPiece(clip, [&](PixelRect part) { m_screen.invertFocusRect(rect, part); });
}

void VisibleRegionCanvas::drawImage(const display::Image& image, const display::ImageDraw& how, PixelRect clip)
{
    eachPiece(clip, [&](PixelRect part) { m_screen.drawImage(image, how, part); });
}

} // namespace zx::gdi32
