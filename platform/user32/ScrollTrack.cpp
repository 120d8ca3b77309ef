// A scroll bar's track: the face and the highlight in a fine checker, as a
// desktop draws it, tiled from a small image that carries a shade glyph for
// a cell display (where the face's grey alone would hide the track beside a
// dialog's face).
#include <algorithm>
#include <array>

#include "platform/kernel32/Resources.h"
#include "platform/user32/NonClient.h"

namespace zx::user32 {
namespace {

// Even both ways, so tiles side by side keep the checker; two cells of the
// cell display, one glyph each.
constexpr int kTileWidth = 10;
constexpr int kTileHeight = 16;

struct Tile {
    std::array<DWORD, kTileWidth * kTileHeight> pixels{};
    const char* glyph[1] = {"\xE2\x96\x91\xE2\x96\x91"}; // two light shades
    zx::res::Bitmap record{};
    HBITMAP bitmap = nullptr;
};

HBITMAP TileBitmap()
{
    static Tile tile = [] {
        Tile t;
        for (int y = 0; y < kTileHeight; ++y)
            for (int x = 0; x < kTileWidth; ++x)
                t.pixels[static_cast<std::size_t>(y * kTileWidth + x)] =
                    GetSysColor((x + y) % 2 ? COLOR_3DHILIGHT : COLOR_SCROLLBAR);
        t.record = zx::res::Bitmap{0, kTileWidth, kTileHeight, 0, t.pixels, kTileWidth, t.glyph};
        t.bitmap = zx::gdi32::CreateResourceBitmap(&t.record);
        return t;
    }();
    return tile.bitmap;
}

} // namespace

void PaintScrollTrack(HDC dc, const RECT& track)
{
    // The cells' background under the glyphs, and the shade in the thumb's grey.
    FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
    const COLORREF text = SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    HBITMAP tile = TileBitmap();
    for (LONG y = track.top; y < track.bottom; y += kTileHeight)
        for (LONG x = track.left; x < track.right; x += kTileWidth)
            zx::gdi32::DrawBitmapPart(dc, x, y, tile, 0, 0, std::min<int>(kTileWidth, track.right - x),
                                      std::min<int>(kTileHeight, track.bottom - y), std::nullopt, std::nullopt);
    SetTextColor(dc, text);
}

} // namespace zx::user32
